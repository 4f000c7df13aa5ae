#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/settings_options.h"
#include "formats/compression.h"
#include "formats/save_flow.h"
#include "modes/adjust_rows.h"
#include "modes/driver.h"
#include "modes/mode_table.h"
#include "modes/settings_text.h"
#include "picture/decode.h"
#include "picture/fitting.h"
#include "sam/palette_file.h"
#include "workspace.h"

namespace vextor::cli {

namespace {

const char* const kHelp =
    "Usage: vextor-cli convert INPUT [options]\n"
    "\n"
    "Converts a PC picture (BMP, PNG, JPEG, GIF, IFF ILBM) into a screen.\n"
    "\n"
    "Output:\n"
    "  -o, --output OUT        save the converted screen; the folder part is used as given\n"
    "  --format F              raw, tap, tzx, bmp, png or jpg (default: from OUT's extension,\n"
    "                          raw when it has none; a raw OUT without extension gets the\n"
    "                          screen kind's own, e.g. .scr or .mlt), or a compressed screen\n"
    "                          with its Z80 decompressor: cde (raw code), cde-tap, cde-tzx\n"
    "                          (CODE at 50000), rem-tap, rem-tzx (in a BASIC REM line)\n"
    "  --compression-method M  0 automatic, 1 columns, 2 blocks, 3 progressive, 4 standard\n"
    "  --attribute-storage A   0 packed, 1 blacked out + unpacked behind, 2 blacked out\n"
    "  --address N             decompression address 0..58624 (default 16384)\n"
    "  --rem-line N            BASIC line of the REM loader (default 1000)\n"
    "  --bw-size 6912|6144     size of a black-and-white screen file\n"
    "  --encoding E            multicolour file encoding: mlt, timex, glory or sm2\n"
    "  --chunk-options LIST    any of hl,reversed-bits,reverse-x,reverse-y,inverted\n"
    "  --tape-name NAME        name of the tape blocks (default: INPUT's base name, 9 chars)\n"
    "  --jpeg-quality Q        JPEG level 0..10 (default 10)\n"
    "  --preview FILE.png      also write the rendered result (256 or 512 wide)\n"
    "  --fitted FILE.png       also write the fitted 256x192 source picture\n"
    "  --yes                   replace existing files\n"
    "  --no-clobber            never replace existing files (the default)\n"
    "\n"
    "Mode and picture:\n"
    "  --mode N                conversion mode (see 'vextor-cli modes'), default 0\n"
    "  --fit original|auto     'Original size' (default) or 'Automatic resize x/y'\n"
    "  --offset X,Y            picture offset (pairs of pixels for the wide modes)\n"
    "  --snap X,Y              picture-move snap as bit counts 0..4\n"
    "  --seed N                seed of the random dither (default: random)\n"
    "\n"
    "Settings (defaults as in the converter window):\n"
    "  --adjust K=V            adjustment row K (1..10) to V (0..255); repeatable, in order:\n"
    "                          like the sliders, row 4 also sets rows 1..3 and row 8 rows 5..7\n"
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
    "  --palette-file F.spl    load palette A from a SAM palette file (implies --palette custom\n"
    "                          unless --palette is given)\n"
    "  --palette-base B        SAM palette base 25..36\n"
    "  --max-colours N         colours of an optimised SAM palette, 3..16\n"
    "  --palette-area X1,X2,Y1,Y2  pixels counted for an optimised palette\n"
    "  --emphasize-palette-area    outline the palette area on the result\n";

struct Job {
    std::string input;
    std::string output;
    std::optional<SaveFormat> format;
    std::optional<CompressedTarget> compressed;
    SaveOptions save;
    AdjustState rows;
    int mode = 0;
    Settings settings;
    FitState fit;
    std::optional<uint32_t> seed;
    std::string previewPath, fittedPath, paletteFile;
    bool paletteChosen = false;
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
    if (auto applied = applySettingsOption({job.settings, job.rows, job.paletteChosen}, opt, args, error))
        return *applied;
    if (auto applied = applyRawOption(job.save, opt, args, error)) return *applied;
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
    if (opt == "--no-clobber") return flag(job.replace, false);
    if (opt == "-o" || opt == "--output") return text(job.output);
    if (opt == "--format") {
        auto v = value();
        if (!v) return false;
        job.format = saveFormatNamed(*v);
        job.compressed = compressedTargetNamed(*v);
        if (!job.format && !job.compressed)
            return error = "--format expects raw, tap, tzx, bmp, png, jpg, cde, cde-tap, cde-tzx, rem-tap or rem-tzx, got '" +
                           *v + "'", false;
        return true;
    }
    if (opt == "--tape-name") return text(job.save.tapeName);
    if (opt == "--compression-method") return intValue(0, 4, job.save.compressionMethod);
    if (opt == "--attribute-storage") return intValue(0, 2, job.save.attributeStorage);
    if (opt == "--address") {
        auto v = value();
        if (!v) return false;
        job.save.decompressAddress = decompressAddressOf(*v);  // clamped as the panel clamps it
        return true;
    }
    if (opt == "--rem-line") return intValue(0, 9999, job.save.remLine);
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
    if (opt == "--palette-file") return text(job.paletteFile);
    error = "unknown option '" + opt + "' (see vextor-cli convert --help)";
    return false;
}

// The converter's save request with the file named by -o: a name without extension gets the
// format's (raw: the screen kind's), a name with one is written as given.
bool saveOutput(Workspace& ws, Job& job, int kind) {
    const std::filesystem::path out(job.output);
    const std::string ext = extensionOf(job.output);
    SaveOptions& o = job.save;
    o.format = job.format ? *job.format : ext.empty() ? SaveFormat::Raw : saveFormatNamed(ext).value_or(SaveFormat::Raw);
    if (o.tapeName.empty()) o.tapeName = baseNameOf(job.input).substr(0, 9);
    normaliseSaveOptions(o);
    const std::filesystem::path dir = std::filesystem::absolute(out).parent_path();
    const Reporter reporter = consoleReporter(job.replace);
    SaveResult result;
    if (!job.compressed && !job.format && ext == "cde") job.compressed = CompressedTarget::Cde;
    if (job.compressed) {
        const int target = static_cast<int>(*job.compressed);
        if (ext.empty()) {
            o.fileName = out.filename().string();
            result = requestCompressedSave(ws.screen, dir, o, *job.compressed, reporter);
        } else {
            result = saveCompressedScreen(ws.screen, dir, out.filename().string(), o.tapeName, o.compressionMethod,
                                          o.attributeStorage, o.decompressAddress, target, o.remLine, reporter);
        }
        if (!result.log.empty()) std::printf("%s\n", result.log.c_str());
        if (result.saved) std::printf("%s\nWritten %s\n", result.message.c_str(), result.path.string().c_str());
        return result.saved;
    }
    if (ext.empty()) {
        o.fileName = out.filename().string();
        result = requestSave(ws.screen, dir, kind, o, job.settings, reporter);
    } else {
        ScreenSave save;
        save.kind = kind;
        save.format = o.format;
        save.raw = rawOptionsFrom(o, job.settings);
        save.tapeName = o.tapeName;
        save.jpegQuality = o.jpegQuality;
        save.showErrorBox = true;
        result = saveScreen(ws.screen, dir, out.filename().string(), save, reporter);
    }
    if (!result.saved && o.format == SaveFormat::Raw) reporter.reportError(result.message);
    return result.saved;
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
        if (opt.size() < 2 || opt[0] != '-') {
            if (!job.input.empty()) return fail("only one INPUT picture, got '" + job.input + "' and '" + opt + "'");
            job.input = opt;
            continue;
        }
        if (!applyOption(job, opt, args, error)) return fail(error);
    }
    if (job.input.empty()) return fail("no INPUT picture (see vextor-cli convert --help)");
    storeRows(job.rows, job.settings);
    normaliseSettings(job.settings);

    const std::string ext = extensionOf(job.input);
    auto bytes = readWholeFile(job.input);
    auto picture = bytes ? decodePicture(*bytes, ext) : std::nullopt;
    if (!picture) return fail(job.input + ": Error occured at reading this file");

    const ModeEntry& mode = *findMode(job.mode);
    Workspace ws;
    if (job.seed) ws.random.seed(*job.seed);
    if (!job.paletteFile.empty()) {
        auto spl = readWholeFile(job.paletteFile);
        if (!spl || !loadPaletteFile(ws.screen, *spl, job.settings.paletteBase))
            return fail(job.paletteFile + ": cannot read this palette file");
        if (!job.paletteChosen) job.settings.palette = PaletteChoice::Custom;
    }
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
    if (!job.output.empty() && !saveOutput(ws, job, mode.screenKind)) return 1;
    return 0;
}

}  // namespace vextor::cli
