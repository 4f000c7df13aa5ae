// Kinetra: the window asks for a series file straight away.
#include <cstdio>

#include "base/version.h"
#include "common/tool_main.h"
#include "kinetra_cli.h"
#include "kinetra_window.h"

// A version request is answered before runTool is called. Otherwise runTool gets both ways of
// running: the command-line entry, and the window with open as its starting action.
int main(int argc, char** argv) {
    if (vextor::asksForVersion(argc, argv)) {
        std::printf("kinetra %s\n", vextor::kProgramVersion);
        return 0;
    }
    using vextor::kinetra::KinetraWindow;
    return vextor::tools::runTool<KinetraWindow>(argc, argv, QStringLiteral("Kinetra"),
                                                 vextor::kinetra::runCommandLine, &KinetraWindow::open);
}
