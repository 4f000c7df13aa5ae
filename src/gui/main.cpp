// Vextor: opens the converter, then the file named on the command line or, without one,
// asks for a file.
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include "app_info.h"
#include "converter_window.h"

int main(int argc, char* argv[]) {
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
