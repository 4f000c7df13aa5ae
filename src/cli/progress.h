#pragma once
// The progress bar of long commands: one line on stderr, redrawn in place at most ten times a
// second, shown only when stderr is a terminal and --quiet was not given, so that logs and
// pipes never see it.
#include <chrono>
#include <string>

#include "base/progress_meter.h"

namespace vextor::cli {

// True when a progress bar belongs on stderr: it is a terminal and the user did not ask for quiet.
bool progressWanted(bool quiet);

class ProgressBar {
public:
    ProgressBar(int total, bool shown) : meter_(total), shown_(shown) {}
    ~ProgressBar() { finish(); }

    // `done` of the total are finished; drawn unless the last drawing is too recent.
    void update(int done);
    // Writes a line to stdout above the bar: the bar is wiped first and comes back at its next
    // drawing, so a terminal showing both never mixes them.
    void print(const std::string& line);
    // Draws the final figures and ends the line.
    void finish();

private:
    void draw(int done);

    ProgressMeter meter_;
    bool shown_;
    bool drawn_ = false;
    int last_ = 0;
    ProgressMeter::Clock::time_point lastDraw_{};
};

// "[#####.....] " followed by the figures, `width` marks wide.
std::string progressBarText(const ProgressFigures& figures, int width);

}  // namespace vextor::cli
