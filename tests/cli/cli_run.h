#pragma once
// Runs the built vextor-cli the way a script would, and gives each test a folder of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace vextor::testing_support {

struct CliRun {
    int exitCode;
    std::string out;  // stdout and stderr together
};

// What a shell command writes to its stdout, and its exit code.
inline CliRun runPiped(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    CliRun run{-1, {}};
    if (!pipe) return run;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Any shell command, stdout and stderr together.
inline CliRun runCliCommand(const std::string& shellCommand) { return runPiped(shellCommand + " 2>&1"); }

inline CliRun runCli(const std::string& args) { return runCliCommand(std::string(VEXTOR_CLI) + " " + args); }

// A shell command's stdout alone (stderr thrown away), as a pipe's reader gets it.
inline CliRun runStdout(const std::string& shellCommand) { return runPiped("(" + shellCommand + ") 2>/dev/null"); }

// A scratch folder for each test, named after it and removed afterwards.
class CliFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() / ("vextor-cli-" + std::string(test->test_suite_name()) + "-" +
                                                        std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

// A path in single quotes for a shell command line.
inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Every file of a folder by name, with its bytes.
inline std::map<std::string, std::string> contentsOf(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        out[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

}  // namespace vextor::testing_support
