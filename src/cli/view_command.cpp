// vextor-cli info / view: recognise a screen file, decode it with the viewer's options, and
// render it or save it again the way the viewer's buttons do.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/input_file.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/names.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/settings_options.h"
#include "picture/decode.h"
#include "formats/compression.h"
#include "formats/picture_writers.h"
#include "formats/save_flow.h"
#include "viewer/screen_file.h"
#include "viewer/tape_screens.h"
#include "zx/render.h"

namespace vextor::cli {

namespace {

const char* const kInfoHelp =
    "Usage: vextor-cli info FILE\n"
    "\n"
    "Recognises a screen file by its extension and exact size and prints its screen kind and\n"
    "description, or 'Not a known ZX image' (exit 3). FILE '-' reads standard input, recognised\n"
    "by its size alone. For a tape image (.tap, .tzx) prints one line per data block: name,\n"
    "address, length and the screen it holds; bad blocks are named on stderr (exit 1), skipped\n"
    "TZX blocks noted there.\n";

constexpr std::string_view kViewIntro =
    "Usage: vextor-cli view FILE -o OUT [options]\n"
    "\n"
    "Decodes a screen file and writes it again: OUT.png, .bmp or .jpg is the rendered screen;\n"
    "any other OUT is a re-save like the viewer's buttons (raw, tape, standard SCR, compressed).\n"
    "FILE may be a tape image (.tap, .tzx): --block N picks its screen.\n";

// Everything the command line of view can say, filled by the option functions below. The defaults
// apply when an option is missing, and several of them are repeated in the help texts, so the two
// have to change together.
struct ViewJob {
    std::string input, output;
    DecodeOptions decode;
    // Left empty when --attribute-order is not given, so that the order chosen while loading the
    // file stays in force.
    std::optional<AttributeOrder> order;
    bool grey = false, size = false, replace = false;
    bool outputGiven = false;  // -o '' is a refused name, not a missing option
    int box = 0;               // --size N: fit the PNG into an N x N box
    TapeChoice onTape;         // --block N, --kind K
    std::string format;  // as named by --format
    RawOptions raw;
    std::string tapeName;
    int jpegQuality = 10, method = 0, storage = 0, address = 16384, remLine = 1000;
};

// The third field is a note for the help text; the first is the word the user types.
constexpr Named<AttributeOrder> kAttributeOrderNames[] = {{"timex", AttributeOrder::ZxLines, "ZX line order"},
                                                          {"progressive", AttributeOrder::Cells, "cell order"}};
constexpr Named<BitmapBackground> kBackgroundNames[] = {
    {"vertical", BitmapBackground::Vertical}, {"horizontal", BitmapBackground::Horizontal},
    {"checkboard", BitmapBackground::Checkboard}};

// "Conv. to SCR" is a format of its own here, beside the converter's.
constexpr std::string_view kConvToScrName = "scr";

// The converter's formats, "Conv. to SCR" and the compressed screens; `noted` adds what they are.
std::vector<std::string> formatNames(bool noted) {
    // The order here is the order in which the help and the error message list the words. The
    // noted form is for reading only, since its additions are not part of the words accepted.
    std::vector<std::string> names = namesOf(kSaveFormatNames);
    names.push_back(std::string(kConvToScrName) + (noted ? " (\"Conv. to SCR\")" : ""));
    for (std::string& name : noted ? notedNamesOf(kCompressedTargetNames) : namesOf(kCompressedTargetNames))
        names.push_back(std::move(name));
    return names;
}

// Accepts a word from three families: the converter's formats, "scr", and the compressed targets.
// A format taken from OUT's extension does not pass through here, so save has to cope with words
// that belong to none of them.
bool applyFormat(ViewJob& job, OptionValues& in) {
    in.offer(formatNames(false));
    auto v = in.value();
    if (!v) return false;
    if (*v != kConvToScrName && !saveFormatNamed(*v) && !compressedTargetNamed(*v))
        return in.error = "--format expects " + orList(formatNames(false)), false;
    job.format = *v;
    return true;
}

// Thumbnails can be asked for up to this size; bigger boxes only cost memory.
constexpr int kLargestBox = 4096;

// "--size" alone is the viewer's doubled view; "--size N" fits the picture into a box.
bool applySize(ViewJob& job, OptionValues& in) {
    // The flag is set before looking for N, because the option has a meaning without it.
    job.size = true;
    // N is optional, so the next argument is peeked at and taken only if it is a number. "--size
    // 128" sets box to 128, while "--size --grey" leaves box at 0 and --grey to be read as an
    // option.
    if (in.args.done() || !parseInt(in.args.peek())) return true;
    return in.intValue(1, kLargestBox, job.box);
}

bool applyAttributeOrder(ViewJob& job, OptionValues& in) {
    // choice fills a plain enum, while job.order is an optional that must stay empty unless a
    // valid word was given.
    AttributeOrder order{};
    if (!in.choice(kAttributeOrderNames, order)) return false;
    job.order = order;
    return true;
}

// The -o row sets outputGiven before reading the name, so that an empty name can still be told
// from a missing option.
constexpr Option<ViewJob> kOutputOptions[] = {
    {"-o, --output", "OUT", "the file to write; the folder part is used as given",
     [](ViewJob& job, OptionValues& in) { return setFlag(job.outputGiven, true) && in.text(job.output); }},
    {"--format", "F",
     [] {
         return orList(formatNames(true)) +
                "; default: from OUT's extension, no extension means raw with the kind's own extension";
     },
     applyFormat},
    {"--yes", "", "replace an existing file", [](ViewJob& job, OptionValues&) { return setFlag(job.replace, true); }},
};

// Most rows write into job.decode, which runView hands on as the starting point for decoding.
// Where a default is shown from DecodeOptions{}, the help follows the struct and needs no change
// of its own.
constexpr Option<ViewJob> kDecodingOptions[] = {
    {"--block", "N", "the Nth screen of a tape, counted among its screens (as info lists them; default 1)",
     [](ViewJob& job, OptionValues& in) { return in.intValue(1, 65535, job.onTape.number); }},
    {"--kind", "K", "read the tape's screen as kind K where its blocks fit more than one kind (info names them)",
     [](ViewJob& job, OptionValues& in) { return in.intValue(0, 99, job.onTape.kind); }},
    {"--grey", "", "draw the screen in grey (\"Grey scale\")",
     [](ViewJob& job, OptionValues&) { return setFlag(job.grey, true); }},
    {"--size", "[N]",
     "draw the PNG at double size (\"Size\"); with N, scaled to fit an N x N box, pixels kept sharp "
     "(for thumbnails)",
     applySize},
    {"--negative-attr", "", "ink = 7 - ink, paper = 7 - paper",
     [](ViewJob& job, OptionValues&) { return setFlag(job.decode.negativeAttr, true); }},
    {"--invert-attr", "", "exchange ink and paper",
     [](ViewJob& job, OptionValues&) { return setFlag(job.decode.invertAttr, true); }},
    {"--decode-chunks", "LIST", [] { return "chunk decoding: any of " + chunkNames(","); },
     [](ViewJob& job, OptionValues& in) { return readChunkList(in, job.decode.chunks); }},
    {"--attribute-order", "O",
     [] {
         return orList(notedNamesOf(kAttributeOrderNames)) +
                " for multicolour\nfiles (default: what the file's extension stands for)";
     },
     applyAttributeOrder},
    {"--glory", "", "the multicolour bitmap is Multitech Glory",
     [](ViewJob& job, OptionValues&) { return setFlag(job.decode.glory, true); }},
    {"--background", "B",
     [] {
         return orList(namesMarkingDefault(kBackgroundNames, DecodeOptions{}.background)) + " for .atr files";
     },
     [](ViewJob& job, OptionValues& in) { return in.choice(kBackgroundNames, job.decode.background); }},
};

// The compression method and the attribute storage are kept as indexes into their label lists, so
// the order of those lists gives the numbers their meaning.
constexpr Option<ViewJob> kResaveOptions[] = {
    {"--encoding", "E",
     [] {
         return orList(namesOf(kEncodingNames)) + " for multicolour kinds (default " +
                std::string(nameOf(kEncodingNames, RawOptions{}.encoding)) + ")";
     },
     [](ViewJob& job, OptionValues& in) { return in.choice(kEncodingNames, job.raw.encoding); }},
    {"--chunk-options", "LIST", "chunk encoding, as --decode-chunks",
     [](ViewJob& job, OptionValues& in) { return readChunkList(in, job.raw.chunks); }},
    {"--tape-name", "NAME", "name of the tape blocks (default: FILE's base name, 9 characters)",
     [](ViewJob& job, OptionValues& in) { return in.text(job.tapeName); }},
    {"--jpeg-quality", "Q", "0..10 (default 10)",
     [](ViewJob& job, OptionValues& in) { return in.intValue(0, 10, job.jpegQuality); }},
    {"--compression-method", "M",
     [] { return labelList(kCompressionMethodLabels) + "; default 0, standard screens only"; },
     [](ViewJob& job, OptionValues& in) {
         return in.listIndex(kCompressionMethodLabels, job.method);
     }},
    {"--attribute-storage", "S", [] { return numberedList(kAttributeStorageLabels) + "; default 0"; },
     [](ViewJob& job, OptionValues& in) {
         return in.listIndex(kAttributeStorageLabels, job.storage);
     }},
    {"--address", "A", [] { return "\"Decompr. Adr:\" 0.." + std::to_string(kMaxDecompressAddress) + " (default 16384)"; },
     [](ViewJob& job, OptionValues& in) { return in.intValue(0, kMaxDecompressAddress, job.address); }},
    {"--rem-line", "N", "\"REM Line:\" (default 1000)",
     [](ViewJob& job, OptionValues& in) { return in.intValue(0, 9999, job.remLine); }},
};

// The option functions write straight into the job passed here, so it has to outlive the parsing
// done with the returned set. The headings group the rows in the help.
OptionSet optionsOf(ViewJob& job) {
    OptionSet options(27);
    options.add("Output:", kOutputOptions, job);
    options.add("Decoding (page \"Viewing/decoding\"):", kDecodingOptions, job);
    options.add("Re-saving (pages \"Saving\" and \"Encoding\"):", kResaveOptions, job);
    return options;
}

// Reads FILE; prints why not: it cannot be read (and the system's reason), or it is not a
// screen file.
std::optional<ScreenFile> readInput(const std::string& input, TapeChoice onTape = {}) {
    // Standard input has no extension, so the size alone decides the kind, and the tape choice is
    // not used on this path.
    if (input == kStandardInputName) {
        // No screen file is near this size.
        constexpr int64_t kLargestScreenFile = int64_t(1) << 20;
        // The limit of 1 MiB bounds how much is read before the size is looked at.
        const InputRead read = readInputFile(input, kLargestScreenFile);
        auto file = read.bytes ? recogniseScreenBytesBySize(*read.bytes) : std::nullopt;
        // Two failures meet here: bytes that were read but match no known size get the "not known"
        // text, while a failed read gives its own reason.
        if (!file) fail("standard input: " + (read.bytes ? std::string(kNotKnownImageText) : read.error));
        return file;
    }
    ScreenFileRead read = readScreenFileWithReason(input, onTape);
    if (!read.file) fail(read.error);
    // Warnings do not stop the read: they are printed with the file's name and the screen is still
    // returned.
    for (const std::string& w : read.warnings) errorLine(input + ": " + w);
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return.
    return std::move(read.file);
}

// The block list on stdout; notes and bad blocks on stderr. Some blocks bad: exit 1; no screen
// at all: exit 3.
int printTape(const std::string& input) {
    // The block list is printed before the exit code is worked out, so a tape without screens or
    // with bad blocks still shows what it holds.
    const TapeScreensRead read = readTapeScreens(input);
    if (!read.tape) return fail(read.error);
    for (const std::string& line : describeTapeBlocks(*read.tape)) dataLine(line);
    for (const std::string& note : read.tape->tape.notes) message(input + ": " + note);
    for (const std::string& problem : read.tape->tape.problems) errorLine(input + ": " + problem);
    // Having no screen is tested first and so wins over bad blocks when both are true.
    if (read.tape->screens.empty()) return fail(input + ": no screen on the tape");
    return read.tape->tape.problems.empty() ? kExitDone : kExitSomeFailed;
}

// A kind number that is not in the table allows nothing, so callers need no lookup check of their
// own.
bool allows(int kind, unsigned control) {
    const ScreenKind* k = findScreenKind(kind);
    return k && k->has(ViewerControl(control));
}

// The screen as the doubled view shows it (4:3, whatever the preview's width), scaled to fit a
// box x box square, nearest neighbour. Read straight from the preview: thumbnails are made
// one process per file, and the doubled picture would only be built to be thrown away.
RgbImage fitIntoBox(const Screen& s, int previewWidth, int box) {
    // A box of 1 would give a height of 3 / 4 = 0, so the height is kept at 1 or more. A box of
    // 128 gives 128 x 96.
    const int width = box, height = std::max(1, box * 3 / 4);
    RgbImage out(width, height);
    for (int y = 0; y < height; ++y) {
        const int sourceY = (2 * y + 1) * kScreenHeight / (2 * height);
        for (int x = 0; x < width; ++x) out.set(x, y, s.previewAt((2 * x + 1) * previewWidth / (2 * width), sourceY));
    }
    return out;
}

// What "Save as BMP / JPG / PNG", "Save as TAP / TZX" and "Save as RAW" write for `format`
// (png, bmp, jpg, tap, tzx or raw).
ScreenSave viewerSave(int kind, const std::string& format, const ViewJob& job) {
    // Shared by the file and standard output paths, so both write a format with the same settings.
    ScreenSave save;
    save.kind = kind;
    // Pictures need only the format and the JPEG quality, so the raw and tape fields keep their
    // defaults. The dereference relies on kSaveFormatNames holding these three words.
    if (format == "png" || format == "bmp" || format == "jpg") {
        save.format = *saveFormatNamed(format);
        save.jpegQuality = job.jpegQuality;
        return save;
    }
    save.raw = job.raw;
    save.tapeName = job.tapeName;
    const bool tape = format == "tap" || format == "tzx";
    // Whatever is not a tape word becomes a raw save here, including words that name no format at
    // all.
    save.format = tape ? *saveFormatNamed(format) : SaveFormat::Raw;
    // A B/W screen goes on tape as a full 6912-byte screen, and stays 6144 bytes as a raw file.
    save.raw.bwSize = tape ? BwSize::Full6912 : BwSize::Bitmap6144;
    // Raw saves report in the status line only; the CLI puts the failure on stderr itself.
    save.showErrorBox = tape;
    return save;
}

// -o -: the bytes the file would hold, on standard output.
int writeToStdout(Screen& s, int kind, const std::string& format, const ViewJob& job) {
    // Returns the exit code. Each branch below only builds the bytes, and one shared end reports
    // failure or writes them. The caller has already filled in job.tapeName.
    if (format.empty()) return usageError("-o - needs --format: standard output has no extension");
    // Stays empty if the encoder or builder fails, which is how the check after the branches
    // notices it.
    std::optional<std::vector<uint8_t>> bytes;
    if (format == "png" && job.size) {
        const int width = findScreenKind(kind)->previewWidth();
        // box is 0 unless --size came with a number, so 0 selects the doubled view. The flag
        // passed to zoomPreview says whether the preview has the normal screen width.
        bytes = encodePng(job.box ? fitIntoBox(s, width, job.box) : zoomPreview(s, width == kScreenWidth));
    } else if (auto target = compressedTargetNamed(format)) {
        if (!allows(kind, kCompression)) return fail("only standard screens can be saved compressed");
        // The numbers are held to 0..4 and 0..2 before use, so the cast to AttributeStorage gets
        // an index within its list.
        const CompressedScreen c = compressScreen(s, std::clamp(job.method, 0, 4),
                                                  static_cast<AttributeStorage>(std::clamp(job.storage, 0, 2)), job.address);
        bytes = buildCompressedFile(c, *target, job.tapeName, job.remLine);
    } else if (format == kConvToScrName) {
        // Conversion to a standard screen goes through saveStandardScr, which takes a folder and a
        // name, so it is refused for standard output.
        return usageError("--format " + std::string(kConvToScrName) + " writes a file: give -o a name");
    } else {
        bytes = buildScreenFile(s, viewerSave(kind, format, job));
    }
    if (!bytes) return fail(std::string(kCannotOpenText) + " (standard output)");
    return writeData(*bytes) ? kExitDone : fail("cannot write to standard output");
}

// Chooses the way to write by format, and the order of the tests matters: standard output comes
// before everything that needs a folder, the sized PNG before the ordinary pictures, and the raw
// save takes what is left.
int save(Screen& s, const ScreenFile& file, ViewJob& job) {
    const std::filesystem::path out(job.output);
    // The path is made absolute first because a bare name such as "a.png" has an empty parent
    // path; this way dir is a real folder.
    const std::filesystem::path dir = std::filesystem::absolute(out).parent_path();
    const std::string name = out.filename().string();
    const std::string ext = extensionOf(job.output);
    const Reporter reporter = consoleReporter(job.replace);
    const int kind = file.kind();
    std::string format = job.format;
    // --format wins over OUT's extension. "jpeg" is turned into "jpg" because the tests below know
    // only the short form.
    if (format.empty()) format = ext == "jpeg" ? "jpg" : ext;
    // The default name is set before any branch, as the tape and compressed saves, standard output
    // included, read it from the job. It is cut to 9 characters: "screenshot01" becomes
    // "screensho".
    if (job.tapeName.empty()) job.tapeName = baseNameOf(job.input).substr(0, 9);

    // Only --size with a number is refused for other formats. Plain --size leaves box at 0 and has
    // no effect on them, since job.size is looked at only together with "png".
    if (job.box && format != "png") return usageError("--size N writes PNG pictures only");
    if (job.output == "-") return writeToStdout(s, kind, format, job);
    if (format == "png" && job.size) {
        // The doubled view, as the viewer draws it with "Size".
        const int width = findScreenKind(kind)->previewWidth();
        const RgbImage image = job.box ? fitIntoBox(s, width, job.box) : zoomPreview(s, width == kScreenWidth);
        // This path writes the image itself and does not go through saveScreen, so replacing an
        // existing file is decided by the flag passed here and not by the reporter.
        return writePng(job.output, image, job.replace, job.box ? PngUse::Thumbnail : PngUse::Kept) ? kExitDone : kExitNoneDone;
    }
    if (format == "png" || format == "bmp" || format == "jpg" || format == "tap" || format == "tzx")
        return saveScreen(s, dir, name, viewerSave(kind, format, job), reporter).saved ? kExitDone : kExitNoneDone;
    // A kind whose own raw extension is already "scr" needs no conversion and skips this branch.
    // The kind's extension depends on the raw options, so they are passed along.
    if (format == kConvToScrName && kindExtension(kind, job.raw) != "scr") {
        if (!allows(kind, kConvToScr)) return fail("Conv. to SCR is not available for this screen kind");
        const SaveResult r = saveStandardScr(s, dir, name, reporter);
        if (r.saved) message(r.message);
        return r.saved ? kExitDone : kExitNoneDone;
    }
    // The word may come from --format or from OUT's extension, so a compressed target can be
    // chosen by the file name alone.
    if (auto target = compressedTargetNamed(format)) {
        if (!allows(kind, kCompression)) return fail("only standard screens can be saved compressed");
        const SaveResult r = saveCompressedScreen(s, dir, name, job.tapeName, job.method, job.storage, job.address,
                                                  static_cast<int>(*target), job.remLine, reporter);
        if (!r.log.empty()) message(r.log);
        if (r.saved) message(r.message);
        return r.saved ? kExitDone : kExitNoneDone;
    }
    // "Save as RAW": no extension takes the kind's own.
    const ScreenSave save = viewerSave(kind, "raw", job);
    // Without an extension the name is handed over ending in a dot, so "pic" is passed as "pic."
    // for the kind's extension to follow. With one, the name is used as typed, even if the
    // extension is unknown.
    const SaveResult r = ext.empty() ? saveRawWithExtension(s, dir, name + ".", kind, save.raw, reporter)
                                     : saveScreen(s, dir, name, save, reporter);
    // viewerSave turned the error box off for raw saves, so the failure is reported here; the tape
    // saves above keep theirs on.
    if (!r.saved) reporter.reportError(r.message);
    return r.saved ? kExitDone : kExitNoneDone;
}

}  // namespace

std::vector<ListedOption> viewOptions() {
    // This job only gives optionsOf something to bind to; no command line is read into it.
    ViewJob job;
    return optionsOf(job).listing();
}

int runInfo(int argc, char** argv) {
    // Reading starts at index 2, after the program name and the command word.
    Args args(argc, argv, 2);
    std::string input;
    // A value in stop means the command ends here with that exit code; otherwise input has been
    // filled. The option set is empty, as info has no options of its own.
    if (auto stop = readArguments(args, "info", "FILE", input, kInfoHelp, OptionSet(24))) return *stop;
    // A tape can hold several screens, so it gets a block list instead of the single kind line
    // printed further down.
    if (isTapeExtension(extensionOf(input))) return printTape(input);
    const auto file = readInput(input);
    // readInput has already printed the reason, so only the exit code is left to give.
    if (!file) return kExitNoneDone;
    dataLine("kind " + std::to_string(file->kind()) + ": " + file->description() +
             (file->container.empty() ? "" : ", " + file->container));
    return kExitDone;
}

int runView(int argc, char** argv) {
    Args args(argc, argv, 2);
    ViewJob job;
    if (auto stop = readArguments(args, "view", "FILE", job.input, kViewIntro, optionsOf(job))) return *stop;
    // Only a missing -o is caught here. An empty name that was given goes on to outputNameProblem,
    // which judges the name itself.
    if (job.output.empty() && !job.outputGiven) return usageError("no output: give -o OUT (see vextor-cli view --help)");
    if (auto problem = outputNameProblem(job.output)) return usageError(*problem);
    // Kind 0 is a valid choice, so a kind counts as given from 0 up, while a block number counts
    // as given only when it is not 0. For other inputs the options are refused rather than
    // ignored.
    if ((job.onTape.number || job.onTape.kind >= 0) && !isTapeExtension(extensionOf(job.input)))
        return usageError("--block and --kind pick a screen of a tape (.tap, .tzx)");
    const auto file = readInput(job.input, job.onTape);
    if (!file) return kExitNoneDone;
    // The order typed by the user is applied after optionsOnLoading, which would otherwise have
    // the last word on the attribute order.
    DecodeOptions options = optionsOnLoading(*file, job.decode);
    if (job.order) options.attributeOrder = *job.order;
    Screen s;
    // Decoding fills s and must come before rendering. save then works from s, the file and the
    // job.
    decodeScreenFile(*file, options, s);
    RgbImage image;
    renderViewedScreen(s, *file, image, job.grey);
    message(file->description());
    // save may fill in the job's tape name, so the job is passed as a changeable reference and is
    // not used again afterwards.
    return save(s, *file, job);
}

}  // namespace vextor::cli
