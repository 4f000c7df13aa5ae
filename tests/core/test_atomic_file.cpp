// The atomic writer on a real folder: racing writers, injected faults, interruption and the
// debris of killed processes. Every case runs with unnamed temporaries and with named ones
// (the fallback for file systems without them).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "base/atomic_file.h"

namespace vextor {
namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    Folder() {
        std::string templ = (fs::temp_directory_path() / "vextor-atomic-XXXXXX").string();
        path = ::mkdtemp(templ.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(path)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
};

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Runs the test body once per kind of temporary and restores the defaults afterwards.
class AtomicFileTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { setUnnamedTemporaries(GetParam()); }
    void TearDown() override {
        setUnnamedTemporaries(true);
        setFileFaultHook(nullptr);
    }
};

INSTANTIATE_TEST_SUITE_P(Temporaries, AtomicFileTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

TEST_P(AtomicFileTest, WritesKeepsAndReplaces) {
    Folder dir;
    const fs::path target = dir.path / "a.scr";
    EXPECT_EQ(writeFileAtomically(target, bytesOf("one"), Existing::Keep), 0);
    EXPECT_EQ(writeFileAtomically(target, bytesOf("two"), Existing::Keep), EEXIST);
    EXPECT_EQ(readText(target), "one");
    EXPECT_EQ(writeFileAtomically(target, bytesOf("three"), Existing::Replace), 0);
    EXPECT_EQ(readText(target), "three");
    EXPECT_EQ(writeFileAtomically(dir.path / "missing" / "b", bytesOf("x"), Existing::Keep), ENOENT);
    EXPECT_EQ(fileErrorText(target, EEXIST), target.string() + ": File exists");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a.scr"});
}

// Data reaches the disk before the name appears, and the name before the folder is flushed.
TEST_P(AtomicFileTest, DataIsFlushedBeforeItIsNamed) {
    Folder dir;
    std::vector<FileStep> steps;
    setFileFaultHook([&steps](FileStep step) {
        steps.push_back(step);
        return 0;
    });
    ASSERT_EQ(writeFileAtomically(dir.path / "a", bytesOf("data"), Existing::Keep), 0);
    EXPECT_EQ(steps, (std::vector<FileStep>{FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Name}));

    // A file nobody keeps (a thumbnail) is not waited for, but still appears whole.
    steps.clear();
    ASSERT_EQ(writeFileAtomically(dir.path / "b", bytesOf("thumb"), Existing::Keep, Flush::Skip), 0);
    EXPECT_EQ(steps, (std::vector<FileStep>{FileStep::Create, FileStep::Write, FileStep::Name}));
    EXPECT_EQ(readText(dir.path / "b"), "thumb");
}

// Inside a group, files are named without waiting for the disk; closing the group waits once per
// folder written into, reports a failed flush, and later commits wait for themselves again.
TEST_P(AtomicFileTest, AGroupWaitsOncePerFolder) {
    Folder a, b;
    std::vector<FileStep> steps;
    int syncFault = 0;
    setFileFaultHook([&](FileStep step) {
        steps.push_back(step);
        return step == FileStep::Sync ? syncFault : 0;
    });
    for (int failing : {0, EIO}) {
        SCOPED_TRACE(failing);
        steps.clear();
        FlushGroup group;
        for (int i = 0; i < 3; ++i) ASSERT_EQ(writeFileAtomically(a.path / std::to_string(i), bytesOf("a"), Existing::Replace), 0);
        ASSERT_EQ(writeFileAtomically(b.path / "x", bytesOf("bb"), Existing::Replace), 0);
        EXPECT_EQ(std::count(steps.begin(), steps.end(), FileStep::Sync), 0);
        EXPECT_EQ(readText(a.path / "2"), "a");  // named at once, whole
        EXPECT_EQ(readText(b.path / "x"), "bb");
        syncFault = failing;
        EXPECT_EQ(group.close(), failing);
        syncFault = 0;
        EXPECT_EQ(std::count(steps.begin(), steps.end(), FileStep::Sync), 2);
        EXPECT_EQ(group.close(), 0);  // closed once
    }
    steps.clear();
    ASSERT_EQ(writeFileAtomically(a.path / "after", bytesOf("c"), Existing::Keep), 0);
    EXPECT_EQ(steps, (std::vector<FileStep>{FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Name}));
}

// A run killed while its group is open leaves every file it named whole, and no other name
// than its temporaries (which the next save into the folder removes).
TEST_P(AtomicFileTest, KilledBeforeTheGroupFlushLeavesFilesWholeOrAbsent) {
    Folder dir;
    constexpr size_t kSize = 200000;
    auto contentOf = [](int i) { return std::string(kSize, char('a' + i % 26)); };
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FlushGroup group;
        for (int i = 0;; ++i) {
            const std::string text = contentOf(i);
            if (writeFileAtomically(dir.path / ("f" + std::to_string(i)), bytesOf(text), Existing::Keep) != 0) ::_exit(3);
            if (i == 20) (void)!::write(ready[1], "x", 1);
        }
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    int files = 0;
    for (const std::string& name : dir.names()) {
        if (name.rfind(".vextor-", 0) == 0) continue;
        ASSERT_EQ(name[0], 'f') << name;
        EXPECT_EQ(readText(dir.path / name), contentOf(std::stoi(name.substr(1)))) << name;
        ++files;
    }
    EXPECT_GT(files, 20);
}

// A fault at any step (a full disk while writing, a failing flush ...) leaves the old file as it
// was and nothing else behind.
TEST_P(AtomicFileTest, AFaultAtAnyStepChangesNothing) {
    const FileStep steps[] = {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Name};
    for (FileStep failing : steps)
        for (Existing existing : {Existing::Keep, Existing::Replace}) {
            SCOPED_TRACE(int(failing) * 10 + int(existing));
            Folder dir;
            const fs::path target = dir.path / "a.tap";
            if (existing == Existing::Replace) std::ofstream(target) << "old";
            setFileFaultHook([failing](FileStep step) { return step == failing ? ENOSPC : 0; });
            EXPECT_EQ(writeFileAtomically(target, bytesOf("new"), existing), ENOSPC);
            setFileFaultHook(nullptr);
            if (existing == Existing::Replace) {
                EXPECT_EQ(readText(target), "old");
                EXPECT_EQ(dir.names(), std::vector<std::string>{"a.tap"});
            } else {
                EXPECT_TRUE(dir.names().empty());
            }
        }
}

constexpr int kRacingWriters = 4;

// kRacingWriters threads, released together, each writing 4096 bytes of its own letter to
// `target` through `write`; their results in writer order.
std::array<int, kRacingWriters> race(const fs::path& target,
                                     const std::function<int(const std::vector<uint8_t>&)>& write) {
    std::atomic<int> ready{0};
    std::array<int, kRacingWriters> results{};
    std::vector<std::thread> writers;
    for (int w = 0; w < kRacingWriters; ++w)
        writers.emplace_back([&, w] {
            const std::vector<uint8_t> bytes(4096, uint8_t('a' + w));
            ++ready;
            while (ready < kRacingWriters) std::this_thread::yield();
            results[size_t(w)] = write(bytes);
        });
    for (std::thread& t : writers) t.join();
    return results;
}

// Of writers racing for one new name exactly one wins; every other one is told EEXIST, and the
// file holds the winner's bytes whole. Bounded in rounds and in time.
TEST_P(AtomicFileTest, RacingWritersNeverReplaceEachOther) {
    Folder dir;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int round = 0; round < 100 && std::chrono::steady_clock::now() < deadline; ++round) {
        const fs::path target = dir.path / ("r" + std::to_string(round));
        const auto results = race(target, [&](const auto& bytes) {
            return writeFileAtomically(target, bytes, Existing::Keep);
        });
        const int winners = int(std::count(results.begin(), results.end(), 0));
        ASSERT_EQ(winners, 1) << "round " << round;
        ASSERT_EQ(std::count(results.begin(), results.end(), EEXIST), kRacingWriters - 1);
        const int winner = int(std::find(results.begin(), results.end(), 0) - results.begin());
        ASSERT_EQ(readText(target), std::string(4096, char('a' + winner)));
    }
    for (const std::string& name : dir.names()) EXPECT_EQ(name[0], 'r') << name;
}

// Writers told to replace a file that appears meanwhile (--yes) all succeed: the last one wins,
// and the file is always one writer's bytes whole.
TEST_P(AtomicFileTest, RacingWritersAllowedToReplaceAllSucceed) {
    Folder dir;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int round = 0; round < 100 && std::chrono::steady_clock::now() < deadline; ++round) {
        const fs::path target = dir.path / ("r" + std::to_string(round));
        std::atomic<int> asked{0};
        const auto results = race(target, [&](const auto& bytes) {
            return writeFileAtomically(target, bytes, Existing::Keep, Flush::Skip, [&] { return ++asked, true; });
        });
        ASSERT_EQ(std::count(results.begin(), results.end(), 0), kRacingWriters) << "round " << round;
        ASSERT_EQ(asked, kRacingWriters - 1);  // only the first to take the name was not asked
        const std::string text = readText(target);
        ASSERT_EQ(text.size(), 4096u);
        ASSERT_EQ(std::count(text.begin(), text.end(), text[0]), 4096);
    }
    for (const std::string& name : dir.names()) EXPECT_EQ(name[0], 'r') << name;
}

