// vextor-cli convert: one picture through a mode, saved the way the converter saves it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/batch_convert.h"
#include "cli/commands.h"
#include "cli/fit_options.h"
#include "cli/names.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/picture_setup.h"
#include "cli/quality_report.h"
#include "cli/settings_options.h"
#include "formats/compression.h"
#include "formats/save_flow.h"
#include "modes/driver.h"
#include "modes/mode_table.h"
#include "modes/settings_text.h"
#include "picture/decode.h"
#include "picture/fitting.h"
#include "quality/best_offset.h"
#include "sam/palette_file.h"
#include "zx/workspace.h"

namespace vextor::cli {

namespace {

constexpr std::string_view kIntro =
    "Usage: vextor-cli convert INPUT [options]\n"
    "       vextor-cli convert INPUT... -o DIR [options]\n"
    "\n"
    "Converts a PC picture (BMP, PNG, JPEG, GIF, IFF ILBM) into a screen. Given several\n"
    "pictures or folders of them, converts each into DIR under its own name with the kind's\n"
    "extension, several at once, the same bytes as one call each.\n";

struct Job {
    std::string input;
    std::string output;
    std::optional<SaveFormat> format;
    std::optional<CompressedTarget> compressed;
    SaveOptions save;
    ConversionSettings conversion;
    int mode = 0;
    FitState fit;
    std::optional<uint32_t> seed;
    std::string previewPath, fittedPath, paletteFile;
    bool replace = false;
    bool outputGiven = false;  // -o '' is a refused name, not a missing option
    PictureDecodeOptions decode;
    bool bestOffset = false;
    std::optional<ReportStyle> report;
    int jobs = 0;
    bool quiet = false;
    bool batchItem = false;  // one picture of a batch: nothing on stdout
    std::string written;     // the file the save wrote
};

std::vector<std::string> formatNames() {
    std::vector<std::string> names = namesOf(kSaveFormatNames);
    for (std::string& name : namesOf(kCompressedTargetNames)) names.push_back(std::move(name));
    return names;
}

std::string formatHelp() {
    return orList(namesOf(kSaveFormatNames)) +
           " (default: from OUT's extension,\n"
           "raw when it has none; a raw OUT without extension gets the\n"
           "screen kind's own, e.g. .scr or .mlt), or a compressed screen\n"
           "with its Z80 decompressor: " +
           orList(notedNamesOf(kCompressedTargetNames));
}

bool applyFormat(Job& job, OptionValues& in) {
    in.offer(formatNames());
    auto v = in.value();
    if (!v) return false;
    job.format = saveFormatNamed(*v);
    job.compressed = compressedTargetNamed(*v);
    if (!job.format && !job.compressed)
        return in.error = "--format expects " + orList(formatNames()) + ", got '" + *v + "'", false;
    return true;
}

bool applyOffset(Job& job, OptionValues& in) {
    job.bestOffset = !in.args.done() && in.args.peek() == "best";
    if (job.bestOffset) return in.args.next(), true;
    return readOffset(in, job.fit);
}

constexpr Option<Job> kOutputOptions[] = {
    {"-o, --output", "OUT", "save the converted screen; the folder part is used as given",
     [](Job& job, OptionValues& in) { return setFlag(job.outputGiven, true) && in.text(job.output); }},
    {"--format", "F", formatHelp, applyFormat},
    {"--tape-name", "NAME", "name of the tape blocks (default: INPUT's base name, 9 chars)",
     [](Job& job, OptionValues& in) { return in.text(job.save.tapeName); }},
    {"--compression-method", "M", [] { return labelList(kCompressionMethodLabels); },
     [](Job& job, OptionValues& in) {
         return in.listIndex(kCompressionMethodLabels, job.save.compressionMethod);
     }},
    {"--attribute-storage", "A", [] { return numberedList(kAttributeStorageLabels); },
     [](Job& job, OptionValues& in) {
         return in.listIndex(kAttributeStorageLabels, job.save.attributeStorage);
     }},
    {"--address", "N",
     [] {
         return "decompression address 0.." + std::to_string(kMaxDecompressAddress) + " (default " +
                std::to_string(SaveOptions{}.decompressAddress) + ")";
     },
     [](Job& job, OptionValues& in) { return in.intValue(0, kMaxDecompressAddress, job.save.decompressAddress); }},
    {"--rem-line", "N", "BASIC line of the REM loader (default 1000)",
     [](Job& job, OptionValues& in) { return in.intValue(0, 9999, job.save.remLine); }},
    {"--preview", "FILE.png", "also write the rendered result (256 or 512 wide)",
     [](Job& job, OptionValues& in) { return in.text(job.previewPath); }},
    {"--fitted", "FILE.png", "also write the fitted 256x192 source picture",
     [](Job& job, OptionValues& in) { return in.text(job.fittedPath); }},
    {"--report", "[json]",
     "print time and quality figure (mean and 95th percentile CIEDE2000)\n"
     "as one line, or as JSON, in place of the conversion time and log",
     [](Job& job, OptionValues& in) { return readReportStyle(in, job.report); }},
    {"--yes", "", "replace existing files", [](Job& job, OptionValues&) { return setFlag(job.replace, true); }},
    {"--no-clobber", "", "never replace existing files (the default)",
     [](Job& job, OptionValues&) { return setFlag(job.replace, false); }},
    {"--jobs", "N", "with many pictures: convert N at once (default: every core)",
     [](Job& job, OptionValues& in) { return in.intValue(1, 256, job.jobs); }},
    {"--quiet", "", "no progress bar on the terminal", [](Job& job, OptionValues&) { return setFlag(job.quiet, true); }},
};

constexpr Option<Job> kPictureOptions[] = {
    {"--mode", "N", "conversion mode (see 'vextor-cli modes'), default 0",
     [](Job& job, OptionValues& in) { return readMode(in, job.mode); }},
    {"--fit", fittingValues, fittingHelp, [](Job& job, OptionValues& in) { return readFitting(in, job.fit); }},
    {"--offset", "X,Y|best",
     [] {
         return offsetHelp("picture offset (pairs of pixels for the wide modes)") +
                "\n'best' tries every offset within the attribute cell of the given one (at the snap) and "
                "keeps the one with the lowest quality figure (original size only)";
     },
     applyOffset},
    {"--snap", "X,Y", "picture-move snap as bit counts 0..4",
     [](Job& job, OptionValues& in) { return readSnap(in, job.fit); }},
    {"--seed", "N", "seed of the random dither (default: random)",
     [](Job& job, OptionValues& in) { return readSeed(in, job.seed); }},
    {"--max-memory", "MB", "decoding budget: larger pictures are refused (default 256)",
     [](Job& job, OptionValues& in) {
         int mb = 0;
         if (!in.intValue(1, 1 << 20, mb)) return false;
         job.decode.memoryBudget = int64_t(mb) << 20;
         return true;
     }},
    {"--palette-file", "F.spl",
     "load SAM palette A from a palette file (implies --palette custom\n"
     "unless --palette is given)",
     [](Job& job, OptionValues& in) { return in.text(job.paletteFile); }},
};

OptionSet optionsOf(Job& job) {
    OptionSet options(26);
    options.add("Output:", kOutputOptions, job);
    options.add("Mode and picture:", kPictureOptions, job);
    options.add("Settings (defaults as in the converter window):", kSettingsOptions, job.conversion);
    options.add("Screen files:", kRawOptions, job.save);
    return options;
}

// The converter's save request with the file named by -o: a name without extension gets the
// format's (raw: the screen kind's), a name with one is written as given.
bool saveOutput(Workspace& ws, Job& job, int kind, const Reporter& reporter) {
    const std::filesystem::path out(job.output);
    const std::string ext = extensionOf(job.output);
    SaveOptions& o = job.save;
    o.format = job.format ? *job.format : ext.empty() ? SaveFormat::Raw : saveFormatNamed(ext).value_or(SaveFormat::Raw);
    if (o.tapeName.empty()) o.tapeName = baseNameOf(job.input).substr(0, 9);
    normaliseSaveOptions(o);
    const std::filesystem::path dir = std::filesystem::absolute(out).parent_path();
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
        job.written = result.path.string();
        if (job.batchItem) return result.saved;
        if (!result.log.empty()) std::printf("%s\n", result.log.c_str());
        if (result.saved) std::printf("%s\nWritten %s\n", result.message.c_str(), result.path.string().c_str());
        return result.saved;
    }
    if (ext.empty()) {
        o.fileName = out.filename().string();
        result = requestSave(ws.screen, dir, kind, o, job.conversion.settings, reporter);
    } else {
        ScreenSave save;
        save.kind = kind;
        save.format = o.format;
        save.raw = rawOptionsFrom(o, job.conversion.settings);
        save.tapeName = o.tapeName;
        save.jpegQuality = o.jpegQuality;
        save.showErrorBox = o.format != SaveFormat::Raw;  // as requestSave
        result = saveScreen(ws.screen, dir, out.filename().string(), save, reporter);
    }
    // Raw saves report in the status line only; here the failure goes to stderr.
    if (!result.saved && o.format == SaveFormat::Raw) reporter.reportError(result.message);
    job.written = result.path.string();
    return result.saved;
}

}  // namespace

