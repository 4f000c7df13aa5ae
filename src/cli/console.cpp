/*
 * Writes the program's messages to stderr and its data to stdout, all under one process-wide lock
 * so that lines from several threads stay whole. A status line, when set, is wiped before a
 * message and drawn again after it. The lock is not recursive, so the status line's draw function,
 * which is called while it is held, must not print through these functions.
 */
#include "cli/console.h"

#include <cstdio>
#include <mutex>

#include "base/printable_text.h"

namespace vextor::cli {

namespace {

// A local static is built on first use, and the language makes that safe when several threads
// arrive together.
std::mutex& consoleLock() {
    static std::mutex lock;
    return lock;
}

std::function<std::string()>& statusLine() {
    static std::function<std::string()> draw;
    return draw;
}

// Under the lock: the line on stderr, above the bar when there is one. Names in it are the
// user's own bytes: their control codes are shown, not obeyed.
void printAboveStatus(const std::string& line) {
    // Goes back to column one and clears the line, or the rest of a longer bar would stay behind a
    // short message.
    if (statusLine()) std::fputs("\r\033[K", stderr);
    std::fprintf(stderr, "%s\n", withControlsEscaped(line).c_str());
    if (statusLine()) std::fprintf(stderr, "%s", statusLine()().c_str());
    std::fflush(stderr);
}

}  // namespace

// No inputs at all, 0 and 0, also gives kExitNoneDone.
int exitCodeFor(int done, int failed) {
    if (failed == 0) return done > 0 ? kExitDone : kExitNoneDone;
    return done > 0 ? kExitSomeFailed : kExitNoneDone;
}

// Read without the lock, so set it before other threads start printing.
Verbosity& verbosity() {
    static Verbosity level = Verbosity::Normal;
    return level;
}

void errorLine(const std::string& text) {
    std::lock_guard hold(consoleLock());
    printAboveStatus("vextor-cli: " + text);
}

void message(const std::string& text) {
    if (verbosity() == Verbosity::Quiet) return;
    std::lock_guard hold(consoleLock());
    printAboveStatus(text);
}

void detail(const std::string& text) {
    if (verbosity() != Verbosity::Verbose) return;
    std::lock_guard hold(consoleLock());
    printAboveStatus(text);
}

void dataLine(const std::string& text) {
    std::lock_guard hold(consoleLock());
    std::fprintf(stdout, "%s\n", withControlsEscaped(text).c_str());
    std::fflush(stdout);
}

// The bytes go out unescaped, unlike dataLine's text.
bool writeData(std::span<const uint8_t> bytes) {
    std::lock_guard hold(consoleLock());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    // The flush runs even after a short write, and its own failure counts too: buffered bytes may
    // fail only here.
    return std::fflush(stdout) == 0 && written;
}

void setStatusLine(std::function<std::string()> draw) {
    std::lock_guard hold(consoleLock());
    statusLine() = std::move(draw);
}

void redrawStatusLine() {
    std::lock_guard hold(consoleLock());
    if (!statusLine()) return;
    // Clearing to the end of the line covers a text that got shorter.
    std::fprintf(stderr, "\r%s\033[K", statusLine()().c_str());
    std::fflush(stderr);
}

void clearStatusLine() {
    std::lock_guard hold(consoleLock());
    if (!statusLine()) return;
    std::fprintf(stderr, "\r%s\033[K\n", statusLine()().c_str());
    std::fflush(stderr);
    // From here on messages print without a bar, and the state the function captured is released.
    statusLine() = nullptr;
}

int fail(const std::string& text) {
    errorLine(text);
    return kExitNoneDone;
}

int usageError(const std::string& text) {
    errorLine(text);
    return kExitUsage;
}

}  // namespace vextor::cli
