/*
 * Finds the screens in a tape image and reports on them. findTapeScreens walks the entries and
 * tries three readings at each position: a set of files matching a known layout, a compressed
 * screen, then a ColourDraw file. A match takes up all its entries, so an entry belongs to one
 * screen at most. Each candidate is turned into raw bytes and passed to recogniseScreenBytes, so a
 * tape screen decodes like a plain file. tapeScreen and describeTapeBlocks then only query the
 * collected result.
 */
#include "viewer/tape_screens.h"

#include <algorithm>
#include <iterator>

#include "formats/compression.h"
#include "formats/tape.h"

namespace vextor {

namespace {

constexpr int kCodeType = 3;
constexpr int kProgramType = 0;
constexpr uint8_t kRemToken = 0xEA;
// Two bytes each for line number and length plus one for the token: 2 + 2 + 1 = 5.
constexpr size_t kRemLineHead = 5;  // line number, line length, REM token
// Big enough for any tape the program writes many screens to; bigger files are not read.
constexpr size_t kLargestTape = size_t(64) << 20;

// A layout of a kind as it goes on tape, with the extension its raw file is recognised by.
struct TapeLayout {
    // Both pointers lead into the screenKinds() table, which must outlive the cached list below.
    const ScreenKind* kind;
    const KindLayout* layout;
    std::string_view extension;
};

// A tape file without a content list stands for the whole raw file, so its size is that of all the
// layout's pieces.
size_t tapeFileSize(const TapeFile& f, const KindLayout& l) {
    return size_t(f.content.count ? f.content.size() : l.pieces.size());
}

// Every layout of every kind, those of more tape files first: the first file of a two-file
// screen alone would also pass for a one-file screen.
const std::vector<TapeLayout>& tapeLayouts() {
    static const std::vector<TapeLayout> layouts = [] {
        std::vector<TapeLayout> out;
        for (const ScreenKind& k : screenKinds())
            for (const KindLayout& l : k.layouts) {
                // A kind with an empty extension takes one from the encoding its layout's variant
                // names.
                const std::string_view ext =
                    *k.extension ? std::string_view(k.extension)
                                 : std::string_view(encodingInfo(Encoding(l.variant)).kind2Extension);
                out.push_back({&k, &l, ext});
            }
        // The stable sort keeps table order among layouts with equally many files, and that order
        // decides which reading comes first. layoutScreen also relies on equal counts lying
        // together.
        std::stable_sort(out.begin(), out.end(),
                         [](const TapeLayout& a, const TapeLayout& b) { return a.layout->tape.size() > b.layout->tape.size(); });
        return out;
    }();
    return layouts;
}

bool isCode(const TapeEntry& e) { return e.usable() && e.header && e.header->type == kCodeType; }

// Files written as one screen share the base name and carry their suffixes; a base name of
// ten characters or more leaves no room for the suffix, and then the names are all equal.
bool namesFit(std::span<const TapeEntry> files, std::span<const TapeFile> tape) {
    if (tape.size() < 2) return true;
    // Headers are dereferenced here unchecked, so fitsLayout calls this only after isCode has
    // passed for each file.
    const std::string& first = files[0].header->name;
    for (size_t j = 0; j < tape.size(); ++j) {
        const std::string& name = files[j].header->name;
        // With suffixes '1' and '2', "pic1" and "pic2" fit: each ends in its own suffix, the three
        // characters before it agree, and the lengths are equal. The first file is checked too, so
        // "picX" in its place fails.
        const bool suffixed = !name.empty() && name.back() == tape[j].suffix &&
                              !first.empty() && name.compare(0, name.size() - 1, first, 0, first.size() - 1) == 0 &&
                              name.size() == first.size();
        const bool cut = name.size() == 10 && name == first;
        if (!suffixed && !cut) return false;
    }
    return true;
}

// Compares type, start address and exact data length before the names. The bounds check comes
// first, since a layout of several files may reach past the last entry.
bool fitsLayout(std::span<const TapeEntry> entries, size_t at, const TapeLayout& t) {
    const auto tape = t.layout->tape;
    if (tape.empty() || at + tape.size() > entries.size()) return false;
    const auto files = entries.subspan(at, tape.size());
    for (size_t j = 0; j < tape.size(); ++j) {
        const TapeEntry& e = files[j];
        if (!isCode(e) || e.header->param1 != tape[j].start || e.data.size() != tapeFileSize(tape[j], *t.layout))
            return false;
    }
    return namesFit(files, tape);
}

// The raw file of the layout from its tape files: each piece of the layout is taken from the
// tape file that holds it; a piece no tape file holds (the hi-res port byte) is put as a
// blank screen gives it.
std::vector<uint8_t> rawFromTapeFiles(const KindLayout& l, std::span<const TapeEntry> files) {
    // The single file already is the raw file, so there is nothing to rearrange.
    if (l.tape.size() == 1 && l.tape[0].content.count == 0) return files[0].data;
    std::vector<uint8_t> raw;
    raw.reserve(size_t(l.pieces.size()));
    for (Piece p : l.pieces.items()) {
        const size_t size = size_t(pieceSize(p));
        bool found = false;
        for (size_t j = 0; j < l.tape.size() && !found; ++j) {
            // The offset of a piece is the sum of the sizes before it in the same tape file: after
            // 6144 bytes of pixels, 768 attribute bytes lie at 6144..6911. fitsLayout has checked
            // the lengths, which keeps these ranges inside the data.
            size_t offset = 0;
            for (Piece q : l.tape[j].content.items()) {
                if (q == p) {
                    raw.insert(raw.end(), files[j].data.begin() + long(offset), files[j].data.begin() + long(offset + size));
                    found = true;
                    break;
                }
                offset += size_t(pieceSize(q));
            }
        }
        // The gap must be filled, because later pieces are found by offset and the total has to
        // match the layout's size.
        if (!found) {
            const size_t at = raw.size();
            raw.resize(at + size);
            pieceInfo(p).put(Screen{}, {}, raw.data() + at);
        }
    }
    return raw;
}

// A mode 3 image's tail holds one palette of four colours twice.
bool hasModeThreeTail(const uint8_t* image) {
    const uint8_t* tail = image + kSamImageBytes - kSamPaletteTailBytes;
    // Bytes 0..19 must equal bytes 20..39, and 4..15 must be zero. Bytes 16..19 may hold anything
    // as long as 36..39 repeat them.
    return std::equal(tail, tail + 20, tail + 20) && std::all_of(tail + 4, tail + 16, [](uint8_t b) { return b == 0; });
}

// Whether the bytes of a piece are what this program writes into it: attribute bytes never
// carry FLASH, and only a mode 3 image has the mode 3 tail.
bool writtenAsPiece(Piece p, const uint8_t* bytes) {
    const size_t size = size_t(pieceSize(p));
    switch (p) {
    case Piece::Attributes768:
    case Piece::Attributes768Second:
    case Piece::Attributes768Third:
    case Piece::Attributes3072:
    case Piece::Attributes6144:
    case Piece::AttributesZxOrder:
        // Bit 7 is the FLASH bit of a Spectrum attribute byte.
        return std::none_of(bytes, bytes + size, [](uint8_t b) { return b & 0x80; });
    // These two cases use opposite tests, so one image can pass as only one of the two pieces.
    case Piece::Sam3Pixels: return hasModeThreeTail(bytes);
    case Piece::Sam4PixelsAB: return !hasModeThreeTail(bytes);
    default: return true;
    }
}

// One failing piece is enough to make the whole reading unlikely. Such a reading is ranked lower,
// not rejected.
bool writtenAsLayout(const KindLayout& l, std::span<const uint8_t> raw) {
    size_t offset = 0;
    for (Piece p : l.pieces.items()) {
        if (!writtenAsPiece(p, raw.data() + offset)) return false;
        offset += size_t(pieceSize(p));
    }
    return true;
}

std::optional<TapeScreen> layoutScreen(std::span<const TapeEntry> entries, size_t at) {
    std::optional<TapeScreen> found;
    std::vector<ScreenFile> unlikely;  // readings whose bytes this program would not have written
    for (const TapeLayout& t : tapeLayouts()) {
        // Once a layout has matched, only layouts with the same number of files are still tried.
        // The sorting by file count makes it possible to stop here.
        if (found && t.layout->tape.size() != found->entryCount) break;
        if (!fitsLayout(entries, at, t)) continue;
        const std::vector<uint8_t> raw = rawFromTapeFiles(*t.layout, entries.subspan(at, t.layout->tape.size()));
        auto file = recogniseScreenBytes(raw, t.extension);
        if (!file) continue;
        // Set even when the first reading turns out unlikely, so readings may stay empty until the
        // end of the loop.
        if (!found) found = TapeScreen{at, t.layout->tape.size(), {}};
        auto& readings = writtenAsLayout(*t.layout, raw) ? found->readings : unlikely;
        // Each kind is kept once, and the first layout that fits decides whether it counts as
        // likely. The kind is compared with both lists before the file is moved away.
        if (!found->readingAs(file->kind()) &&
            std::none_of(unlikely.begin(), unlikely.end(), [&](const ScreenFile& u) { return u.kind() == file->kind(); }))
            readings.push_back(std::move(*file));
    }
    // Unlikely readings go behind the others, so the front one, which readingAs returns for a
    // negative kind, is a likely one whenever there is any.
    if (found) std::move(unlikely.begin(), unlikely.end(), std::back_inserter(found->readings));
    return found;
}

// The code of a CODE file, or of the REM line of a one-line program.
std::optional<std::span<const uint8_t>> codeOf(const TapeEntry& e, bool& inRem) {
    // On this return inRem is left unset, so the caller has to initialise it.
    if (!e.usable() || !e.header) return std::nullopt;
    inRem = e.header->type == kProgramType;
    if (e.header->type == kCodeType) return std::span<const uint8_t>(e.data);
    // The last byte, the line's closing ENTER, is left out along with the head: 106 bytes of
    // program give 100 bytes of code from offset 5. The size check keeps the subtraction from
    // wrapping; 6 bytes give an empty span. The result points into e.data.
    if (inRem && e.data.size() > kRemLineHead && e.data[4] == kRemToken)
        return std::span<const uint8_t>(e.data).subspan(kRemLineHead, e.data.size() - kRemLineHead - 1);
    return std::nullopt;
}

std::optional<TapeScreen> compressedScreen(const TapeEntry& e, size_t at) {
    bool inRem = false;
    const auto code = codeOf(e, inRem);
    if (!code) return std::nullopt;
    const auto unpacked = unpackCompressedScreen(*code);
    if (!unpacked) return std::nullopt;
    // The unpacked bytes carry no name, so they are recognised as "scr" and their size picks the
    // kind.
    auto file = recogniseScreenBytes(unpacked->screen, "scr");
    if (!file) return std::nullopt;
    file->container = "compressed, method " + std::to_string(unpacked->method) + (inRem ? ", in a REM line" : "");
    return TapeScreen{at, 1, {std::move(*file)}};
}

std::optional<TapeScreen> colourDrawScreen(const TapeEntry& e, size_t at) {
    // The start address only preselects; recogniseScreenBytes must still be able to unpack the
    // contents.
    if (!isCode(e) || e.header->param1 != kColourDrawTapeFile.start) return std::nullopt;
    auto file = recogniseScreenBytes(e.data, kColourDrawExtension);
    if (!file) return std::nullopt;
    return TapeScreen{at, 1, {std::move(*file)}};
}

std::string screenText(const TapeScreens& t, size_t index, size_t entry) {
    const TapeScreen& s = t.screens[index];
    std::string text = "screen " + std::to_string(index + 1);
    if (s.entryCount > 1)
        text += " (" + std::to_string(entry - s.firstEntry + 1) + " of " + std::to_string(s.entryCount) + ")";
    text += ", kind " + std::to_string(s.file().kind()) + " (" + s.file().description() + ")";
    if (!s.file().container.empty()) text += ", " + s.file().container;
    // Starts at 1, because reading 0 is the one already described above.
    for (size_t r = 1; r < s.readings.size(); ++r)
        text += "; also reads as kind " + std::to_string(s.readings[r].kind()) + " (" + s.readings[r].description() + ")";
    return text;
}

}  // namespace

// The pointer leads into readings and holds only while that vector is unchanged.
const ScreenFile* TapeScreen::readingAs(int kind) const {
    if (kind < 0) return readings.empty() ? nullptr : &readings.front();
    for (const ScreenFile& f : readings)
        if (f.kind() == kind) return &f;
    return nullptr;
}

std::optional<size_t> TapeScreens::screenOfEntry(size_t entry) const {
    // The range is half open: firstEntry 4 with two entries covers 4 and 5. Entries skipped by the
    // search give nullopt.
    for (size_t i = 0; i < screens.size(); ++i)
        if (entry >= screens[i].firstEntry && entry < screens[i].firstEntry + screens[i].entryCount) return i;
    return std::nullopt;
}

TapeScreens findTapeScreens(std::span<const uint8_t> bytes) {
    TapeScreens out;
    out.tape = readTape(bytes);
    // A view of out.tape.entries, so that vector must not change during the loop.
    const std::span<const TapeEntry> entries = out.tape.entries;
    for (size_t i = 0; i < entries.size();) {
        std::optional<TapeScreen> s = layoutScreen(entries, i);
        if (!s) s = compressedScreen(entries[i], i);
        if (!s) s = colourDrawScreen(entries[i], i);
        if (!s) {
            ++i;
            continue;
        }
        // Each of the three readings covers at least one entry, since fitsLayout refuses layouts
        // without tape files, so the loop moves on and ends.
        i += s->entryCount;
        out.screens.push_back(std::move(*s));
    }
    return out;
}

TapeScreensRead readTapeScreens(const std::filesystem::path& path) {
    TapeScreensRead result;
    // The limit is inclusive: 64 x 1048576 = 67108864 bytes still pass.
    FileBytes read = readRegularFile(path, [](size_t size) { return size <= kLargestTape; });
    if (!read.bytes) {
        result.error = read.error;
        return result;
    }
    // A tape without screens is no error at this point; tapeScreen reports it when a screen is
    // asked for.
    result.tape = findTapeScreens(*read.bytes);
    return result;
}

ScreenFileRead tapeScreen(const TapeScreens& tape, int number, const std::filesystem::path& path, int kind) {
    ScreenFileRead result;
    result.warnings = tape.tape.problems;
    // Numbers 0 and 1 both give index 0, and so do negative ones; 3 gives index 2.
    const size_t index = number <= 0 ? 0 : size_t(number - 1);
    if (index < tape.screens.size()) {
        const TapeScreen& screen = tape.screens[index];
        if (const ScreenFile* f = screen.readingAs(kind)) {
            // Copied, so the result does not depend on the tape's lifetime.
            result.file = *f;
        } else {
            std::string kinds;
            for (const ScreenFile& r : screen.readings) kinds += (kinds.empty() ? "" : ", ") + std::to_string(r.kind());
            result.error = path.string() + ": screen " + std::to_string(index + 1) + " does not read as kind " +
                           std::to_string(kind) + " (it reads as kind " + kinds + ")";
        }
        return result;
    }
    std::string why = tape.screens.empty() ? "no screen on the tape"
                                           : "the tape holds " + std::to_string(tape.screens.size()) +
                                                 (tape.screens.size() == 1 ? " screen" : " screens") +
                                                 ", there is no screen " + std::to_string(number);
    // The tape's problems are added to the text here as well as to the warnings, since they may
    // explain why a screen was not found.
    for (const std::string& p : tape.tape.problems) why += "; " + p;
    result.error = path.string() + ": " + why;
    return result;
}

std::vector<std::string> describeTapeBlocks(const TapeScreens& t) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < t.tape.entries.size(); ++i) {
        const TapeEntry& e = t.tape.entries[i];
        std::string line = "Block " + std::to_string(e.block) + ": " + tapeEntryTypeName(e);
        if (e.header) {
            line += " \"" + e.header->name + "\"";
            if (e.header->type == kCodeType) line += " at " + std::to_string(e.header->param1);
        } else {
            line += " (flag " + std::to_string(e.flag) + ")";
        }
        line += ", " + std::to_string(e.data.size()) + " bytes";
        // Being part of a screen takes precedence, so "unusable" appears only on entries outside
        // the found screens.
        if (const auto s = t.screenOfEntry(i)) line += ": " + screenText(t, *s, i);
        else if (!e.usable()) line += ": unusable";
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace vextor
