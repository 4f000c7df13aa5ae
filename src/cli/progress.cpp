/*
 * Keeps a text progress bar on the console's status line, with an atomic count that several
 * threads may update and a limit on how often it is redrawn.
 */
#include "cli/progress.h"

#include <unistd.h>

#include "cli/console.h"

namespace vextor::cli {

namespace {

constexpr auto kRedrawGap = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;

}  // namespace

bool progressWanted() { return verbosity() != Verbosity::Quiet && ::isatty(STDERR_FILENO) == 1; }

std::string progressBarText(const ProgressFigures& f, int width) {
    // 50 of 200 at width 30 gives 1500 / 200 = 7 marks and 23 dots; int64_t keeps the product from
    // overflowing.
    const int filled = f.total > 0 ? int(int64_t(width) * f.done / f.total) : 0;
    return "[" + std::string(size_t(filled), '#') + std::string(size_t(width - filled), '.') + "] " + progressText(f);
}

ProgressBar::ProgressBar(int total, bool shown) : meter_(total), shown_(shown) {
    if (shown_) setStatusLine([this] { return text(); });
}

std::string ProgressBar::text() const { return progressBarText(meter_.at(done_.load()), kBarWidth); }

void ProgressBar::update(int done) {
    done_.store(done);
    if (!shown_) return;
    const int64_t now = ProgressMeter::Clock::now().time_since_epoch().count();
    const int64_t gap = std::chrono::duration_cast<ProgressMeter::Clock::duration>(kRedrawGap).count();
    int64_t last = lastDraw_.load();
    // 0 means nothing was drawn yet, so the first update skips the wait.
    if (last != 0 && now - last < gap) return;
    if (!lastDraw_.compare_exchange_strong(last, now)) return;  // another thread draws it
    redrawStatusLine();
}

void ProgressBar::finish() {
    if (!shown_) return;
    clearStatusLine();
    // Turns the destructor's later finish into a no-op.
    shown_ = false;
}

}  // namespace vextor::cli
