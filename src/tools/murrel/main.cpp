// Murrel: with arguments it runs headless (no display needed); without, it opens its window.
#include <QApplication>
#include <iostream>

#include "murrel_cli.h"
#include "murrel_window.h"

int main(int argc, char** argv) {
    if (argc > 1) return vextor::murrel::runCommandLine({argv + 1, argv + argc}, std::cout, std::cerr);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Murrel"));
    vextor::murrel::MurrelWindow window;
    window.show();
    return app.exec();
}
