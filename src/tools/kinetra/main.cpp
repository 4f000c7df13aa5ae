// Kinetra: with arguments it runs headless (no display needed); without, it opens its window,
// which asks for a series file straight away.
#include <QApplication>
#include <QTimer>
#include <iostream>

#include "kinetra_cli.h"
#include "kinetra_window.h"

int main(int argc, char** argv) {
    if (argc > 1) return vextor::kinetra::runCommandLine({argv + 1, argv + argc}, std::cout, std::cerr);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kinetra"));
    vextor::kinetra::KinetraWindow window;
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.open(); });
    return app.exec();
}
