// Saving and its errors through the real binary: racing writers, interruption, a full or
// blocked target, refused names and values, and messages that say which file and why.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../core/test_anim_fixture.h"
#include "cli_run.h"

namespace {

namespace fs = std::filesystem;
using vextor::testing_support::CliFolderTest;
using vextor::testing_support::CliRun;
using vextor::testing_support::runCli;

// Runs the command-line program as separate processes and checks its exit status, its messages and
// what is left on disk when a save is contested, interrupted or impossible. The tests work in the
// fixture's folder `dir`, build their inputs there and compare sorted folder listings to catch
// stray files. Shell lines go to runCli, directly or through a wrapper; the race test uses popen
// because it needs two processes at once, and the signal test uses fork and exec because it needs
// the child's process id.
std::string shellQuoted(const fs::path& p) { return "'" + p.string() + "'"; }
const std::string kSample = shellQuoted(VEXTOR_SAMPLES "/sample.png");

// Overlapping matches count too, as each search resumes one character after the last hit: "aa" in
// "aaa" gives 2.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Sorted because directory_iterator promises no order, so callers can compare the result with a
// list written in alphabetical order.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A shell line; the leading no-op only satisfies runCli, which starts every line with the program.
CliRun runShell(const std::string& script) { return runCli("modes >/dev/null; " + script); }

// stderr alone (the comment swallows the redirection runCli appends).
CliRun runCliStderr(const std::string& args) { return runCli(args + " 2>&1 1>/dev/null #"); }

class CliSaving : public CliFolderTest {};

// Two converters writing one new name without --yes: never both succeed; the loser is told
// the file exists. With --yes both succeed. Many rounds, bounded in time.
TEST_F(CliSaving, RacingConvertersReplaceEachOtherOnlyWithYes) {
    for (const bool yes : {false, true}) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        int rounds = 0;
        for (; rounds < 40 && std::chrono::steady_clock::now() < deadline; ++rounds) {
            const std::string target = path("race" + std::to_string(yes) + "-" + std::to_string(rounds) + ".scr");
            const std::string command = std::string(VEXTOR_CLI) + " convert " + kSample + " --mode 0 -o " +
                                        shellQuoted(target) + (yes ? " --yes" : "") + " 2>&1";
            FILE* a = popen(command.c_str(), "r");
            FILE* b = popen(command.c_str(), "r");
            ASSERT_TRUE(a && b);
            std::string outA, outB;
            char buf[4096];
            for (size_t n; (n = fread(buf, 1, sizeof buf, a)) > 0;) outA.append(buf, n);
            for (size_t n; (n = fread(buf, 1, sizeof buf, b)) > 0;) outB.append(buf, n);
            const int statusA = pclose(a), statusB = pclose(b);
            const bool savedA = WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0;
            const bool savedB = WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0;
            if (yes) {
                // Replacing was allowed: whoever comes second replaces the first, and both succeed.
                ASSERT_TRUE(savedA && savedB) << "round " << rounds << "\n" << outA << "\n" << outB;
                continue;
            }
            ASSERT_NE(savedA, savedB) << "round " << rounds << "\n" << outA << "\n" << outB;
            const std::string& loser = savedA ? outB : outA;
            EXPECT_TRUE(loser.find(": File exists") != std::string::npos ||
                        loser.find("Overwrite existing file") != std::string::npos)
                << loser;
        }
        EXPECT_GT(rounds, 0);
        for (const std::string& name : namesIn(dir)) EXPECT_EQ(name.rfind("race", 0), 0u) << name;
    }
}

