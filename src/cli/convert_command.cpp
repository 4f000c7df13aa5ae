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
#include "zx/workspace.h"

namespace vextor::cli {

namespace {

// The command's own lines; the shared settings and raw-file lines are printed between them.
const char* const kHelpHead =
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
    "  --tape-name NAME        name of the tape blocks (default: INPUT's base name, 9 chars)\n"
    "  --compression-method M  0 automatic, 1 columns, 2 blocks, 3 progressive, 4 standard\n"
    "  --attribute-storage A   0 packed, 1 blacked out + unpacked behind, 2 blacked out\n"
    "  --address N             decompression address 0..58624 (default 16384)\n"
    "  --rem-line N            BASIC line of the REM loader (default 1000)\n"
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
    "  --palette-file F.spl    load SAM palette A from a palette file (implies --palette custom\n"
    "                          unless --palette is given)\n";

void printHelp() {
    std::printf("%s\nSettings (defaults as in the converter window):\n%s\nScreen files:\n%s", kHelpHead,
                kSettingsOptionsHelp, kRawOptionsHelp);
}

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
    OptionValues in{opt, args, error};
    if (auto applied = applySettingsOption({job.settings, job.rows, job.paletteChosen}, opt, args, error))
        return *applied;
    if (auto applied = applyRawOption(job.save, opt, args, error)) return *applied;
    std::vector<int> list;
    if (opt == "--mode") {
        if (!in.intValue(0, 32767, job.mode)) return false;
        if (!findMode(job.mode)) return error = "there is no mode " + std::to_string(job.mode), false;
        return true;
    }
    if (opt == "--preview") return in.text(job.previewPath);
    if (opt == "--fitted") return in.text(job.fittedPath);
    if (opt == "--yes") return setFlag(job.replace, true);
    if (opt == "--no-clobber") return setFlag(job.replace, false);
    if (opt == "-o" || opt == "--output") return in.text(job.output);
    if (opt == "--format") {
        auto v = in.value();
        if (!v) return false;
        job.format = saveFormatNamed(*v);
        job.compressed = compressedTargetNamed(*v);
        if (!job.format && !job.compressed)
            return error = "--format expects raw, tap, tzx, bmp, png, jpg, cde, cde-tap, cde-tzx, rem-tap or rem-tzx, got '" +
                           *v + "'", false;
        return true;
    }
    if (opt == "--tape-name") return in.text(job.save.tapeName);
    if (opt == "--compression-method") return in.intValue(0, 4, job.save.compressionMethod);
    if (opt == "--attribute-storage") return in.intValue(0, 2, job.save.attributeStorage);
    if (opt == "--address") {
        auto v = in.value();
        if (!v) return false;
        job.save.decompressAddress = decompressAddressOf(*v);  // clamped as the panel clamps it
        return true;
    }
    if (opt == "--rem-line") return in.intValue(0, 9999, job.save.remLine);
    if (opt == "--fit") {
        auto v = in.value();
        if (!v) return false;
        if (*v != "original" && *v != "auto") return error = "--fit expects original or auto", false;
        job.fit.autoResize = *v == "auto";
        return true;
    }
    if (opt == "--offset") {
        if (!in.intList(2, list)) return false;
        if (list[0] < 0 || list[1] < 0) return error = "--offset takes non-negative numbers", false;
        job.fit.offset = {list[0], list[1]};
        return true;
    }
    if (opt == "--snap") {
        if (!in.intList(2, list)) return false;
        job.fit.snapX = std::clamp(list[0], 0, 4), job.fit.snapY = std::clamp(list[1], 0, 4);
        return true;
    }
    if (opt == "--seed") {
        int seed = 0;
        if (!in.intValue(0, 2147483647, seed)) return false;
        job.seed = uint32_t(seed);
        return true;
    }
    if (opt == "--palette-file") return in.text(job.paletteFile);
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

}  // namespace

int runConvert(int argc, char** argv) {
    Args args(argc, argv, 2);
    Job job;
    auto apply = [&job, &args](const std::string& opt, std::string& error) { return applyOption(job, opt, args, error); };
    if (auto stop = readArguments(args, "convert", "INPUT picture", job.input, printHelp, apply)) return *stop;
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
