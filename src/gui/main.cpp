// Vextor: opens the converter, then the file named on the command line or, without one,
// asks for a file.
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <string_view>

#include "app_info.h"
#include "base/process_memory.h"
#include "base/version.h"
#include "converter_window.h"

namespace {

constexpr char kUsage[] =
    "Usage: vextor [FILE]\n"
    "\n"
    "Opens the converter window. FILE, when given, is opened as a chosen file would be: a PC\n"
    "picture (BMP, PNG, JPEG, GIF, IFF) opens in the converter, an AVI animation starts the\n"
    "frame-by-frame conversion and a screen file opens in the viewer. Without FILE the window\n"
    "asks for one.\n"
    "\n"
    "  FILE       a picture, an animation or a screen file\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "vextor-cli does the same conversions without a window.\n";

}  // namespace

int main(int argc, char* argv[]) {
    vextor::prepareProcessMemory();
    // Answered before Qt starts, so they need no display.
    if (vextor::asksForVersion(argc, argv)) {
        std::printf("vextor %s\n", vextor::kProgramVersion);
        return 0;
    }
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(vextor::gui::kProgramName);
    QApplication::setApplicationVersion(vextor::gui::kVersion);

    // A relative name means the folder the program was started from.
    const QStringList args = QApplication::arguments();
    const QString pending = args.size() > 1 && !args[1].isEmpty() ? QFileInfo(args[1]).absoluteFilePath() : QString();

    vextor::gui::ConverterWindow window;
    window.show();
    // The window is on screen before the file is read or the requester appears.
    QTimer::singleShot(0, &window, [&window, pending] { window.start(pending); });
    return app.exec();
}
