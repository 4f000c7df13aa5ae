// Prints how close each mode's screen is to its picture: the mean CIEDE2000 after a 1-pixel
// blur (how a dithered screen is seen, the program's quality figure), the unblurred mean, the
// median conversion time, and for a mode given as M/C how far its figure lies below that of the
// classic mode C, with each such mode's least margin over the pictures against a target.
// Usage: vextor_quality_figures [--modes 14,500/14,...] [--runs N] [--target PERCENT] PICTURE...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "modes/driver.h"
#include "picture/decode.h"
#include "picture/fitting.h"
#include "quality/quality_figure.h"
#include "zx/workspace.h"

using namespace vextor;

namespace {

// A mode, and the classic mode of its cell size and kind that it is measured against (0: none),
// or the best of the classic modes against..againstLast.
struct Trial {
    int mode = 0, against = 0, againstLast = 0;
};

// "14,500/14,...": each mode, with "/C" for the classic mode C it is compared with, or "/C-D"
// for the best of C to D.
std::vector<Trial> parseTrials(const std::string& list) {
    std::vector<Trial> trials;
    for (size_t at = 0; at < list.size();) {
        const size_t comma = std::min(list.find(',', at), list.size());
        const std::string item = list.substr(at, comma - at);
        const size_t slash = item.find('/');
        Trial t{std::atoi(item.c_str()), slash == std::string::npos ? 0 : std::atoi(item.c_str() + slash + 1), 0};
        const size_t dash = item.find('-', slash == std::string::npos ? item.size() : slash);
        t.againstLast = dash == std::string::npos ? t.against : std::atoi(item.c_str() + dash + 1);
        trials.push_back(t);
        at = comma + 1;
    }
    return trials;
}

std::string extensionOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? "" : path.substr(dot + 1);
}

}  // namespace

// The share a figure lies below the classic's: 0.41 is 41 % lower.
double below(double figure, double classic) { return classic > 0 ? 1 - figure / classic : 0; }

int main(int argc, char** argv) {
    std::vector<Trial> trials = parseTrials("14,500/14,501/14,58,502/58,108,503/108");
    int runs = 5;
    double target = 0.35;
    std::vector<std::string> pictures;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--modes" && i + 1 < argc) trials = parseTrials(argv[++i]);
        else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--target" && i + 1 < argc) target = std::atof(argv[++i]) / 100;
        else pictures.push_back(a);
    }
    std::printf("%-20s %5s  %-22s %8s %8s %8s  %s\n", "picture", "mode", "label", "blurred", "mean", "ms",
                "below classic (blurred)");
    // Each compared mode's least margin over the pictures.
    std::map<int, std::pair<double, std::string>> least;
    for (const std::string& path : pictures) {
        const PictureLoad load = loadPictureFile(path, extensionOf(path));
        if (!load.picture) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), load.error.c_str());
            return 1;
        }
        FitState fit;
        fit.fitting = Fitting::Auto;
        const FittedPictures pics = fitPicture(*load.picture, fit, 0);
        Workspace ws;
        buildWorkPicture(ws.work, pics, fit.offset, 0, 7, true);
        const QualityReference reference(pics.fittedView, pics.covered);
        const std::string name = path.substr(path.rfind('/') + 1);
        std::map<int, double> blurred;
        for (const Trial& trial : trials) {
            const ModeEntry* entry = findMode(trial.mode);
            if (!entry) continue;
            Settings settings;
            std::vector<double> times;
            for (int r = 0; r < runs; ++r) {
                const auto start = std::chrono::steady_clock::now();
                convertScreen(ws, normaliseSettings(settings), trial.mode);
                times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            std::sort(times.begin(), times.end());
            const QualityFigure figure = reference.measure(ws.resultView);
            blurred[trial.mode] = figure.blurred;
            std::printf("%-20s %5d  %-22s %8.3f %8.3f %8.2f", name.c_str(), trial.mode, entry->label, figure.blurred,
                        figure.mean, times[times.size() / 2]);
            // The best of the classic modes measured so far.
            const auto classic = std::min_element(
                blurred.lower_bound(trial.against), blurred.upper_bound(trial.againstLast),
                [](const auto& x, const auto& y) { return x.second < y.second; });
            if (trial.against > 0 && classic != blurred.upper_bound(trial.againstLast)) {
                const double margin = below(figure.blurred, classic->second);
                std::printf("  %5.1f %% below %d", 100 * margin, classic->first);
                auto [it, fresh] = least.try_emplace(trial.mode, margin, name);
                if (!fresh && margin < it->second.first) it->second = {margin, name};
            }
            std::printf("\n");
        }
    }
    if (!least.empty()) std::printf("\nleast margin below the classic mode (target %.0f %%):\n", 100 * target);
    for (const auto& [mode, worst] : least)
        std::printf("%5d  %5.1f %% on %s  %s\n", mode, 100 * worst.first, worst.second.c_str(),
                    worst.first >= target ? "met" : "NOT MET");
    return 0;
}
