#include <cstdio>
#include <algorithm>
#include <map>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "modes/driver.h"
#include "modes/mode_table.h"
#include "picture/decode.h"
#include "picture/fitting.h"
#include "workspace.h"

namespace vextor::cli {

namespace {

const char* const kHelp =
    "Usage: vextor-cli convert INPUT [options]\n"
    "\n"
    "Converts a PC picture (BMP, PNG, JPEG, GIF, IFF ILBM) into a screen.\n"
    "\n"
    "Output:\n"
    "  --preview FILE.png      write the rendered result (256 or 512 wide)\n"
    "  --fitted FILE.png       write the fitted 256x192 source picture\n"
    "  --yes                   replace existing files (otherwise they are left alone)\n"
    "\n"
    "Mode and picture:\n"
    "  --mode N                conversion mode (see 'vextor-cli modes'), default 0\n"
    "  --fit original|auto     'Original size' (default) or 'Automatic resize x/y'\n"
    "  --offset X,Y            picture offset (pairs of pixels for the wide modes)\n"
    "  --snap X,Y              picture-move snap as bit counts 0..4\n"
    "  --seed N                seed of the random dither (default: random)\n"
    "\n"
    "Settings (defaults as in the converter window):\n"
    "  --adjust K=V            adjustment row K (1..10) to V (0..255); repeatable\n"
    "  --area X1,X2,Y1,Y2      conversion area in character cells (0..31, 0..23)\n"
    "  --rgb-components LIST   any of r, g, b (grey conversion), default rgb\n"
    "  --no-rgb-weighted       plain mean instead of the weighted grey conversion\n"
    "  --level-table R,G,B     ordered-dither level table per channel, 0..4\n"
    "  --range R,G,B           ordered-dither range per channel, 0..4\n"
    "  --diffusion INDEX       error diffusion method 0..9 (default 2, Floyd-Steinberg)\n"
    "  --diffusion-percent P   error distribution percentage 0..100\n"
    "  --boost                 'Boost Brightness'\n"
    "  --pixel-computing N     0 'Contr. Max', 1 'Sorting'\n"
    "  --clustering N          0 'Big dot', 1 'Small dot', 2 'Tilted'\n"
    "  --bright-method N       0 'Always', 1 'Bright test', 2 'Intelligent', 3 'No bright'\n"
    "  --no-use-bright         clear 'Use BRIGHT'\n"
    "  --no-grey-view          render grey modes in colour instead of as grey scale\n"
    "  --colourdraw X,YTOP,YBOTTOM  enable ColourDraw with its window\n"
    "  --palette optimised|spectrum|custom   SAM palette choice\n"
    "  --palette-base B        SAM palette base 25..36\n"
    "  --max-colours N         colours of an optimised SAM palette, 3..16\n"
    "  --palette-area X1,X2,Y1,Y2  pixels counted for an optimised palette\n"
    "  --emphasize-palette-area    outline the palette area on the result\n";

struct Job {
    std::string input;
    int mode = 0;
    Settings settings;
    FitState fit;
    std::optional<uint32_t> seed;
    std::string previewPath, fittedPath;
    bool replace = false;
};

// Applies one option; returns false with `error` set when it is not understood.
bool applyOption(Job& job, const std::string& opt, Args& args, std::string& error) {
    Settings& s = job.settings;
    auto value = [&]() { return args.value(opt, error); };
    auto intValue = [&](int lo, int hi, int& out) {
        auto v = value();
        if (!v) return false;
        auto n = parseInt(*v);
        if (!n || *n < lo || *n > hi) {
            error = opt + " expects a number " + std::to_string(lo) + ".." + std::to_string(hi) + ", got '" + *v + "'";
            return false;
        }
        out = *n;
        return true;
    };
    auto intList = [&](size_t count, std::vector<int>& out) {
        auto v = value();
        if (!v) return false;
        auto list = parseInts(*v, count);
        if (!list) {
            error = opt + " expects " + std::to_string(count) + " comma-separated numbers, got '" + *v + "'";
            return false;
        }
        out = *list;
        return true;
    };
    std::vector<int> list;
    if (opt == "--mode") {
        if (!intValue(0, 32767, job.mode)) return false;
        if (!findMode(job.mode)) return error = "there is no mode " + std::to_string(job.mode), false;
        return true;
    }
    auto text = [&](std::string& out) {
        auto v = value();
        if (v) out = *v;
        return v.has_value();
    };
    auto flag = [](bool& target, bool state) {
        target = state;
        return true;
    };
    if (opt == "--preview") return text(job.previewPath);
    if (opt == "--fitted") return text(job.fittedPath);
    if (opt == "--yes") return flag(job.replace, true);
    if (opt == "--fit") {
        auto v = value();
        if (!v) return false;
        if (*v != "original" && *v != "auto") return error = "--fit expects original or auto", false;
        job.fit.autoResize = *v == "auto";
        return true;
    }
    if (opt == "--offset") {
        if (!intList(2, list)) return false;
        if (list[0] < 0 || list[1] < 0) return error = "--offset takes non-negative numbers", false;
        job.fit.offset = {list[0], list[1]};
        return true;
    }
    if (opt == "--snap") {
        if (!intList(2, list)) return false;
        job.fit.snapX = std::clamp(list[0], 0, 4), job.fit.snapY = std::clamp(list[1], 0, 4);
        return true;
    }
    if (opt == "--seed") {
        int seed = 0;
        if (!intValue(0, 2147483647, seed)) return false;
        job.seed = uint32_t(seed);
        return true;
    }
    if (opt == "--adjust") {
        auto v = value();
        if (!v) return false;
        const size_t eq = v->find('=');
        auto k = parseInt(v->substr(0, eq));
        auto n = eq == std::string::npos ? std::nullopt : parseInt(v->substr(eq + 1));
        if (!k || !n || *k < 1 || *k > 10 || *n < 0 || *n > 255)
            return error = "--adjust expects K=V with K 1..10 and V 0..255, got '" + *v + "'", false;
        s.adjust[size_t(*k - 1)] = *n;
        return true;
    }
    if (opt == "--area") {
        if (!intList(4, list)) return false;
        s.area = {std::clamp(list[0], 0, 31), std::clamp(list[1], 0, 31), std::clamp(list[2], 0, 23),
                  std::clamp(list[3], 0, 23)};
        return true;
    }
    if (opt == "--rgb-components") {
        auto v = value();
        if (!v) return false;
        if (v->find_first_not_of("rgbRGB") != std::string::npos)
            return error = "--rgb-components takes letters r, g and b", false;
        auto has = [&](char c) { return v->find(c) != std::string::npos || v->find(char(c - 32)) != std::string::npos; };
        s.red = has('r'), s.green = has('g'), s.blue = has('b');
        return true;
    }
    if (opt == "--no-rgb-weighted") return flag(s.rgbWeighted, false);
    if (opt == "--level-table" || opt == "--range") {
        if (!intList(3, list)) return false;
        auto& target = opt == "--range" ? s.range : s.levelTable;
        for (size_t i = 0; i < 3; ++i) target[i] = std::clamp(list[i], 0, 4);
        return true;
    }
    if (opt == "--diffusion") return intValue(0, 9, s.diffusionMethod);
    if (opt == "--diffusion-percent") return intValue(0, 100, s.errorPercent);
    if (opt == "--boost") return flag(s.boost, true);
    if (opt == "--pixel-computing") return intValue(0, 1, s.pixelComputing);
    if (opt == "--clustering") return intValue(0, 2, s.clustering);
    if (opt == "--bright-method") return intValue(0, 3, s.brightMethod);
    if (opt == "--no-use-bright") return flag(s.useBright, false);
    if (opt == "--no-grey-view") return flag(s.greyView, false);
    if (opt == "--colourdraw") {
        if (!intList(3, list)) return false;
        s.rainbowOn = true;
        s.rainbowX = std::clamp(list[0], 0, 16), s.rainbowYTop = list[1], s.rainbowYBottom = list[2];
        return true;
    }
    if (opt == "--palette") {
        auto v = value();
        if (!v) return false;
        static const std::map<std::string, PaletteChoice> choices{
            {"optimised", PaletteChoice::Optimised}, {"spectrum", PaletteChoice::Spectrum}, {"custom", PaletteChoice::Custom}};
        auto it = choices.find(*v);
        if (it == choices.end()) return error = "--palette expects optimised, spectrum or custom", false;
        s.palette = it->second;
        return true;
    }
    if (opt == "--palette-base") return intValue(25, 36, s.paletteBase);
    if (opt == "--max-colours") {
        int n = 16;
        if (!intValue(3, 16, n)) return false;
        s.maxColourIndex = n - 1;
        return true;
    }
    if (opt == "--palette-area") {
        if (!intList(4, list)) return false;
        s.paletteArea = {list[0], list[1], list[2], list[3]};
        return true;
    }
    if (opt == "--emphasize-palette-area") return flag(s.emphasizePaletteArea, true);
    error = "unknown option '" + opt + "' (see vextor-cli convert --help)";
    return false;
}

// Swaps reversed pairs and clamps the palette area, as the converter does before converting.
void normalise(Settings& s) {
    if (s.area.x1 > s.area.x2) std::swap(s.area.x1, s.area.x2);
    if (s.area.y1 > s.area.y2) std::swap(s.area.y1, s.area.y2);
    PixelArea& p = s.paletteArea;
    p.x1 = std::clamp(p.x1, 0, 255), p.x2 = std::clamp(p.x2, 0, 255);
    p.y1 = std::clamp(p.y1, 0, 191), p.y2 = std::clamp(p.y2, 0, 191);
    if (p.x1 > p.x2) std::swap(p.x1, p.x2);
    if (p.y1 > p.y2) std::swap(p.y1, p.y2);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "vextor-cli: %s\n", message.c_str());
    return 1;
}

}  // namespace

