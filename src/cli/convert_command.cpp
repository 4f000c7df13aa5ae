// vextor-cli convert: one picture through a mode, saved the way the converter saves it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/input_file.h"
#include "base/memory_budget.h"
#include "cli/args.h"
#include "cli/batch_convert.h"
#include "cli/commands.h"
#include "cli/fit_options.h"
#include "cli/input_list.h"
#include "cli/item_result.h"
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
    "       vextor-cli convert [-r] DIR... | --files-from FILE -o DIR [--shard I/N] [options]\n"
    "\n"
    "Converts a PC picture (BMP, PNG, JPEG, GIF, IFF ILBM) into a screen; INPUT '-' reads\n"
    "standard input and -o - writes the file to standard output (give --format). Given several\n"
    "pictures, folders of them or a list, converts each into DIR under its own name with the\n"
    "kind's extension, the folders it was found in kept below DIR, several at once, the same\n"
    "bytes as one call each. An output that exists is skipped unless --yes is given, so a run\n"
    "started again goes on where it stopped.\n";

// What the command line asks of a conversion, together with what running it fills in: the placed
// fit, the settled save options and the written path. A batch copies it for each picture, so that
// one picture's changes never reach another.
struct Job {
    std::string input;
    std::string output;
    // This and `compressed` are both set from the one word of --format, so a later --format
    // replaces the earlier choice.
    std::optional<SaveFormat> format;
    std::optional<CompressedTarget> compressed;
    SaveOptions save;
    ConversionSettings conversion;
    int mode = 0;
    FitState fit;
    // Empty when --seed is not given; the workspace's random generator is then left as it was
    // constructed.
    std::optional<uint32_t> seed;
    std::string previewPath, fittedPath, paletteFile;
    bool replace = false;
    bool outputGiven = false;  // -o '' is a refused name, not a missing option
    PictureDecodeOptions decode;
    bool bestOffset = false;
    std::optional<ReportStyle> report;
    int jobs = 0;
    InputRequest inputs;
    bool batchItem = false;  // one picture of a batch: its result is told by the batch
    std::string written;     // the file the save wrote
};

// Joins both name tables, because --format takes a plain format or a compressed target. The
// completion and the error text use the same list.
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

// Looks the word up in both tables and refuses it only when neither knows it. The names are
// offered before the value is read, since during completion that value is empty and the function
// fails after this point.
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

// Takes the word 'best' itself and leaves numbers to readOffset. Because the flag is set anew each
// time, '--offset best --offset 8,0' ends without a search, while '--offset 8,0 --offset best'
// searches from the offset read first.
bool applyOffset(Job& job, OptionValues& in) {
    // done() has to be asked first: peek() indexes the list without a check, and --offset may be
    // the last word.
    job.bestOffset = !in.args.done() && in.args.peek() == "best";
    if (job.bestOffset) return in.args.next(), true;
    return readOffset(in, job.fit);
}

// A row holds the spellings, the value's name, the help text or a function making it, and a
// handler that stores the value in the Job. A handler returning false has put its reason in
// `error`. The handler of -o sets outputGiven before it reads the text, so an empty name still
// counts as given.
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
         // The default is read from a fresh SaveOptions, so the help follows a change made there.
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
};

// These handlers only record the request; gatherInputs does the reading later. --files-from
// creates its optional before filling it, and its presence alone lets runConvert accept a command
// line without INPUT. --jobs starts at 1, so 0 keeps meaning that it was not given.
constexpr Option<Job> kBatchOptions[] = {
    {"-r, --recursive", "", "take the pictures of the folders' subfolders too",
     [](Job& job, OptionValues&) { return setFlag(job.inputs.recursive, true); }},
    {"--files-from", "FILE", "convert the pictures (or folders) FILE lists, one a line; FILE - reads the list from standard input",
     [](Job& job, OptionValues& in) { return in.text(job.inputs.filesFrom.emplace()); }},
    {"-0, --null", "", "the list's names end with a NUL byte instead of a new line (find -print0)",
     [](Job& job, OptionValues&) { return setFlag(job.inputs.nulSeparated, true); }},
    {"--shard", "I/N", "convert only inputs I, I+N, I+2N ... of all the inputs (I counts from 1), for a job array",
     [](Job& job, OptionValues& in) { return readShard(in, job.inputs.shard); }},
    {"--jobs", "N", "convert N at once (default: every CPU this process may run on)",
     [](Job& job, OptionValues& in) { return in.intValue(1, 256, job.jobs); }},
};

