// Murrel: the window waits for "Пуск!".
#include <cstdio>

#include "base/version.h"
#include "common/tool_main.h"
#include "murrel_cli.h"
#include "murrel_window.h"

// A version request is answered with status 0 before runTool is called, which gets the window type
// and the command-line entry but no starting action.
int main(int argc, char** argv) {
    if (vextor::asksForVersion(argc, argv)) {
        std::printf("murrel %s\n", vextor::kProgramVersion);
        return 0;
    }
    return vextor::tools::runTool<vextor::murrel::MurrelWindow>(argc, argv, QStringLiteral("Murrel"),
                                                                vextor::murrel::runCommandLine);
}
