#pragma once
// Where vextor-cli's words go. stdout carries data only (a file asked for with -o -, the mode
// table, info, JSON records); every message goes to stderr, so that pipes and jq see nothing
// else. One verbosity for the process, from --quiet and -v; a progress bar on the terminal stays
// the last line while messages scroll above it.
#include <functional>
#include <span>
#include <string>

namespace vextor::cli {

// Exit codes, the same for every command: all done (skipped existing outputs count as done),
// some inputs failed, the command line was wrong, nothing was done.
enum ExitCode : int { kExitDone = 0, kExitSomeFailed = 1, kExitUsage = 2, kExitNoneDone = 3 };
// The code of a run that converted or skipped `done` inputs and failed `failed`.
int exitCodeFor(int done, int failed);

enum class Verbosity { Quiet, Normal, Verbose };
Verbosity& verbosity();

// "vextor-cli: <text>" on stderr, always.
void errorLine(const std::string& text);
// A message on stderr unless --quiet.
void message(const std::string& text);
// Detail on stderr with -v only.
void detail(const std::string& text);
// Data on stdout, flushed at once so a reader of the pipe sees each record as it is made.
void dataLine(const std::string& text);
bool writeData(std::span<const uint8_t> bytes);

// The bar below the messages: `draw` returns its text; messages wipe it and draw it again.
// Only one at a time; clearStatusLine ends it (its last drawing stays, with a new line).
void setStatusLine(std::function<std::string()> draw);
void redrawStatusLine();
void clearStatusLine();

// errorLine, then the exit code: a run-time failure (nothing done) or a wrong command line.
int fail(const std::string& message);
int usageError(const std::string& message);

}  // namespace vextor::cli
