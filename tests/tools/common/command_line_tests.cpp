/*
 * Checks how runCommandLine turns arguments into an exit status, text on two streams and, if the
 * arguments are accepted, a call of the supplied function. Both tests go through runDemo, which
 * captures the streams and notes whether that function was reached. The first covers arguments
 * that end the program earlier, the second what the function receives and how its reporter's
 * result becomes the status. Help and success give 0, a failed file or operation 1, and wrong
 * arguments 2.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "common/command_line.h"

namespace vextor::tools {
namespace {

// The name prefixes each error line, the usage text is what help prints, and the last list holds
// the options that take a value.
const CommandLineTool kDemo{"demo", "Usage: demo [--size N] FILE\n", {"--size"}};

struct Outcome {
    int status;
    std::string out;
    std::string err;
    bool ran;
};

// Wraps the run to set the flag before calling it. The status is stored first, so the streams are
// read only after everything has been written.
Outcome runDemo(const std::vector<std::string>& args, const CommandLineRun& run) {
    std::ostringstream out, err;
    bool ran = false;
    const int status = runCommandLine(kDemo, args, out, err, [&](const auto& parsed, const auto& reporter) {
        ran = true;
        return run(parsed, reporter);
    });
    return {status, out.str(), err.str(), ran};
}

TEST(ToolCommandLine, HelpAndRefusedArgumentsNeverReachTheRun) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {{"--help"}, 0, "Usage: demo [--size N] FILE\n", ""},
        {{"x", "-h"}, 0, "Usage: demo [--size N] FILE\n", ""},
        // Arguments are read in order: help before an unknown option still helps, after it not.
        {{"--help", "--bogus"}, 0, "Usage: demo [--size N] FILE\n", ""},
        {{"--bogus", "--help"}, 2, "", "demo: Unknown option: --bogus\nTry 'demo --help'.\n"},
        {{"--size"}, 2, "", "demo: Option --size needs a value.\nTry 'demo --help'.\n"},
        {{"--help=1"}, 2, "", "demo: Unknown option: --help=1\nTry 'demo --help'.\n"},
    };
    for (const auto& c : cases) {
        const auto outcome = runDemo(c.args, [](const auto&, const auto&) { return 0; });
        EXPECT_EQ(outcome.status, c.status) << ::testing::PrintToString(c.args);
        EXPECT_EQ(outcome.out, c.out) << ::testing::PrintToString(c.args);
        EXPECT_EQ(outcome.err, c.err) << ::testing::PrintToString(c.args);
        EXPECT_FALSE(outcome.ran) << ::testing::PrintToString(c.args);
    }
}

TEST(ToolCommandLine, RunSeesTheArgumentsAndItsReportsNameTheProgram) {
    // Covers a value joined by "=", a "--" that makes the later "--help" an ordinary argument, and
    // a lone "-", which is positional too.
    const auto parsedSeen = runDemo({"--size=3", "a", "--", "--help", "-"}, [](const auto& parsed, const auto&) {
        EXPECT_EQ(parsed.options, (std::map<std::string, std::string>{{"--size", "3"}}));
        EXPECT_TRUE(parsed.flags.empty());
        EXPECT_EQ(parsed.positional, (std::vector<std::string>{"a", "--help", "-"}));
        return 0;
    });
    EXPECT_TRUE(parsedSeen.ran);

    // Only wrong arguments add the hint to try help.
    const struct {
        const char* name;
        std::function<int(const CommandLineReporter&)> report;
        int status;
        const char* err;
    } cases[] = {
        {"wrong arguments", [](const auto& r) { return r.wrongArguments("Give a file."); }, 2,
         "demo: Give a file.\nTry 'demo --help'.\n"},
        {"file failed", [](const auto& r) { return r.fileFailed("Cannot read a."); }, 1, "demo: Cannot read a.\n"},
        {"done", [](const auto& r) { return r.outcome(Status::success()); }, 0, ""},
        {"failed", [](const auto& r) { return r.outcome(Status::failure("Cannot write a.")); }, 1,
         "demo: Cannot write a.\n"},
    };
    for (const auto& c : cases) {
        // Returning the reporter's result makes it the exit status.
        const auto outcome = runDemo({"a"}, [&](const auto&, const auto& reporter) { return c.report(reporter); });
        EXPECT_EQ(outcome.status, c.status) << c.name;
        EXPECT_EQ(outcome.out, "") << c.name;
        EXPECT_EQ(outcome.err, c.err) << c.name;
    }
}

}  // namespace
}  // namespace vextor::tools
