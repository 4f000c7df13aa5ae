/*
 * Turns a count of finished items and a moment in time into an average rate and a remaining time,
 * then formats those figures as one line of text. The average covers the whole run, so the
 * estimate follows a change of pace slowly.
 */
#include "base/progress_meter.h"

#include <cmath>
#include <cstdio>

namespace vextor {

ProgressFigures ProgressMeter::at(int done, Clock::time_point now) const {
    ProgressFigures f;
    f.done = done;
    f.total = total_;
    const double seconds = std::chrono::duration<double>(now - started_).count();
    // Guards both divisions: otherwise the defaults 0 and -1 stay, which progressText shows as "-"
    // and "-:--".
    if (done > 0 && seconds > 0) {
        f.perSecond = done / seconds;
        f.secondsLeft = double(total_ - done) / f.perSecond;
    }
    return f;
}

std::string progressText(const ProgressFigures& f) {
    char rate[32] = "-";
    if (f.perSecond > 0) std::snprintf(rate, sizeof rate, f.perSecond < 10 ? "%.1f" : "%.0f", f.perSecond);
    char left[32] = "-:--";
    if (f.secondsLeft >= 0) {
        // Rounding before the split turns 59.6 into 60, shown as 1:00 and not 0:60.
        const long s = std::lround(f.secondsLeft);
        if (s >= 3600)
            std::snprintf(left, sizeof left, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
        else
            std::snprintf(left, sizeof left, "%ld:%02ld", s / 60, s % 60);
    }
    return std::to_string(f.done) + "/" + std::to_string(f.total) + "  " + rate + "/s  " + left + " left";
}

}  // namespace vextor
