// Prints how close each mode's screen is to its picture: the mean CIEDE2000 after a 1-pixel
// blur (how a dithered screen is seen), the unblurred mean, and the median conversion time.
// Usage: vextor_quality_figures [--modes 14,500,...] [--runs N] PICTURE...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "modes/driver.h"
#include "picture/decode.h"
#include "picture/fitting.h"
#include "quality/quality_figure.h"
#include "zx/workspace.h"

using namespace vextor;

namespace {

std::vector<int> parseModes(const std::string& list) {
    std::vector<int> modes;
    for (size_t at = 0; at < list.size();) {
        const size_t comma = std::min(list.find(',', at), list.size());
        modes.push_back(std::atoi(list.substr(at, comma - at).c_str()));
        at = comma + 1;
    }
    return modes;
}

std::string extensionOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? "" : path.substr(dot + 1);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> modes{14, 500, 501, 58, 502, 108, 503};
    int runs = 5;
    std::vector<std::string> pictures;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--modes" && i + 1 < argc) modes = parseModes(argv[++i]);
        else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else pictures.push_back(a);
    }
    std::printf("%-28s %5s  %-22s %8s %8s %8s\n", "picture", "mode", "label", "blurred", "mean", "ms");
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
        for (int mode : modes) {
            const ModeEntry* entry = findMode(mode);
            if (!entry) continue;
            Settings settings;
            std::vector<double> times;
            for (int r = 0; r < runs; ++r) {
                const auto start = std::chrono::steady_clock::now();
                convertScreen(ws, normaliseSettings(settings), mode);
                times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            std::sort(times.begin(), times.end());
            const QualityFigure figure = reference.measure(ws.resultView);
            std::printf("%-28s %5d  %-22s %8.3f %8.3f %8.2f\n", name.c_str(), mode, entry->label, figure.blurred,
                        figure.mean, times[times.size() / 2]);
        }
    }
    return 0;
}