// The handlers store values without combining them, so the order of the options on the command
// line does not matter between mode, palette file and settings; runConvert and convertPicture
// bring them together afterwards.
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
     [](Job& job, OptionValues& in) { return readMaxMemory(in, job.decode.memoryBudget); }},
    {"--palette-file", "F.spl",
     "load SAM palette A from a palette file (implies --palette custom\n"
     "unless --palette is given)",
     [](Job& job, OptionValues& in) { return in.text(job.paletteFile); }},
};

// Binds each table to the part of the Job its handlers change: the whole job, its conversion
// settings or its save options. Parsing and the listing both start from this set, so an option
// added to a table reaches both.
OptionSet optionsOf(Job& job) {
    OptionSet options(26);
    options.add("Output:", kOutputOptions, job);
    options.add("Many pictures:", kBatchOptions, job);
    options.add("Mode and picture:", kPictureOptions, job);
    options.add("Settings (defaults as in the converter window):", kSettingsOptions, job.conversion);
    options.add("Screen files:", kRawOptions, job.save);
    return options;
}

// The save options with the format and tape name settled: the format from --format or OUT's
// extension, the tape name from the input's base name.
void settleSaveOptions(Job& job) {
    const std::string ext = extensionOf(job.output);
    SaveOptions& o = job.save;
    // --format wins over the extension. A name without an extension, or with one that names no
    // format, is saved as raw.
    o.format = job.format ? *job.format : ext.empty() ? SaveFormat::Raw : saveFormatNamed(ext).value_or(SaveFormat::Raw);
    // A name given with --tape-name is kept. Otherwise the base name is cut to nine bytes, so
    // 'butterflies' becomes 'butterfli'; standard input has no name to use and gets 'screen'.
    if (o.tapeName.empty()) o.tapeName = job.input == kStandardInputName ? "screen" : baseNameOf(job.input).substr(0, 9);
    // Comes last so that it sees the format and the name just filled in.
    normaliseSaveOptions(o);
}

// Copies the save options as they stand, so settleSaveOptions has to run first; before that, the
// format and the tape name may still be unset.
ScreenSave screenSaveOf(const Job& job, int kind) {
    const SaveOptions& o = job.save;
    ScreenSave save;
    save.kind = kind;
    save.format = o.format;
    save.raw = rawOptionsFrom(o, job.conversion.settings);
    save.tapeName = o.tapeName;
    save.jpegQuality = o.jpegQuality;
    // Off for raw, which is why saveOutput reports a failed raw save itself.
    save.showErrorBox = o.format != SaveFormat::Raw;  // as requestSave
    return save;
}

// -o -: the bytes the save would write, on standard output.
bool writeOutputToStdout(Workspace& ws, Job& job, int kind, const Reporter& reporter) {
    // The output '-' tells no format; singleOutputProblem has made sure by now that --format did.
    settleSaveOptions(job);
    const SaveOptions& o = job.save;
    std::optional<std::vector<uint8_t>> bytes;
    if (job.compressed) {
        // Both numbers are clamped to the ranges used here, 0..4 and 0..2, the second before it is
        // cast to the enum.
        const CompressedScreen c = compressScreen(ws.screen, std::clamp(o.compressionMethod, 0, 4),
                                                  static_cast<AttributeStorage>(std::clamp(o.attributeStorage, 0, 2)),
                                                  o.decompressAddress);
        bytes = buildCompressedFile(c, *job.compressed, o.tapeName, o.remLine);
    } else {
        bytes = buildScreenFile(ws.screen, screenSaveOf(job, kind));
    }
    // Set before the write, so a failed result names standard output as well.
    job.written = "-";
    if (!bytes) return reporter.reportError(std::string(kCannotOpenText) + " (standard output)"), false;
    // writeData also flushes, so a disk that is full behind a redirection is noticed here and not
    // after success was told.
    if (!writeData(*bytes)) return reporter.reportError("cannot write to standard output"), false;
    return true;
}

