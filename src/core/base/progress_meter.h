#pragma once
// The figures of a long run as the terminal's progress line and the window's status show them:
// how many of how many, how many a second, and the time left at that rate.
#include <chrono>
#include <string>

namespace vextor {

struct ProgressFigures {
    int done = 0;
    int total = 0;
    double perSecond = 0;    // since the run started; 0 until something is done
    double secondsLeft = -1; // negative while unknown
};

class ProgressMeter {
public:
    using Clock = std::chrono::steady_clock;
    explicit ProgressMeter(int total, Clock::time_point started = Clock::now()) : total_(total), started_(started) {}

    ProgressFigures at(int done, Clock::time_point now = Clock::now()) const;
    int total() const { return total_; }

private:
    int total_;
    Clock::time_point started_;
};

// "12/100  34.5/s  0:12 left" (hours shown as 1:02:03 once there are any).
std::string progressText(const ProgressFigures& figures);

}  // namespace vextor