// A long tape run stopped by SIGINT or SIGTERM leaves no temporary file and the old tape as it was.
TEST_F(CliSaving, InterruptedTapeRunLeavesNothingBehind) {
    const fs::path avi = dir / "long.avi";
    vextor::testanim::writeBytes(avi, vextor::testanim::handMadeAvi({.frames = 120}));
    std::ofstream(dir / "film.tap") << "old";
    for (int sig : {SIGINT, SIGTERM}) {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(out[1], 2);  // the frame lines are messages
            ::close(out[0]);
            ::execl(VEXTOR_CLI, VEXTOR_CLI, "animate", avi.c_str(), "-v", "--mode", "1", "--yes", "-o",
                    (dir / "film.tap").c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // Wait for the first frame's progress line: the tape is being written.
        std::string seen;
        char c;
        while (seen.find("frame 2 of") == std::string::npos && ::read(out[0], &c, 1) == 1) seen += c;
        ASSERT_NE(seen.find("frame 2 of"), std::string::npos) << seen;
        ::kill(child, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(out[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"film.tap", "long.avi"}));
        std::ifstream in(dir / "film.tap");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    }
}

// Runs the command inside a private tmpfs of `size` at `mountAt`; nullopt where the machine
// allows no user namespaces.
std::optional<CliRun> runOnSmallDisk(const fs::path& mountAt, const std::string& size, const std::string& args) {
    // A trial run with the same flags: -r maps the user to root in a new user namespace and -m
    // gives private mounts, both needed for the mount below.
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0) return std::nullopt;
    fs::create_directories(mountAt);
    // The mount exists only inside the namespace and goes away with its last process, so nothing
    // has to be unmounted. exec makes the exit status the program's own. args ends up between
    // double quotes, so it must hold no double quote, and a dollar sign or backtick in it would be
    // expanded.
    return runShell("unshare -rm sh -c \"mount -t tmpfs -o size=" + size + " none " + shellQuoted(mountAt) + " && exec " +
                    VEXTOR_CLI + " " + args + "\"");
}

// A full disk or a file in the way stops the run at the first failed write, with one message on
// stderr naming the file and the reason.
TEST_F(CliSaving, AnimationStopsAtTheFirstFailedWrite) {
    const fs::path avi = dir / "in.avi";
    vextor::testanim::writeBytes(avi, vextor::testanim::handMadeAvi({.frames = 12}));
    std::ofstream(dir / "file") << "x";
    const CliRun blocked = runCli("animate " + shellQuoted(avi) + " -o " + shellQuoted(dir / "file" / "frames"));
    EXPECT_EQ(blocked.exitCode, 3);
    EXPECT_EQ(count(blocked.out, "vextor-cli: "), 1u) << blocked.out;
    EXPECT_NE(blocked.out.find((dir / "file" / "frames").string() + ": Not a directory"), std::string::npos)
        << blocked.out;

    const fs::path disk = dir / "disk";
    // Frame files written before the disk filled stay (some done); a tape is one file (none done).
    const std::tuple<std::string, std::string, int> targets[] = {{"frames --format bmp", "400k", 1},
                                                                 {"film.tap", "20k", 3}};
    for (const auto& [target, size, exitCode] : targets) {
        SCOPED_TRACE(target);
        const auto full = runOnSmallDisk(disk, size, "animate " + shellQuoted(avi) + " -o " + shellQuoted(disk) + "/" + target);
        if (!full) GTEST_SKIP() << "no user namespaces for a small file system";
        EXPECT_EQ(full->exitCode, exitCode) << full->out;
        EXPECT_EQ(count(full->out, "vextor-cli: "), 1u) << full->out;
        EXPECT_EQ(count(full->out, "No space left on device"), 1u) << full->out;
        EXPECT_EQ(count(full->out, "frame 12 of 12"), 0u) << full->out;
    }
}

TEST_F(CliSaving, EveryWriteErrorNamesTheFileAndTheReasonOnce) {
    const std::string missing = path("no/such/dir");
    struct Case {
        std::string args;
        std::string file;
    };
    // The second case gives no extension, yet the message must name x.scr, the file that would
    // have been written.
    const Case cases[] = {
        {"convert " + kSample + " -o " + shellQuoted(missing + "/x.scr"), missing + "/x.scr"},
        {"convert " + kSample + " -o " + shellQuoted(missing + "/x"), missing + "/x.scr"},
        {"convert " + kSample + " -o " + shellQuoted(missing + "/x.png"), missing + "/x.png"},
        {"convert " + kSample + " -o " + shellQuoted(missing + "/x.cde"), missing + "/x.cde"},
        {"convert " + kSample + " --preview " + shellQuoted(missing + "/p.png"), missing + "/p.png"},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_NE(run.exitCode, 0) << c.args;
        EXPECT_EQ(count(run.out, c.file + ": No such file or directory"), 1u) << c.args << "\n" << run.out;
        EXPECT_EQ(count(run.out, "Cannot open file for saving."), 1u) << c.args << "\n" << run.out;
    }

    // A raw re-save from view goes to stderr too, once.
    ASSERT_EQ(runCli("convert " + kSample + " -o " + shellQuoted(path("pic.scr"))).exitCode, 0);
    for (const std::string out : {missing + "/again.scr", missing + "/again"}) {
        // Only stderr is captured, so a message sent to stdout would be counted 0 times and fail.
        const CliRun run = runCliStderr("view " + shellQuoted(path("pic.scr")) + " -o " + shellQuoted(out));
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(count(run.out, ": No such file or directory"), 1u) << run.out;
    }
}

