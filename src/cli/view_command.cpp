// vextor-cli info / view: recognise a screen file, decode it with the viewer's options, and
// render it or save it again the way the viewer's buttons do.
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "formats/compression.h"
#include "formats/save_flow.h"
#include "viewer/screen_file.h"
#include "zx/render.h"

namespace vextor::cli {

namespace {

const char* const kInfoHelp =
    "Usage: vextor-cli info FILE\n"
    "\n"
    "Recognises a screen file by its extension and exact size and prints its screen kind and\n"
    "description, or 'Not a known ZX image' (exit 1).\n";

const char* const kViewHelp =
    "Usage: vextor-cli view FILE -o OUT [options]\n"
    "\n"
    "Decodes a screen file and writes it again: OUT.png, .bmp or .jpg is the rendered screen;\n"
    "any other OUT is a re-save like the viewer's buttons (raw, tape, standard SCR, compressed).\n"
    "\n"
    "Output:\n"
    "  -o, --output OUT         the file to write; the folder part is used as given\n"
    "  --format F               raw, tap, tzx, scr (\"Conv. to SCR\"), bmp, png, jpg, cde, cde-tap,\n"
    "                           cde-tzx, rem-tap or rem-tzx (default: from OUT's extension; no\n"
    "                           extension means raw with the kind's own extension)\n"
    "  --yes                    replace an existing file\n"
    "\n"
    "Decoding (page \"Viewing/decoding\"):\n"
    "  --grey                   draw the screen in grey (\"Grey scale\")\n"
    "  --size                   draw the PNG at double size (\"Size\")\n"
    "  --negative-attr          ink = 7 - ink, paper = 7 - paper\n"
    "  --invert-attr            exchange ink and paper\n"
    "  --decode-chunks LIST     chunk decoding: any of hl,reversed-bits,reverse-x,reverse-y,inverted\n"
    "  --attribute-order O      timex (ZX line order) or progressive (cell order) for multicolour\n"
    "                           files (default: what the file's extension stands for)\n"
    "  --glory                  the multicolour bitmap is Multitech Glory\n"
    "  --background B           vertical, horizontal or checkboard (default) for .atr files\n"
    "\n"
    "Re-saving (pages \"Saving\" and \"Encoding\"):\n"
    "  --encoding E             mlt, timex, glory or sm2 for multicolour kinds (default mlt)\n"
    "  --chunk-options LIST     chunk encoding, as --decode-chunks\n"
    "  --tape-name NAME         name of the tape blocks (default: FILE's base name, 9 characters)\n"
    "  --jpeg-quality Q         0..10 (default 10)\n"
    "  --compression-method M   0..4 (default 0, automatic); standard screens only\n"
    "  --attribute-storage S    0..2 (default 0)\n"
    "  --address A              \"Decompr. Adr:\" (default 16384)\n"
    "  --rem-line N             \"REM Line:\" (default 1000)\n";

bool parseChunkList(const std::string& text, ChunkOptions& c) {
    const std::map<std::string, bool*> names{{"hl", &c.highLow}, {"reversed-bits", &c.reversedBits},
                                             {"reverse-x", &c.reverseX}, {"reverse-y", &c.reverseY},
                                             {"inverted", &c.inverted}};
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        auto it = names.find(text.substr(start, comma - start));
        if (it == names.end()) return false;
        *it->second = true;
        start = comma + 1;
    }
    return true;
}

struct ViewJob {
    std::string input, output;
    DecodeOptions decode;
    std::optional<AttributeOrder> order;
    bool grey = false, size = false, replace = false;
    std::string format;  // as named by --format
    RawOptions raw;
    std::string tapeName;
    int jpegQuality = 10, method = 0, storage = 0, address = 16384, remLine = 1000;
};

bool applyViewOption(ViewJob& job, const std::string& opt, Args& args, std::string& error) {
    OptionValues in{opt, args, error};
    auto flag = [](bool& b) { return setFlag(b, true); };
    if (opt == "-o" || opt == "--output") return in.text(job.output);
    if (opt == "--yes") return flag(job.replace);
    if (opt == "--grey") return flag(job.grey);
    if (opt == "--size") return flag(job.size);
    if (opt == "--negative-attr") return flag(job.decode.negativeAttr);
    if (opt == "--invert-attr") return flag(job.decode.invertAttr);
    if (opt == "--glory") return flag(job.decode.glory);
    if (opt == "--decode-chunks" || opt == "--chunk-options") {
        auto v = in.value();
        if (!v) return false;
        ChunkOptions& target = opt == "--decode-chunks" ? job.decode.chunks : job.raw.chunks;
        if (!parseChunkList(*v, target))
            return error = opt + " takes hl, reversed-bits, reverse-x, reverse-y, inverted", false;
        return true;
    }
    if (opt == "--attribute-order") {
        auto v = in.value();
        if (!v) return false;
        if (*v == "timex") job.order = AttributeOrder::ZxLines;
        else if (*v == "progressive") job.order = AttributeOrder::Cells;
        else return error = "--attribute-order expects timex or progressive", false;
        return true;
    }
    if (opt == "--background") {
        auto v = in.value();
        if (!v) return false;
        static const std::map<std::string, BitmapBackground> names{
            {"vertical", BitmapBackground::Vertical}, {"horizontal", BitmapBackground::Horizontal},
            {"checkboard", BitmapBackground::Checkboard}};
        auto it = names.find(*v);
        if (it == names.end()) return error = "--background expects vertical, horizontal or checkboard", false;
        job.decode.background = it->second;
        return true;
    }
    if (opt == "--encoding") {
        auto v = in.value();
        if (!v) return false;
        static const std::map<std::string, Encoding> names{{"mlt", Encoding::Progressive},
                                                           {"timex", Encoding::TimexPentagon},
                                                           {"glory", Encoding::Glory},
                                                           {"sm2", Encoding::Sm2}};
        auto it = names.find(*v);
        if (it == names.end()) return error = "--encoding expects mlt, timex, glory or sm2", false;
        job.raw.encoding = it->second;
        return true;
    }
    if (opt == "--format") {
        auto v = in.value();
        if (!v) return false;
        if (*v != "scr" && !saveFormatNamed(*v) && !compressedTargetNamed(*v))
            return error = "--format expects raw, tap, tzx, scr, bmp, png, jpg, cde, cde-tap, cde-tzx, rem-tap or rem-tzx", false;
        job.format = *v;
        return true;
    }
    if (opt == "--tape-name") {
        auto v = in.value();
        if (v) job.tapeName = *v;
        return v.has_value();
    }
    if (opt == "--jpeg-quality") return in.intValue(0, 10, job.jpegQuality);
    if (opt == "--compression-method") return in.intValue(0, 4, job.method);
    if (opt == "--attribute-storage") return in.intValue(0, 2, job.storage);
    if (opt == "--address") return in.intValue(0, 65535, job.address);
    if (opt == "--rem-line") return in.intValue(0, 9999, job.remLine);
    error = "unknown option '" + opt + "' (see vextor-cli view --help)";
    return false;
}

// Reads FILE; prints why not when it is not a screen file.
std::optional<ScreenFile> readInput(const std::string& input) {
    auto file = readScreenFile(input);
    if (!file) std::fprintf(stderr, "vextor-cli: %s: %s\n", input.c_str(), std::string(kNotKnownImageText).c_str());
    return file;
}

bool allows(int kind, unsigned control) {
    const ScreenKind* k = findScreenKind(kind);
    return k && k->has(ViewerControl(control));
}

int save(Screen& s, const ScreenFile& file, ViewJob& job) {
    const std::filesystem::path out(job.output);
    const std::filesystem::path dir = std::filesystem::absolute(out).parent_path();
    const std::string name = out.filename().string();
    const std::string ext = extensionOf(job.output);
    const Reporter reporter = consoleReporter(job.replace);
    const int kind = file.kind();
    std::string format = job.format;
    if (format.empty()) format = ext == "jpeg" ? "jpg" : ext;
    if (job.tapeName.empty()) job.tapeName = baseNameOf(job.input).substr(0, 9);

    if (format == "png" && job.size) {
        // The doubled view, as the viewer draws it with "Size".
        const int width = findScreenKind(kind)->previewWidth();
        return writePng(job.output, zoomPreview(s, width == kScreenWidth), job.replace) ? 0 : 1;
    }
    if (format == "png" || format == "bmp" || format == "jpg") {
        ScreenSave save;
        save.kind = kind;
        save.format = *saveFormatNamed(format);
        save.jpegQuality = job.jpegQuality;
        return saveScreen(s, dir, name, save, reporter).saved ? 0 : 1;
    }
    if (format == "scr" && kindExtension(kind, job.raw) != "scr") {
        if (!allows(kind, kConvToScr)) return fail("Conv. to SCR is not available for this screen kind");
        const SaveResult r = saveStandardScr(s, dir, name, reporter);
        if (r.saved) std::printf("%s\n", r.message.c_str());
        return r.saved ? 0 : 1;
    }
    if (auto target = compressedTargetNamed(format)) {
        if (!allows(kind, kCompression)) return fail("only standard screens can be saved compressed");
        const SaveResult r = saveCompressedScreen(s, dir, name, job.tapeName, job.method, job.storage, job.address,
                                                  static_cast<int>(*target), job.remLine, reporter);
        if (!r.log.empty()) std::printf("%s\n", r.log.c_str());
        if (r.saved) std::printf("%s\n", r.message.c_str());
        return r.saved ? 0 : 1;
    }
    ScreenSave save;
    save.kind = kind;
    save.raw = job.raw;
    save.tapeName = job.tapeName;
    if (format == "tap" || format == "tzx") {
        // "Save as TAP / TZX": a B/W screen goes on tape as a full 6912-byte screen.
        save.format = *saveFormatNamed(format);
        save.raw.bwSize = BwSize::Full6912;
        return saveScreen(s, dir, name, save, reporter).saved ? 0 : 1;
    }
    // "Save as RAW": a B/W screen stays 6144 bytes; no extension takes the kind's own.
    save.raw.bwSize = BwSize::Bitmap6144;
    if (ext.empty()) return saveRawWithExtension(s, dir, name + ".", kind, save.raw, reporter).saved ? 0 : 1;
    save.format = SaveFormat::Raw;
    const SaveResult r = saveScreen(s, dir, name, save, reporter);
    if (!r.saved) reporter.reportError(r.message);
    return r.saved ? 0 : 1;
}

}  // namespace

