#pragma once
// main() of a tool: with arguments it runs headless, before any Qt object exists, so no display
// is needed; without, it opens the window and, when given, runs `atStart` once it is shown.
#include <QApplication>
#include <QString>
#include <QTimer>
#include <iostream>
#include <string>
#include <vector>

namespace vextor::tools {

using HeadlessMode = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

template <class Window>
int runTool(int argc, char** argv, const QString& name, HeadlessMode headless, void (Window::*atStart)() = nullptr) {
    if (argc > 1) return headless({argv + 1, argv + argc}, std::cout, std::cerr);

    QApplication app(argc, argv);
    QApplication::setApplicationName(name);
    Window window;
    window.show();
    if (atStart) QTimer::singleShot(0, &window, [&window, atStart] { (window.*atStart)(); });
    return app.exec();
}

}  // namespace vextor::tools