// The converter's save request with the file named by -o: a name without extension gets the
// format's (raw: the screen kind's), a name with one is written as given.
bool saveOutput(Workspace& ws, Job& job, int kind, const Reporter& reporter) {
    if (job.output == "-") return writeOutputToStdout(ws, job, kind, reporter);
    const std::filesystem::path out(job.output);
    const std::string ext = extensionOf(job.output);
    settleSaveOptions(job);
    SaveOptions& o = job.save;
    // Made absolute first: the parent of a bare 'out.scr' would be an empty path, while this gives
    // the current folder.
    const std::filesystem::path dir = std::filesystem::absolute(out).parent_path();
    SaveResult result;
    // The extension cde alone asks for the compressed kind, but only when --format has not chosen
    // something else.
    if (!job.compressed && !job.format && ext == "cde") job.compressed = CompressedTarget::Cde;
    if (job.compressed) {
        const int target = static_cast<int>(*job.compressed);
        // Without an extension the request function gets the bare name in o.fileName and settles
        // the final one. With an extension, the name is passed on as typed.
        if (ext.empty()) {
            o.fileName = out.filename().string();
            result = requestCompressedSave(ws.screen, dir, o, *job.compressed, reporter);
        } else {
            result = saveCompressedScreen(ws.screen, dir, out.filename().string(), o.tapeName, o.compressionMethod,
                                          o.attributeStorage, o.decompressAddress, target, o.remLine, reporter);
        }
        // Recorded before the early return below, because the batch's line and record take the
        // output path from here.
        job.written = result.path.string();
        // In a batch the ResultLog tells the outcome in input order; messages from here would come
        // in between.
        if (job.batchItem) return result.saved;
        if (!result.log.empty()) message(result.log);
        if (result.saved) message(result.message + "\nWritten " + result.path.string());
        return result.saved;
    }
    // The same split as for compressed screens, but the screen kind goes along, since a raw file's
    // extension depends on it.
    if (ext.empty()) {
        o.fileName = out.filename().string();
        result = requestSave(ws.screen, dir, kind, o, job.conversion.settings, reporter);
    } else {
        result = saveScreen(ws.screen, dir, out.filename().string(), screenSaveOf(job, kind), reporter);
    }
    // Raw saves report in the status line only; here the failure goes to stderr.
    if (!result.saved && o.format == SaveFormat::Raw) reporter.reportError(result.message);
    job.written = result.path.string();
    return result.saved;
}

}  // namespace

// The Job here only gives the tables something to bind to; no option is read into it.
std::vector<ListedOption> convertOptions() {
    Job job;
    return optionsOf(job).listing();
}

