// vextor-cli export: the screen editor's "Store window as file" on a screen file, with every
// choice of its export panel as an option.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/names.h"
#include "cli/options.h"
#include "cli/output.h"
#include "editor/block_export.h"
#include "viewer/screen_file.h"

namespace vextor::cli {

namespace {

constexpr std::string_view kIntro =
    "Usage: vextor-cli export SCREENFILE --window X1,Y1,X2,Y2 -o OUT [options]\n"
    "\n"
    "Writes the part of a screen inside the window (inclusive pixel corners) as graphic data,\n"
    "as the editor's \"Store window as file\" does: raw code, a CODE file \"GFX\" at 32768 on tape,\n"
    "assembler source, or a C header whose array is named after OUT. --grid cuts the window\n"
    "into a sheet of tiles.\n";

// These words double as file extensions, since formatFor looks OUT's extension up here before it
// tries the extensions of kBlockFormats. A new format needs a word that is not the usual extension
// of another one.
constexpr Named<BlockFormat> kFormatNames[] = {
    {"cde", BlockFormat::Cde}, {"tap", BlockFormat::Tap}, {"tzx", BlockFormat::Tzx}, {"asm", BlockFormat::Asm},
    {"c", BlockFormat::C}};
constexpr Named<AsmDialect> kDialectNames[] = {
    {"generic", AsmDialect::Generic}, {"tasm", AsmDialect::Tasm}, {"ez80", AsmDialect::Ez80},
    {"tniasm", AsmDialect::TniAsm}};
constexpr Named<SizeHeader> kSizeHeaderNames[] = {
    {"none", SizeHeader::None}, {"pixels", SizeHeader::Pixels}, {"sam", SizeHeader::SamPut},
    {"chars-pixels", SizeHeader::CharsPixels}, {"chars", SizeHeader::CharsChars}};
constexpr Named<Organisation> kOrganisationNames[] = {
    {"after-data", Organisation::AttrAfterData}, {"after-line", Organisation::AttrAfterLine}};

// What the options said, before the screen file is known. The optional fields tell "not given"
// from a chosen value, because --window is required and the defaults of the other two depend on
// OUT or on the kind of screen. The format and size header inside `settings` are not read;
// runExport takes the other choices from it one by one.
struct ExportJob {
    std::string input, output;
    std::optional<EditorWindow> window;
    std::optional<BlockFormat> format;
    std::optional<SizeHeader> sizeHeader;
    BlockExportSettings settings;
    bool replace = false;
};

// Each word with the panel's caption of what it stands for, e.g. tasm ("TASM").
template <class Table, class Label>
std::vector<std::string> captioned(const Table& table, Label label) {
    std::vector<std::string> out;
    // `label` is called with the entry's value, so one loop serves tables of different enum types,
    // and the help lists the words in table order.
    for (const auto& entry : table)
        out.push_back(unbroken(std::string(entry.name) + " (\"" + label(entry.value) + "\")"));
    return out;
}

// The captions come from the entries of the export formats themselves, so a label changed there
// shows up in the help without an edit here.
std::string formatCaption(BlockFormat f) { return blockFormatEntry(f).label; }
std::string dialectCaption(AsmDialect d) { return asmDialectEntry(d).label; }
std::string sizeHeaderCaption(SizeHeader h) { return sizeHeaderEntry(h).label; }
std::string organisationCaption(Organisation o) { return organisationEntry(o).label; }

// The corners are inclusive, so the last valid coordinate is the size less one: a width of 256
// would end at 255.
constexpr int kLastX = kScreenWidth - 1, kLastY = kScreenHeight - 1;
std::string windowRange() {
    return "0 <= X1 <= X2 <= " + std::to_string(kLastX) + " and 0 <= Y1 <= Y2 <= " + std::to_string(kLastY);
}

bool applyWindow(ExportJob& job, OptionValues& in) {
    std::vector<int> v;
    if (!in.intList(4, v)) return false;
    const EditorWindow w{v[0], v[1], v[2], v[3]};
    // The chain 0 <= X1 <= X2 <= last bounds both corners without testing each against both ends.
    // 8,8,8,8 passes as a window of one pixel, 10,0,9,7 fails because X1 is past X2. The comma in
    // the return sets the error first and then yields false.
    if (w.x1 < 0 || w.x1 > w.x2 || w.x2 > kLastX || w.y1 < 0 || w.y1 > w.y2 || w.y2 > kLastY)
        return in.error = "--window " + std::to_string(w.x1) + "," + std::to_string(w.y1) + "," +
                          std::to_string(w.x2) + "," + std::to_string(w.y2) + " is not a window of the screen: " +
                          "it needs " + windowRange(),
               false;
    // Stored only after the check, so a set window has ordered corners that lie on the screen.
    job.window = w;
    return true;
}

bool applyFormat(ExportJob& job, OptionValues& in) {
    // Read into a plain local because the job's field is optional; on a bad word the field stays
    // unset.
    BlockFormat f{};
    if (!in.choice(kFormatNames, f)) return false;
    job.format = f;
    return true;
}

// "WxH", two positive numbers.
bool applyGrid(ExportJob& job, OptionValues& in) {
    auto v = in.value();
    if (!v) return false;
    // For "16x8" this is 2, so the width is read from "16" and the height from "8".
    const size_t x = v->find_first_of("xX");
    // Without the test for a missing x, "16" would pass as 16x16: substr(0, npos) is the whole
    // text, and npos + 1 wraps to 0, which makes the height the whole text too.
    const auto w = x == std::string::npos ? std::nullopt : parseInt(v->substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : parseInt(v->substr(x + 1));
    // The sign needs its own test because 0 and -8 are also multiples of 8. The height has no such
    // rule, so 16x5 passes. Whether the tiles suit the window is left to gridProblem, as --window
    // may come later on the command line.
    if (!w || !h || *w <= 0 || *h <= 0 || *w % 8 != 0)
        return in.error = "--grid expects WxH in pixels, W a multiple of 8 (e.g. 16x16), not '" + *v + "'", false;
    job.settings.tileWidth = *w;
    job.settings.tileHeight = *h;
    return true;
}

bool applySizeHeader(ExportJob& job, OptionValues& in) {
    SizeHeader h{};
    if (!in.choice(kSizeHeaderNames, h)) return false;
    // Kept apart from `settings` so that runExport can tell an explicit choice from the default of
    // the screen's kind.
    job.sizeHeader = h;
    return true;
}

// Each row holds the spelling, the value's name, the help and the handler that writes into the
// job. Where the value's name is empty, the handler ignores its OptionValues.
constexpr Option<ExportJob> kOutputOptions[] = {
    {"-o, --output", "OUT",
     "the file to write; the folder part is used as given, and an OUT without extension gets the "
     "format's (.CDE, .TAP, .TZX, .ASM or .h) as the editor's save requester adds it",
     [](ExportJob& job, OptionValues& in) { return in.text(job.output); }},
    {"--yes", "", "replace an existing file",
     [](ExportJob& job, OptionValues&) { return setFlag(job.replace, true); }},
};

// Help that quotes words or limits is built by a function from the same tables and constants the
// handlers check against, so the two cannot disagree.
constexpr Option<ExportJob> kBlockOptions[] = {
    {"--window", "X1,Y1,X2,Y2",
     [] {
         return "the window's corners, inclusive: " + unbroken("0 <= X1 <= X2 <= " + std::to_string(kLastX)) +
                " and " + unbroken("0 <= Y1 <= Y2 <= " + std::to_string(kLastY));
     },
     applyWindow},
    {"--format", "F",
     [] {
         return orList(captioned(kFormatNames, formatCaption)) +
                "; default: OUT's extension when it names one, else cde";
     },
     applyFormat},
    {"--dialect", "D", [] { return orList(captioned(kDialectNames, dialectCaption)) + " for asm; default generic"; },
     [](ExportJob& job, OptionValues& in) { return in.choice(kDialectNames, job.settings.dialect); }},
    {"--size-header", "H",
     [] {
         return orList(captioned(kSizeHeaderNames, sizeHeaderCaption)) +
                "; default sam for SAM screens (which alone take it), chars otherwise";
     },
     applySizeHeader},
    {"--organisation", "O",
     [] { return orList(captioned(kOrganisationNames, organisationCaption)) + "; default after-data; ZX screens"; },
     [](ExportJob& job, OptionValues& in) { return in.choice(kOrganisationNames, job.settings.organisation); }},
    {"--no-attributes", "", "leave out the attribute bytes (\"Include attribute\" off); ZX screens",
     [](ExportJob& job, OptionValues&) { return setFlag(job.settings.attributes, false); }},
    {"--grid", "WxH",
     "cut the window into tiles of W x H pixels (W a multiple of 8), row by row, each written as a "
     "one-tile export; asm and c get one labelled array per tile (NAME_0, NAME_1 ...)",
     applyGrid},
    {"--mask", "", "write each tile's mask (set where its pixel is set) after the size header, before its data",
     [](ExportJob& job, OptionValues&) { return setFlag(job.settings.mask, true); }},
};

OptionSet optionsOf(ExportJob& job) {
    // The handlers write into the caller's job, so the job read after parsing must be the one
    // passed in here.
    OptionSet options(30);
    options.add("Output:", kOutputOptions, job);
    options.add("Block (the export panel):", kBlockOptions, job);
    return options;
}

// The panel's container for OUT: --format, else OUT's extension, else the first choice.
BlockFormat formatFor(const ExportJob& job) {
    // With --format absent, tiles.asm is settled by the word table. tiles.h is not a word there,
    // so it is matched as ".h" against the formats' own extensions.
    if (job.format) return *job.format;
    const std::string ext = extensionOf(job.output);
    if (const auto* named = findNamed(kFormatNames, ext)) return *named;
    for (const BlockFormatEntry& f : kBlockFormats)
        if ("." + ext == f.extension) return f.format;
    // An unknown or absent extension ends here, so the order of kBlockFormats matters: the help
    // promises cde.
    return kBlockFormats[0].format;
}

}  // namespace

std::vector<ListedOption> exportOptions() {
    // Listing needs a job for the handlers to refer to, but parses nothing into it.
    ExportJob job;
    return optionsOf(job).listing();
}

int runExport(int argc, char** argv) {
    // Arguments are checked before the screen file is read, and the file's kind before it is
    // decoded, so a refusal comes as early as the facts for it are known.
    Args args(argc, argv, 2);
    ExportJob job;
    // A returned value is the exit code to stop with; without one, parsing went through and the
    // job is filled.
    if (auto stop = readArguments(args, "export", "SCREENFILE", job.input, kIntro, optionsOf(job))) return *stop;
    if (!job.window) return usageError("no window: give --window X1,Y1,X2,Y2 (see vextor-cli export --help)");
    if (job.output.empty()) return usageError("no output: give -o OUT (see vextor-cli export --help)");

    if (auto problem = outputNameProblem(job.output)) return usageError(*problem);

    const ScreenFileRead read = readScreenFileWithReason(job.input);
    const auto& file = read.file;
    if (!file) return fail(read.error);
    // The dereference relies on the kind of a file that was read being in the table of screen
    // kinds.
    const ScreenKind& kind = *findScreenKind(file->kind());
    if (!exportsBlocks(kind)) return fail(std::string(kind.description) + " screens have no block export");

    // The kind's defaults come first and the job's choices are laid over them field by field.
    // Assigning job.settings whole would wipe out the default size header of the kind.
    BlockExportSettings settings = blockExportDefaults(kind);
    settings.format = formatFor(job);
    settings.dialect = job.settings.dialect;
    settings.organisation = job.settings.organisation;
    settings.attributes = job.settings.attributes;
    settings.tileWidth = job.settings.tileWidth;
    settings.tileHeight = job.settings.tileHeight;
    settings.mask = job.settings.mask;
    if (auto problem = gridProblem(*job.window, settings)) return usageError(*problem);
    if (job.sizeHeader) settings.sizeHeader = *job.sizeHeader;
    // Tested on the merged value, after both the kind's default and --size-header have had their
    // say.
    if (settings.sizeHeader == SizeHeader::SamPut && !kind.editor.sam)
        return fail("--size-header sam is for SAM screens only");

    Screen s;
    decodeScreenFile(*file, optionsOnLoading(*file, {}), s);
    const std::filesystem::path out(job.output);
    std::string name = out.filename().string();
    // An extension that was typed is kept even when it differs from the format: tiles.asm with
    // --format c writes C source into tiles.asm. Only a bare name such as "tiles" is completed.
    if (extensionOf(job.output).empty()) {
        const auto withExtension = blockFileName(name, settings.format);
        if (!withExtension) return fail("OUT names no file: '" + job.output + "'");
        name = *withExtension;
    }
    // A bare "tiles.asm" has an empty parent path; making it absolute first turns that into the
    // current folder.
    const SaveResult r = exportBlock(s, kind, *job.window, settings, std::filesystem::absolute(out).parent_path(),
                                     name, consoleReporter(job.replace), localDateTime());
    if (r.saved) message(r.message + ": " + r.path.string());
    return r.saved ? kExitDone : kExitNoneDone;
}

}  // namespace vextor::cli