int runInfo(int argc, char** argv) {
    Args args(argc, argv, 2);
    std::string input;
    while (!args.done()) {
        const std::string opt = args.next();
        if (opt == "--help" || opt == "-h") {
            std::fputs(kInfoHelp, stdout);
            return 0;
        }
        if (!input.empty() || (opt.size() > 1 && opt[0] == '-')) return fail("info takes one FILE (see --help)");
        input = opt;
    }
    if (input.empty()) return fail("no FILE (see vextor-cli info --help)");
    const auto file = readInput(input);
    if (!file) return 1;
    std::printf("kind %d: %s\n", file->kind(), file->description());
    return 0;
}

namespace {
void printViewHelp() { std::fputs(kViewHelp, stdout); }
}  // namespace

int runView(int argc, char** argv) {
    Args args(argc, argv, 2);
    ViewJob job;
    auto apply = [&job, &args](const std::string& opt, std::string& error) { return applyViewOption(job, opt, args, error); };
    if (auto stop = readArguments(args, "view", "FILE", job.input, printViewHelp, apply)) return *stop;
    if (job.output.empty()) return fail("no output: give -o OUT (see vextor-cli view --help)");
    const auto file = readInput(job.input);
    if (!file) return 1;
    DecodeOptions options = optionsOnLoading(*file, job.decode);
    if (job.order) options.attributeOrder = *job.order;
    Screen s;
    decodeScreenFile(*file, options, s);
    RgbImage image;
    renderViewedScreen(s, file->kind(), image, job.grey);
    std::printf("%s\n", file->description());
    return save(s, *file, job);
}

}  // namespace vextor::cli
