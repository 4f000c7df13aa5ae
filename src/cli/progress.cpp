#include "cli/progress.h"

#include <cstdio>

#include <unistd.h>

namespace vextor::cli {

namespace {

constexpr auto kRedrawGap = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;

}  // namespace

bool progressWanted(bool quiet) { return !quiet && ::isatty(STDERR_FILENO) == 1; }

std::string progressBarText(const ProgressFigures& f, int width) {
    const int filled = f.total > 0 ? int(int64_t(width) * f.done / f.total) : 0;
    return "[" + std::string(size_t(filled), '#') + std::string(size_t(width - filled), '.') + "] " + progressText(f);
}

void ProgressBar::update(int done) {
    last_ = done;
    if (!shown_) return;
    const auto now = ProgressMeter::Clock::now();
    if (lastDraw_ != ProgressMeter::Clock::time_point{} && now - lastDraw_ < kRedrawGap) return;
    lastDraw_ = now;
    draw(done);
}

void ProgressBar::print(const std::string& line) {
    if (shown_ && drawn_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);  // whoever reads a pipe sees the run as it goes
}

void ProgressBar::draw(int done) {
    // \r and clearing to the end of the line redraw in place; the figures only ever lengthen
    // by a character or two, which the clearing covers.
    std::fprintf(stderr, "\r%s\033[K", progressBarText(meter_.at(done), kBarWidth).c_str());
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressBar::finish() {
    if (!shown_ || !drawn_) return;
    draw(last_);
    std::fputc('\n', stderr);
    shown_ = false;
}

}  // namespace vextor::cli
