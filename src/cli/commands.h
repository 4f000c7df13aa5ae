#pragma once
// The subcommands of vextor-cli; each returns the process exit code.
namespace vextor::cli {

int runModes(int argc, char** argv);
int runConvert(int argc, char** argv);
int runInfo(int argc, char** argv);
int runView(int argc, char** argv);
int runAnimate(int argc, char** argv);

}  // namespace vextor::cli