namespace {

// Gives the message to the reporter and also puts it in the result. A single conversion shows what
// the reporter prints, while a batch tells the result's error.
ItemResult failed(const Reporter& reporter, const std::string& message) {
    reporter.reportError(message);
    return {ItemStatus::Failed, message, {}, {}};
}

// One picture from decoding to the saved file.
ItemResult convertPicture(Job& job, const Reporter& reporter) {
    // A reference on purpose: the palette choice changed below must also reach screenSaveOf, which
    // reads the settings from the job.
    Settings& settings = job.conversion.settings;

    // The picture's memory is held from the process's budget until this conversion ends.
    const BudgetScope budget(processMemoryBudget());
    const std::string ext = extensionOf(job.input);
    PictureLoad load = loadPictureFile(job.input, ext, job.decode);
    // The text starts with the input's path, which ResultLog recognises and does not put in front
    // a second time.
    if (!load.picture) return failed(reporter, job.input + ": Error occured at reading this file\n" + load.error);
    // A warning does not stop the conversion. It goes through message, so --quiet hides it, and
    // the program's name is added here because message does not add it.
    if (!load.warning.empty()) message("vextor-cli: " + job.input + ": " + load.warning);
    const auto& picture = load.picture;

    // Dereferenced without a test, so job.mode must be a number the mode table has.
    const ModeEntry& mode = *findMode(job.mode);
    // Each call has a workspace of its own, which lets a batch run this function on several
    // threads at once.
    Workspace ws;
    // Every picture of a batch starts from the same seed, so its dither does not depend on which
    // thread takes it or on what was converted before.
    if (job.seed) ws.random.seed(*job.seed);
    // Loaded before the offset search, whose trial workspaces copy the palette from ws.
    if (!job.paletteFile.empty()) {
        if (auto error = loadPaletteOption(job.paletteFile, settings.paletteBase, ws.screen))
            return failed(reporter, *error);
        // A palette file means the custom palette, unless the user chose another with --palette.
        if (!job.conversion.paletteChosen) settings.palette = PaletteChoice::Custom;
    }
    // Needs the decoded size and the mode's geometry, so it cannot happen while options are read.
    // The offset search and fitPicture both work from the placed fit.
    job.fit = placedFit(job.fit, picture->width, picture->height, mode.geometry);
    if (job.bestOffset) {
        PictureSetup setup;
        setup.source = &*picture, setup.fit = job.fit, setup.settings = settings;
        // The search converts in workspaces other than ws. They need the same seed and SAM
        // palette, or the offsets would be judged under other conditions than the final
        // conversion.
        setup.prepare = [&job, &ws](Workspace& w) {
            if (job.seed) w.random.seed(*job.seed);
            w.screen.samPalette = ws.screen.samPalette;
        };
        const std::optional<BestOffset> best = findBestOffset(setup, job.mode);
        if (!best) return failed(reporter, job.input + ": no offset could be tried");
        // Has to be stored before the picture is fitted below, or the final conversion would still
        // use the starting offset.
        job.fit.offset = best->offset;
        if (!job.batchItem) message(bestOffsetText(*best));
    }
    const FittedPictures pics = fitPicture(*picture, job.fit, mode.geometry);
    // Fills ws.work, the source for convertScreen, so it follows the fitting and comes before the
    // clock starts.
    buildWorkPicture(ws.work, pics, job.fit.offset, mode.geometry, settings.greyMask(), settings.rgbWeighted);
    // The clock covers convertScreen alone, without decoding, fitting or the offset search. This
    // finer figure goes into the report; the whole milliseconds in `ms` serve the plain message.
    const auto start = std::chrono::steady_clock::now();
    // Checked again: a palette file may have changed the palette choice.
    const int ms = convertScreen(ws, normaliseSettings(settings), job.mode);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    // Tested after convertScreen, because the reason is taken from ws.report.
    if (!mode.chain) return failed(reporter, ws.report);

    ItemResult result;
    // The quality is measured only when a report is wanted. It compares the fitted source, made
    // grey where the mode shows grey, with the rendered result inside the measured rectangle.
    if (job.report) {
        const QualityFigure figure =
            measureQuality(measuredPicture(pics.fittedView, settings, shownInGrey(mode, settings)), ws.resultView,
                           measuredRect(pics.covered, settings.area));
        result.figures = ConversionFigures{job.mode, elapsed.count(), figure};
    }
    // A single picture prints one of three things: the report line for --report, the time and log
    // without it, or nothing here for JSON, whose record convertSingle writes at the end.
    if (!job.batchItem) {
        if (job.report == ReportStyle::Line) message(conversionReportLine(*result.figures));
        if (!job.report) message(conversionTimeText(ms) + "\n" + ws.report);
    }
    // The two extra pictures come before the screen: when either cannot be written, the function
    // returns and the screen is not saved.
    if (!job.fittedPath.empty() && !writePng(job.fittedPath, pics.fittedView, job.replace))
        return {ItemStatus::Failed, "--fitted " + job.fittedPath + " not written", {}, {}};
    if (!job.previewPath.empty() && !writePng(job.previewPath, ws.resultView, job.replace))
        return {ItemStatus::Failed, "--preview " + job.previewPath + " not written", {}, {}};
    // Without -o the conversion still runs and counts as done; only its messages, report and extra
    // pictures come out of it.
    if (!job.output.empty() && !saveOutput(ws, job, mode.screenKind, reporter)) {
        // The error stays empty because the reporter has it already; convertItem fetches it from
        // there. The figures are dropped so that a failed record does not carry a quality figure.
        result.status = ItemStatus::Failed;
        result.figures.reset();
    }
    result.output = job.written;
    return result;
}

// The command line's checks of a single picture's output, before anything is read.
std::optional<int> singleOutputProblem(const Job& job) {
    // Returns the exit code of a refused command line, whose text usageError has printed by then,
    // or nothing when the conversion may start.
    if (job.output == "-") {
        if (!job.format && !job.compressed) return usageError("-o - needs --format: standard output has no extension");
        if (job.report == ReportStyle::Json)
            return usageError("-o - and --report json both want standard output: give -o a file");
    }
    // Asks outputGiven and not whether the name is empty, so that -o '' is checked as a name
    // instead of passing for no output.
    if (job.outputGiven && job.output != "-")
        if (auto problem = outputNameProblem(job.output)) return usageError(*problem);
    return std::nullopt;
}

// One picture named on the command line: its messages as they come, its record on stdout.
int convertSingle(Job& job) {
    // The names of standard output are -o -, not a folder /dev with a file "stdout.scr" in it.
    for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"})
        if (job.output == name) job.output = "-";
    // Must follow the renaming above, so that /dev/stdout meets the same checks as '-'.
    if (auto problem = singleOutputProblem(job)) return *problem;
    // An existing output refused is nothing done here; a batch counts it as done (skipped).
    ItemResult result = convertPicture(job, consoleReporter(job.replace));
    // Written for a failed conversion too, so a reader of the JSON gets one record either way.
    if (job.report == ReportStyle::Json) dataLine(jsonRecord(job.input, result));
    // With one input there is no partial success: the code is kExitDone or kExitNoneDone, never
    // kExitSomeFailed.
    return result.status == ItemStatus::Failed ? kExitNoneDone : kExitDone;
}

}  // namespace

