/*
 * Turns a file's bytes into a drawn screen. Extension and size pick a row of the screen kinds'
 * table, the bytes are brought to that layout's size and kept in a ScreenFile, and
 * decodeScreenFile rebuilds the Screen from them through the layout's pieces. What the pieces do
 * not supply is filled in afterwards, and the attribute toggles come last. Tape paths branch off
 * to the tape reader, which hands its rebuilt raw files back to recogniseScreenBytes, so both
 * routes end in the same ScreenFile. A new file's options pass through optionsOnLoading before the
 * first decode, because the attribute order decides which pieces are read.
 */
#include "viewer/screen_file.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/atomic_file.h"
#include "base/input_file.h"
#include "formats/colourdraw.h"
#include "formats/pieces.h"
#include "sam/palette.h"
#include "zx/render.h"
#include "zx/render_image.h"
#include "viewer/tape_screens.h"

namespace vextor {

namespace {

// Folds only ASCII A to Z, whatever the locale; other bytes pass unchanged. The extension tables
// are compared exactly, so they must hold lower case.
std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Hands op references to the ink and paper of the cells this kind keeps, so op changes the screen
// in place. An unknown kind changes nothing. Kinds with lace sets also pass the 768 cells of the
// second and third sets.
template <typename Op>
void forKindCells(Screen& s, int kind, Op op) {
    const ScreenKind* k = findScreenKind(kind);
    if (!k) return;
    for (int c = 0; c < k->cells.count; ++c) op(s.ink[size_t(c)], s.paper[size_t(c)]);
    if (k->cells.laceSets)
        for (size_t c = 0; c < 768; ++c) {
            op(s.ink2[c], s.paper2[c]);
            op(s.ink3[c], s.paper3[c]);
        }
}

// The pieces as the viewer reads them: the "Viewing/decoding" choices of a multicolour file
// pick its bitmap and attribute pieces, whatever layout it was recognised as.
PieceList viewedPieces(const ScreenFile& f, const DecodeOptions& o) {
    // A copy, because the loop below replaces entries while the layout's own list serves other
    // files of the kind too.
    PieceList list = f.layout().pieces;
    if (!f.screenKind->has(kAttributeDecoding)) return list;
    for (Piece& p : list.pieces) {
        if (p == Piece::PixelsZx || p == Piece::PixelsLinearComplemented)
            p = o.glory ? Piece::PixelsLinearComplemented : Piece::PixelsZx;
        else if (p == Piece::Attributes6144 || p == Piece::AttributesZxOrder)
            p = o.attributeOrder == AttributeOrder::Cells ? Piece::Attributes6144 : Piece::AttributesZxOrder;
    }
    return list;
}

// What the file leaves out: default attributes, a bitmap behind an attribute mask, palette B.
void fillMissing(const ScreenFile& f, const DecodeOptions& o, Screen& s) {
    const ScreenKind& k = *f.screenKind;
    const AttributeFill& fill = k.fill;
    // Lace kinds get defaults in the second and third sets only; the first stays as readPieces
    // left it.
    if (fill.laceSets) {
        fillAttributeSet(s, AttributeSet::Second, fill.count, fill.ink, fill.paper, fill.bright);
        fillAttributeSet(s, AttributeSet::Third, fill.count, fill.ink, fill.paper, fill.bright);
    } else {
        fillAttributeSet(s, AttributeSet::First, fill.count, fill.ink, fill.paper, fill.bright);
    }
    if (k.background == Background::Vertical) fillBitmapBackground(s, BitmapBackground::Vertical);
    if (k.background == Background::Chosen) fillBitmapBackground(s, o.background);
    // The copy comes before the switch below, which works out the PC colours; the other way round
    // they would be derived before palette B is filled.
    if (f.entry->paletteBFromA) std::copy_n(s.samPalette.begin(), 16, s.samPalette.begin() + 16);
    switch (k.colours) {
    case ColoursAfterReading::None: break;
    // Files of the fastink grey modes hold their greys as A/B pairs; the mean shows them.
    case ColoursAfterReading::FastinkMeans: computeFastinkRgb(s); break;
    case ColoursAfterReading::PaletteBase36: computePaletteRgb(s, 36); break;
    }
}

}  // namespace

FileClass classifyFile(std::string_view extension) {
    const std::string ext = lowerCase(extension);
    // Tested before kFileClasses, so an extension found in both places counts as a screen file.
    if (std::ranges::find(kScreenFileExtensions, ext) != std::end(kScreenFileExtensions) || isTapeExtension(ext))
        return FileClass::ScreenFile;
    for (const FileClassEntry& e : kFileClasses)
        if (ext == e.extension) return e.fileClass;
    return FileClass::Other;
}

std::vector<std::string_view> fileClassExtensions(FileClass c) {
    if (c == FileClass::ScreenFile) {
        std::vector<std::string_view> out(std::begin(kScreenFileExtensions), std::end(kScreenFileExtensions));
        out.insert(out.end(), std::begin(kTapeExtensions), std::end(kTapeExtensions));
        return out;
    }
    std::vector<std::string_view> out;
    for (const FileClassEntry& e : kFileClasses)
        if (e.fileClass == c) out.emplace_back(e.extension);
    return out;
}

RecognitionMatch findRecognition(std::string_view extension, size_t size) {
    const std::string ext = lowerCase(extension);
    // Rows are tried in table order and both size limits are inclusive, so the first fitting row
    // wins where ranges of one extension overlap. The result points into the table.
    for (const ScreenKind& k : screenKinds())
        for (const Recognition& r : k.recognition)
            if (ext == r.extension && size >= r.minSize && size <= r.maxSize) return {&k, &r};
    return {};
}

namespace {

// A ColourDraw file becomes the raw file of the layout its entry names, so that it decodes
// and saves again like any multicolour screen.
std::optional<std::vector<uint8_t>> unpackedColourDraw(std::span<const uint8_t> bytes, const PieceList& layout,
                                                       ScreenFile& f) {
    Screen s;
    const auto h = readColourDraw(bytes, s);
    if (!h) return std::nullopt;
    // The window and container are set only once unpacking has succeeded. Both limits are
    // inclusive: firstLine 64 with 64 lines gives 64 + 64 - 1 = 127 as the bottom line.
    f.colourDrawWindow = ColourDrawWindow{h->x, h->firstLine, h->firstLine + h->lines - 1};
    f.container = "ColourDraw, columns " + std::to_string(h->x) + ".." + std::to_string(h->x + kColourDrawColumns - 1) +
                ", lines " + std::to_string(h->firstLine) + ".." + std::to_string(h->firstLine + h->lines - 1);
    return buildPieces(s, layout, {});
}

std::string extensionOfPath(const std::filesystem::path& path) {
    // path.extension() keeps the dot, so "a.SCR" gives ".SCR" and then "SCR". A name without an
    // extension gives an empty string, from which nothing can be erased.
    std::string ext = path.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    return ext;
}

}  // namespace

std::optional<ScreenFile> recogniseScreenBytes(std::span<const uint8_t> bytes, std::string_view extension) {
    const RecognitionMatch match = findRecognition(extension, bytes.size());
    if (!match.screenKind) return std::nullopt;
    ScreenFile f;
    // Kind and entry must both be set before layout() is called, since it looks up the entry's
    // variant in the kind.
    f.screenKind = match.screenKind;
    f.entry = match.entry;
    if (f.entry->colourDraw) {
        auto raw = unpackedColourDraw(bytes, f.layout().pieces, f);
        if (!raw) return std::nullopt;
        f.bytes = std::move(*raw);
        return f;
    }
    // A short SAM file is padded with zeros.
    const size_t size = size_t(f.layout().pieces.size());
    // Bytes beyond the layout's size are dropped, so the result has exactly the length the pieces
    // need. With a layout of 6912 bytes, an accepted file of 6900 ends in 12 zeros and one of 7000
    // loses its last 88.
    f.bytes.assign(size, 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), size), f.bytes.begin());
    return f;
}

