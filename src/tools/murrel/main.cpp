// Murrel: the window waits for "Пуск!".
#include "common/tool_main.h"
#include "murrel_cli.h"
#include "murrel_window.h"

int main(int argc, char** argv) {
    return vextor::tools::runTool<vextor::murrel::MurrelWindow>(argc, argv, QStringLiteral("Murrel"),
                                                                vextor::murrel::runCommandLine);
}