int runConvert(int argc, char** argv) {
    Args args(argc, argv, 2);
    Job job;
    std::string error;
    while (!args.done()) {
        const std::string opt = args.next();
        if (opt == "--help" || opt == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (opt.rfind("--", 0) != 0) {
            if (!job.input.empty()) return fail("only one INPUT picture, got '" + job.input + "' and '" + opt + "'");
            job.input = opt;
            continue;
        }
        if (!applyOption(job, opt, args, error)) return fail(error);
    }
    if (job.input.empty()) return fail("no INPUT picture (see vextor-cli convert --help)");
    normalise(job.settings);

    const std::string ext = extensionOf(job.input);
    auto bytes = readWholeFile(job.input);
    auto picture = bytes ? decodePicture(*bytes, ext) : std::nullopt;
    if (!picture) return fail(job.input + ": Error occured at reading this file");

    const ModeEntry& mode = *findMode(job.mode);
    Workspace ws;
    if (job.seed) ws.random.seed(*job.seed);
    const Point limits = dragLimits(picture->width, picture->height, mode.geometry);
    job.fit.offset = {std::min(job.fit.offset.x, limits.x), std::min(job.fit.offset.y, limits.y)};
    if (job.fit.autoResize) job.fit.offset = {0, 0};
    const FittedPictures pics = fitPicture(*picture, job.fit, mode.geometry);
    buildWorkPicture(ws.work, pics, job.fit.offset, mode.geometry, job.settings.greyMask(), job.settings.rgbWeighted);
    const int ms = convertScreen(ws, job.settings, job.mode);
    if (!mode.chain) return fail(ws.report);

    std::printf("%s\n%s\n", conversionTimeText(ms).c_str(), ws.report.c_str());
    if (!job.fittedPath.empty() && !writePng(job.fittedPath, pics.fittedView, job.replace)) return 1;
    if (!job.previewPath.empty() && !writePng(job.previewPath, ws.resultView, job.replace)) return 1;
    return 0;
}

}  // namespace vextor::cli