std::optional<ScreenFile> recogniseScreenBytesBySize(std::span<const uint8_t> bytes) {
    for (const ScreenKind& k : screenKinds())
        for (const Recognition& r : k.recognition)
            if (!r.colourDraw && bytes.size() >= r.minSize && bytes.size() <= r.maxSize)
                return recogniseScreenBytes(bytes, r.extension);
    return std::nullopt;
}

bool isTapeExtension(std::string_view extension) {
    return std::ranges::find(kTapeExtensions, lowerCase(extension)) != std::end(kTapeExtensions);
}

FileBytes readRegularFile(const std::filesystem::path& path, const std::function<bool(size_t)>& accept) {
    FileBytes result;
    // The error number comes in as an argument, taken right after the failing call, because later
    // calls may change errno.
    auto cannotRead = [&](int error) {
        result.error = "Cannot read file: " + fileErrorText(path, error);
        return result;
    };
    auto notKnown = [&] {
        result.error = path.string() + ": " + std::string(kNotKnownImageText);
        return result;
    };
    // Non-blocking, so that a pipe or device given by mistake cannot hang the open.
    if (auto problem = inputFileProblem(path)) {
        result.error = "Cannot read file: " + path.string() + ": " + *problem;
        return result;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return cannotRead(errno);
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    // Type and size come from the open descriptor, not from the path, so they describe the very
    // file that is read even if the path now leads to another.
    struct stat st {};
    if (::fstat(fd, &st) != 0) return cannotRead(errno);
    if (!S_ISREG(st.st_mode)) {
        result.error = "Cannot read file: " + path.string() + ": " + notRegularText(st.st_mode);
        return result;
    }
    // Nothing is read unless the size is accepted, so a huge or odd file costs nothing.
    if (!accept(size_t(st.st_size))) return notKnown();
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // read() may deliver less than asked, so done counts up until the buffer is full, and a signal
    // (EINTR) just repeats the call. Bytes added to the file meanwhile are left out. An accepted
    // size of 0 skips the loop and gives an empty vector, which still counts as read.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return cannotRead(errno);
        if (n == 0) return notKnown();  // cut short since its size was read
        done += size_t(n);
    }
    result.bytes = std::move(bytes);
    return result;
}