// Reads the command line, refuses combinations that cannot work, then hands over to convertSingle
// or runBatch. The checks come before gatherInputs, so a wrong command line is refused before any
// folder or list is read.
int runConvert(int argc, char** argv) {
    Args args(argc, argv, 2);
    Job job;
    std::vector<std::string>& paths = job.inputs.paths;
    // A value here means the run ends at once with that exit code.
    if (auto stop = readArguments(args, "convert", "INPUT picture", paths, kIntro, optionsOf(job), false)) return *stop;
    if (paths.empty() && !job.inputs.filesFrom) return usageError("no INPUT picture (see vextor-cli convert --help)");
    // Waits until all options are read, since the settings depend on the mode and --mode may come
    // last on the line.
    job.conversion.settings = settingsForMode(job.conversion, job.mode);
    processMemoryBudget().setTotal(job.decode.memoryBudget);  // shared by every job of a batch
    // Standard input can be read only once, so the list may not share it with a picture or the
    // palette file named '-'.
    const bool readsStdin = std::count(paths.begin(), paths.end(), std::string(kStandardInputName)) > 0 ||
                            job.paletteFile == kStandardInputName;
    if (readsStdin && job.inputs.filesFrom == std::string(kStandardInputName))
        return usageError("--files-from - and an input '-' both want standard input");
    // isBatch must be true whenever paths is empty, as with --files-from alone, because paths[0]
    // is read without a test.
    if (!isBatch(job.inputs)) {
        job.input = paths[0];
        return convertSingle(job);
    }
    if (job.output.empty()) return usageError("many pictures need -o DIR, the folder for their screens");
    if (job.output == "-") return usageError("many pictures cannot go to standard output: give -o DIR");
    if (std::count(paths.begin(), paths.end(), std::string(kStandardInputName)) > 0)
        return usageError("standard input holds one picture: '-' cannot be one of many inputs");
    // Every picture of the batch would write to the same file.
    if (!job.previewPath.empty() || !job.fittedPath.empty())
        return usageError("--preview and --fitted name one file: give them with one picture only");
    InputList list = gatherInputs(job.inputs);
    if (!list.error.empty()) return fail(list.error);
    // The inputs are moved out of the list, which must not be used after this.
    BatchRequest request{std::move(list.inputs), job.output, job.jobs, job.replace, job.report == ReportStyle::Json};
    // The workers share `job` by reference and only copy from it; it stays alive because runBatch
    // joins them before returning. The copy also keeps the tape name apart: settleSaveOptions
    // fills an empty one from the picture's own name, and in a shared job the first name would
    // stick for all.
    return runBatch(request, [&job](const std::string& input, const std::string& outputBase, const Reporter& reporter) {
        Job one = job;
        one.input = input, one.output = outputBase, one.batchItem = true;
        return convertPicture(one, reporter);
    });
}

}  // namespace vextor::cli