std::vector<ListedOption> convertOptions() {
    Job job;
    return optionsOf(job).listing();
}

namespace {

int failed(const Reporter& reporter, const std::string& message) {
    reporter.reportError(message);
    return 1;
}

// One picture from decoding to the saved file; the exit code.
int convertPicture(Job& job, const Reporter& reporter) {
    Settings& settings = job.conversion.settings;

    const std::string ext = extensionOf(job.input);
    PictureLoad load = loadPictureFile(job.input, ext, job.decode);
    if (!load.picture) return failed(reporter, job.input + ": Error occured at reading this file\n" + load.error);
    if (!load.warning.empty()) std::fprintf(stderr, "vextor-cli: %s: %s\n", job.input.c_str(), load.warning.c_str());
    const auto& picture = load.picture;

    const ModeEntry& mode = *findMode(job.mode);
    Workspace ws;
    if (job.seed) ws.random.seed(*job.seed);
    if (!job.paletteFile.empty()) {
        if (auto error = loadPaletteOption(job.paletteFile, settings.paletteBase, ws.screen))
            return failed(reporter, *error);
        if (!job.conversion.paletteChosen) settings.palette = PaletteChoice::Custom;
    }
    job.fit = placedFit(job.fit, picture->width, picture->height, mode.geometry);
    if (job.bestOffset) {
        PictureSetup setup;
        setup.source = &*picture, setup.fit = job.fit, setup.settings = settings;
        setup.prepare = [&job, &ws](Workspace& w) {
            if (job.seed) w.random.seed(*job.seed);
            w.screen.samPalette = ws.screen.samPalette;
        };
        const std::optional<BestOffset> best = findBestOffset(setup, job.mode);
        if (!best) return failed(reporter, job.input + ": no offset could be tried");
        job.fit.offset = best->offset;
        if (!job.batchItem) std::printf("%s\n", bestOffsetText(*best).c_str());
    }
    const FittedPictures pics = fitPicture(*picture, job.fit, mode.geometry);
    buildWorkPicture(ws.work, pics, job.fit.offset, mode.geometry, settings.greyMask(), settings.rgbWeighted);
    const auto start = std::chrono::steady_clock::now();
    // Checked again: a palette file may have changed the palette choice.
    const int ms = convertScreen(ws, normaliseSettings(settings), job.mode);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    if (!mode.chain) return failed(reporter, ws.report);

    if (job.report) {
        const QualityFigure figure =
            measureQuality(measuredPicture(pics.fittedView, settings, shownInGrey(mode, settings)), ws.resultView,
                           measuredRect(pics.covered, settings.area));
        std::printf("%s\n", conversionReport(*job.report, job.mode, elapsed.count(), figure).c_str());
    } else if (!job.batchItem) {
        std::printf("%s\n%s\n", conversionTimeText(ms).c_str(), ws.report.c_str());
    }
    if (!job.fittedPath.empty() && !writePng(job.fittedPath, pics.fittedView, job.replace)) return 1;
    if (!job.previewPath.empty() && !writePng(job.previewPath, ws.resultView, job.replace)) return 1;
    if (!job.output.empty() && !saveOutput(ws, job, mode.screenKind, reporter)) return 1;
    return 0;
}

}  // namespace

int runConvert(int argc, char** argv) {
    Args args(argc, argv, 2);
    Job job;
    std::vector<std::string> inputs;
    if (auto stop = readArguments(args, "convert", "INPUT picture", inputs, kIntro, optionsOf(job))) return *stop;
    job.conversion.settings = settingsForMode(job.conversion, job.mode);
    if (!isBatch(inputs)) {
        job.input = inputs[0];
        if (job.outputGiven)
            if (auto problem = outputNameProblem(job.output)) return fail(*problem);
        return convertPicture(job, consoleReporter(job.replace));
    }
    if (job.output.empty()) return fail("many pictures need -o DIR, the folder for their screens");
    if (!job.previewPath.empty() || !job.fittedPath.empty())
        return fail("--preview and --fitted name one file: give them with one picture only");
    BatchRequest request{inputs, job.output, job.jobs, job.replace, job.quiet};
    return runBatch(request, [&job](const std::string& input, const std::string& outputBase, const Reporter& reporter,
                                    std::string& written) {
        Job one = job;
        one.input = input, one.output = outputBase, one.batchItem = true;
        const int code = convertPicture(one, reporter);
        written = one.written;
        return code;
    });
}

}  // namespace vextor::cli