ScreenFileRead readScreenFileWithReason(const std::filesystem::path& path, TapeChoice onTape) {
    const std::string ext = extensionOfPath(path);
    if (isTapeExtension(ext)) {
        TapeScreensRead tape = readTapeScreens(path);
        if (!tape.tape) return {std::nullopt, tape.error, {}};
        return tapeScreen(*tape.tape, onTape.number, path, onTape.kind);
    }
    ScreenFileRead result;
    FileBytes read = readRegularFile(path, [&](size_t size) { return findRecognition(ext, size).screenKind != nullptr; });
    if (!read.bytes) {
        result.error = read.error;
        return result;
    }
    // The size was already accepted before reading, but this can still fail: a ColourDraw file may
    // match by size and then not unpack.
    result.file = recogniseScreenBytes(*read.bytes, ext);
    if (!result.file) result.error = path.string() + ": " + std::string(kNotKnownImageText);
    return result;
}

std::optional<ScreenFile> readScreenFile(const std::filesystem::path& path, TapeChoice onTape) {
    return readScreenFileWithReason(path, onTape).file;
}

DecodeOptions optionsOnLoading(const ScreenFile& file, DecodeOptions current) {
    switch (file.entry->order) {
    case StartOrder::Keep: break;
    case StartOrder::ZxLines: current.attributeOrder = AttributeOrder::ZxLines; break;
    case StartOrder::Cells: current.attributeOrder = AttributeOrder::Cells; break;
    }
    return current;
}

void fillBitmapBackground(Screen& s, BitmapBackground pattern) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            uint8_t v = 0;
            switch (pattern) {
            case BitmapBackground::Vertical: v = uint8_t(x % 8 >= 4); break;
            case BitmapBackground::Horizontal: v = uint8_t(y % 8 >= 4); break;
            case BitmapBackground::Checkboard: v = uint8_t((x + y) & 1); break;
            }
            s.pixel(x, y) = v;
        }
}

void negateAttributes(Screen& s, int kind) {
    // Colours 0..7 turn into their complements, so ink 2 becomes 5, and a second call restores
    // them.
    forKindCells(s, kind, [](int16_t& ink, int16_t& paper) {
        ink = int16_t(7 - ink);
        paper = int16_t(7 - paper);
    });
}

void swapInkPaper(Screen& s, int kind) {
    forKindCells(s, kind, [](int16_t& ink, int16_t& paper) { std::swap(ink, paper); });
}

// The order matters: clearing drops what an earlier file left, and filling comes before the
// toggles so that default attributes are changed like those read from the file. With both toggles
// on, ink 1 and paper 7 become 6 and 0, then 0 and 6.
void decodeScreenFile(const ScreenFile& f, const DecodeOptions& o, Screen& s) {
    s = Screen{};
    readPieces(f.bytes, viewedPieces(f, o), s, o.chunks);
    fillMissing(f, o, s);
    if (o.negativeAttr) negateAttributes(s, f.kind());
    if (o.invertAttr) swapInkPaper(s, f.kind());
}

std::optional<ScreenFile> recogniseScreenFile(const std::filesystem::path& path, DecodeOptions& options, Screen& s) {
    auto file = readScreenFile(path);
    if (!file) return std::nullopt;
    // Must precede the decode, which takes the attribute order from options. No tape choice is
    // passed above, so a tape gives its first screen in its likeliest reading.
    options = optionsOnLoading(*file, options);
    decodeScreenFile(*file, options, s);
    return file;
}

void renderViewedScreen(Screen& s, const ScreenFile& file, RgbImage& image, bool greyView) {
    // A ColourDraw file was repacked into an ordinary layout, so its kind's own render would draw
    // the full screen; the stored window selects the part to show.
    if (const auto& w = file.colourDrawWindow) {
        renderColourDrawWindow(s, image, w->x, w->yTop, w->yBottom, greyView);
        copyToPreview(s, image);
        return;
    }
    renderScreen(s, file.screenKind->render, image, {greyView, true});
}

}  // namespace vextor