TEST_F(CliSaving, InfoTellsUnreadableFilesFromUnknownOnes) {
    fs::create_directories(dir / "folder.scr");
    ASSERT_EQ(::mkfifo((dir / "fifo.scr").c_str(), 0600), 0);  // read, it would never end
    std::ofstream(dir / "odd.scr") << "not a screen";
    const struct {
        fs::path file;
        std::string said;
    } cases[] = {
        {dir / "missing.scr", "Cannot read file: " + path("missing.scr") + ": No such file or directory"},
        {dir / "folder.scr", "Cannot read file: " + path("folder.scr") + ": is a folder, not a regular file"},
        {dir / "fifo.scr", "Cannot read file: " + path("fifo.scr") + ": is a FIFO, not a regular file"},
        {dir / "odd.scr", path("odd.scr") + ": Not a known ZX image"},
    };
    for (const auto& c : cases)
        for (const std::string command : {"info ", "view "}) {
            const CliRun run = runCli(command + shellQuoted(c.file) + (command == "view " ? " -o x.png" : ""));
            EXPECT_EQ(run.exitCode, 3);
            EXPECT_EQ(run.out, "vextor-cli: " + c.said + "\n");
        }
}

// An output without a file name is the name rule's refusal, before anything is read or made.
TEST_F(CliSaving, OutputsWithoutAFileNameAreRefused) {
    ASSERT_EQ(runCli("convert " + kSample + " -o " + shellQuoted(path("pic.scr"))).exitCode, 0);
    const fs::path avi = dir / "in.avi";
    vextor::testanim::writeBytes(avi, vextor::testanim::handMadeAvi({.frames = 1}));
    const std::vector<std::string> before = namesIn(dir);
    for (const std::string out : {std::string("''"), std::string("."), std::string(".."), shellQuoted(dir) + "/"}) {
        // animate is given --format tap because without it a name ending in a slash can stand for
        // a folder of frames, as in the last check of this test.
        for (const std::string command :
             {"convert " + kSample, "view " + shellQuoted(path("pic.scr")), "animate " + shellQuoted(avi) + " --format tap"}) {
            // Running inside `dir` makes a file written under a relative name show up in the
            // listing compared below.
            const CliRun run = runShell("cd " + shellQuoted(dir) + " && " + VEXTOR_CLI + " " + command + " -o " + out);
            EXPECT_NE(run.exitCode, 0) << command << " -o " << out;
            EXPECT_NE(run.out.find("File name not valid, not saved."), std::string::npos) << command << " -o " << out
                                                                                        << "\n" << run.out;
        }
    }
    EXPECT_EQ(namesIn(dir), before);

    // A frame folder is made only once the input has been read.
    const CliRun bad = runCli("animate " + shellQuoted(path("pic.scr")) + " -o " + shellQuoted(path("new/frames/")));
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_FALSE(fs::exists(dir / "new"));
}

TEST_F(CliSaving, OutOfRangeValuesAreRefusedWithTheirRange) {
    const std::string convert = "convert " + kSample + " -o " + shellQuoted(path("x.scr")) + " ";
    const struct {
        std::string args, range;
    } cases[] = {
        {"--area 5,2,9,9", "X1 <= X2 in 0..31"},
        {"--area 0,99,0,23", "X1 <= X2 in 0..31"},
        {"--area 0,31,20,3", "Y1 <= Y2 in 0..23"},
        {"--snap 9,9", "each 0..4"},
        {"--address 99999", "0..58624"},
        {"--level-table 0,0,99", "each 0..4"},
        {"--range 0,-1,0", "each 0.."},
        {"--colourdraw 17,0,191", "X 0..16"},
        {"--palette-area 0,300,0,191", "0..255"},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(convert + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.out.find(c.range), std::string::npos) << c.args << "\n" << run.out;
    }
    EXPECT_FALSE(fs::exists(dir / "x.scr"));
    const CliRun view = runCli("view " + kSample + " -o x.cde --address 70000");
    EXPECT_NE(view.out.find("0..58624"), std::string::npos) << view.out;
}

}  // namespace
