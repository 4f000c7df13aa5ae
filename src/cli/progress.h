#pragma once
// The progress bar of long commands: the last line of the terminal on stderr, redrawn in place
// at most ten times a second while the messages of the run scroll above it (see console.h).
// Shown only when stderr is a terminal and --quiet was not given, so logs and pipes never see it.
#include <atomic>
#include <string>

#include "base/progress_meter.h"

namespace vextor::cli {

// True when a progress bar belongs on stderr: it is a terminal and the user did not ask for quiet.
bool progressWanted();

class ProgressBar {
public:
    ProgressBar(int total, bool shown);
    ~ProgressBar() { finish(); }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // `done` of the total are finished; drawn unless the last drawing is too recent.
    void update(int done);
    // Draws the final figures and ends the line.
    void finish();

private:
    std::string text() const;

    ProgressMeter meter_;
    bool shown_;
    std::atomic<int> done_{0};
    std::atomic<int64_t> lastDraw_{0};  // steady-clock ticks of the last drawing
};

// "[#####.....] " followed by the figures, `width` marks wide.
std::string progressBarText(const ProgressFigures& figures, int width);

}  // namespace vextor::cli