// SIGINT or SIGTERM while a file is being written removes the temporary on the way out.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VEXTOR_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define VEXTOR_THREAD_SANITIZER 1
#endif

TEST_P(AtomicFileTest, InterruptedWriterLeavesNothing) {
#ifdef VEXTOR_THREAD_SANITIZER
    // Once another test has left a thread running, a forked child never runs its signal
    // handler under ThreadSanitizer (it does not support fork in threaded programs), so the
    // child would wait in pause() for ever.
    GTEST_SKIP() << "fork with signals is not supported under ThreadSanitizer";
#endif
    for (int sig : {SIGINT, SIGTERM}) {
        Folder dir;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A test binary started with the signal ignored (`&` in a script ignores SIGINT)
            // passes that on, and the cleanup leaves an ignored signal alone: the child puts
            // the default back so that the signal arrives at all.
            struct sigaction before {};
            ::sigaction(sig, nullptr, &before);
            if (before.sa_handler == SIG_IGN) ::signal(sig, SIG_DFL);
            AtomicFile file;
            const std::vector<uint8_t> bytes(100000, 7);
            if (file.open(dir.path / "film.tap") != 0 || file.write(bytes) != 0) ::_exit(3);
            // 'd': no cleanup handler. An unnamed temporary needs none; for a named one it means
            // the cleanup was settled earlier in this process, while the signal was ignored.
            struct sigaction now {};
            ::sigaction(sig, nullptr, &now);
            const char state = now.sa_handler == SIG_DFL ? 'd' : 'x';
            (void)!::write(ready[1], &state, 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        if (c == 'd' && !GetParam()) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            GTEST_SKIP() << strsignal(sig) << " was ignored when an earlier test of this process installed the "
                         << "cleanup, so it has none to test; run this test on its own";
        }
        if (!GetParam()) EXPECT_EQ(dir.names().size(), 1u);  // the named temporary exists now
        ::kill(child, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
        EXPECT_TRUE(dir.names().empty()) << dir.names().front();
    }
}

// The temporaries of killed processes go on the next save into their folder; those of live
// processes and other hidden files stay.
TEST_P(AtomicFileTest, StaleTemporariesOfDeadProcessesAreRemoved) {
    Folder dir;
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string stale = ".vextor-" + std::to_string(dead) + "-3.tmp";
    const std::string live = ".vextor-" + std::to_string(::getppid()) + "-0.tmp";
    for (const std::string& name : {stale, live, std::string(".vextor-notes.tmp"), std::string(".vextor-12")})
        std::ofstream(dir.path / name) << "x";
    ASSERT_EQ(writeFileAtomically(dir.path / "a", bytesOf("a"), Existing::Keep), 0);
    std::vector<std::string> expected{".vextor-12", ".vextor-notes.tmp", live, "a"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.names(), expected);
}

}  // namespace
}  // namespace vextor
