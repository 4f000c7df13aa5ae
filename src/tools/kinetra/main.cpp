// Kinetra: the window asks for a series file straight away.
#include "common/tool_main.h"
#include "kinetra_cli.h"
#include "kinetra_window.h"

int main(int argc, char** argv) {
    using vextor::kinetra::KinetraWindow;
    return vextor::tools::runTool<KinetraWindow>(argc, argv, QStringLiteral("Kinetra"),
                                                 vextor::kinetra::runCommandLine, &KinetraWindow::open);
}
