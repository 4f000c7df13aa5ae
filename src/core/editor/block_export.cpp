/*
 * Turns a window of the edited screen into the bytes of a file. The window is cut into tiles, each
 * tile is staged as a run of plain integers (size header, mask, graphic data), and a writer for
 * the chosen format renders those runs. Staging keeps integers rather than bytes so that assembler
 * source can print a size of 256 while raw, tape and C output take the low 8 bits. The export
 * entry point checks the grid before anything else, because the later steps count on at least one
 * tile.
 */
#include "editor/block_export.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "base/version.h"
#include "formats/tape.h"

namespace vextor {

namespace {

// Name and start address are the same for each tape block, so the tiles of a grid differ on tape
// only in their data and order.
constexpr char kTapeBlockName[] = "GFX";
constexpr int kTapeStart = 32768;

// Bit 7 is the leftmost of the eight pixels from (x, y); a window need not start on a byte.
int bitmapByte(const Screen& s, int x, int y) {
    // Only the value 1 sets a bit. Pixels 1,0,0,0,0,0,0,1 give 0x81.
    int byte = 0;
    for (int i = 0; i < 8; ++i) byte = byte << 1 | (s.pixel(x + i, y) == 1);
    return byte;
}

// The row counts attribute cells, not pixel lines or characters, so the caller divides by the
// kind's cell height first.
int attributeByteOf(const Screen& s, int column, int row) {
    const size_t i = size_t(column + 32 * row);
    return attributeByte(s.ink[i], s.paper[i], s.bright[i]);
}

// Divisions round down. A window of 24 x 16 gives 24,16 for Pixels, 0,12,16 for SamPut, 3,16 for
// CharsPixels and 3,2 for CharsChars.
void stageHeader(std::vector<int>& out, SizeHeader header, int w, int h) {
    switch (header) {
    case SizeHeader::None: break;
    case SizeHeader::Pixels: out.insert(out.end(), {w, h}); break;
    case SizeHeader::SamPut: out.insert(out.end(), {0, w / 2, h}); break;
    case SizeHeader::CharsPixels: out.insert(out.end(), {w / 8, h}); break;
    case SizeHeader::CharsChars: out.insert(out.end(), {w / 8, h / 8}); break;
    }
}

// The mask of a window, in the layout of its bitmap: a ZX bit or a SAM nibble set wherever
// the pixel is set (ink, or any colour but 0).
void stageMask(std::vector<int>& out, const Screen& s, const ScreenKind& kind, const EditorWindow& w) {
    for (int y = w.y1; y <= w.y2; ++y) {
        // A SAM byte holds two pixels, so each one masks a whole nibble: colours 5 and 0 give
        // 0xF0.
        if (kind.editor.sam) {
            for (int j = 0; j < w.width(); j += 2)
                out.push_back((s.pixel(w.x1 + j, y) ? 0xF0 : 0) | (s.pixel(w.x1 + j + 1, y) ? 0x0F : 0));
        } else {
            for (int c = 0; c < w.width() / 8; ++c) out.push_back(bitmapByte(s, w.x1 + 8 * c, y));
        }
    }
}

// Two pixels a byte, the last one of an odd window taken from just beyond it.
void stageSam(std::vector<int>& out, const Screen& s, const EditorWindow& w) {
    // The left pixel goes into the high nibble: colours 3 and 10 give 16 * 3 + 10 = 58.
    for (int y = w.y1; y <= w.y2; ++y)
        for (int j = 0; j < w.width(); j += 2) out.push_back(16 * s.pixel(w.x1 + j, y) + s.pixel(w.x1 + j + 1, y));
}

// Pixels past the last whole byte of a line are dropped.
void stageZx(std::vector<int>& out, const Screen& s, const EditorWindow& w, int lines,
             const BlockExportSettings& settings) {
    const int bytes = w.width() / 8;
    // Attributes come from the cell that holds the first pixel of each byte. A window starting at
    // x = 12 begins with column 1, the cell of pixels 8..15.
    const int firstColumn = w.x1 / 8, firstRow = w.y1 / lines;
    const auto stageLine = [&](int y) {
        for (int c = 0; c < bytes; ++c) out.push_back(bitmapByte(s, w.x1 + 8 * c, y));
    };
    const auto stageAttributeRow = [&](int row) {
        for (int c = 0; c < bytes; ++c) out.push_back(attributeByteOf(s, firstColumn + c, row));
    };
    // For a 16 x 16 window with 8-line cells this layout gives 32 bitmap bytes and then 4
    // attributes; the other gives 16 bitmap bytes and 2 attributes, twice. Both come to 36 values.
    if (settings.organisation == Organisation::AttrAfterData) {
        for (int y = w.y1; y <= w.y2; ++y) stageLine(y);
        if (settings.attributes)
            for (int r = 0; r < w.height() / lines; ++r) stageAttributeRow(firstRow + r);
        return;
    }
    // Every group has all its lines, even where the window ends inside the last one.
    for (int r = 0; r < w.height(); r += lines) {
        for (int y = w.y1 + r; y < w.y1 + r + lines; ++y) stageLine(y);
        if (settings.attributes) stageAttributeRow(firstRow + r / lines);
    }
}

// The digits are a minimum and never cut a value: with 3 digits, 7 becomes 007 and 1234 stays
// 1234.
std::string padded(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return text;
}

std::string twoDigits(int v) { return padded(v, 2); }

std::string tileName(std::string_view name, size_t tile) { return std::string(name) + "_" + std::to_string(tile); }

// Where whole values turn into file bytes: a header width of 256 is stored as 0.
std::vector<uint8_t> lowBytes(const std::vector<int>& values) {
    std::vector<uint8_t> bytes;
    bytes.reserve(values.size());
    for (int v : values) bytes.push_back(uint8_t(v & 0xff));
    return bytes;
}

// The dialect's data lines of one run of values.
void appendAsmData(std::string& text, const std::vector<int>& values, const AsmDialectEntry& d) {
    const auto line = [&text](const std::string& s) { text += s + "\r\n"; };
    // Ten values at 8 a line make one line of 8 and one of 2; the second bound on j stops the
    // short last line at the end of the run.
    for (size_t i = 0; i < values.size(); i += size_t(d.valuesPerLine)) {
        std::string data = d.prefix;
        for (size_t j = i; j < values.size() && j < i + size_t(d.valuesPerLine); ++j)
            data += (j > i ? "," : "") + padded(values[j], d.digits);
        line(data);
    }
    // The remainder is also 0 for an empty run, which therefore yields just the empty line.
    if (d.emptyLineAfterFullLine && values.size() % size_t(d.valuesPerLine) == 0) line("");
}

constexpr const char* kCKeywords[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum", "extern",
    "float", "for", "goto", "if", "inline", "int", "long", "register", "restrict", "return", "short", "signed",
    "sizeof", "static", "struct", "switch", "typedef", "union", "unsigned", "void", "volatile", "while", "bool",
    "true", "false", "nullptr", "alignas", "alignof", "static_assert", "thread_local", "typeof", "constexpr"};

// The row whose key is `key`; a value outside the list (a cast from a bad index) reads as the first.
template <class Row, size_t N, class Key>
const Row& rowOf(const Row (&table)[N], Key Row::*member, Key key) {
    // Compares keys instead of indexing by the enum value, so the order of a table's rows is free,
    // except that the first one is the fallback.
    for (const Row& row : table)
        if (row.*member == key) return row;
    return table[0];
}

}  // namespace

BlockExportSettings blockExportDefaults(const ScreenKind& kind) {
    BlockExportSettings s;
    if (kind.editor.sam) s.sizeHeader = SizeHeader::SamPut;
    return s;
}

const BlockFormatEntry& blockFormatEntry(BlockFormat f) { return rowOf(kBlockFormats, &BlockFormatEntry::format, f); }
const AsmDialectEntry& asmDialectEntry(AsmDialect d) { return rowOf(kAsmDialects, &AsmDialectEntry::dialect, d); }
const SizeHeaderEntry& sizeHeaderEntry(SizeHeader h) { return rowOf(kSizeHeaders, &SizeHeaderEntry::header, h); }
const OrganisationEntry& organisationEntry(Organisation o) {
    return rowOf(kOrganisations, &OrganisationEntry::organisation, o);
}

bool exportsBlocks(const ScreenKind& kind) { return kind.editor.sam || windowCellHeight(kind) > 0; }

std::optional<std::string> gridProblem(const EditorWindow& w, const BlockExportSettings& settings) {
    const int tw = settings.tileWidth, th = settings.tileHeight;
    // No grid means both sizes are 0. A single 0, such as 0x8, goes on to the next test and is
    // refused there.
    if (tw == 0 && th == 0) return std::nullopt;
    const std::string grid = std::to_string(tw) + "x" + std::to_string(th);
    if (tw <= 0 || th <= 0 || tw % 8 != 0) return "grid " + grid + ": tiles are W x H pixels, W a multiple of 8";
    // Passing this test guarantees that blockTiles returns at least one tile, which exportBlock
    // needs when it takes the front one.
    if (tw > w.width() || th > w.height())
        return "grid " + grid + ": the " + std::to_string(w.width()) + "x" + std::to_string(w.height()) +
               " window holds no whole tile";
    return std::nullopt;
}

std::vector<EditorWindow> blockTiles(const EditorWindow& w, const BlockExportSettings& settings) {
    if (settings.tileWidth <= 0 || settings.tileHeight <= 0) return {w};
    std::vector<EditorWindow> tiles;
    const int tw = settings.tileWidth, th = settings.tileHeight;
    // A tile is kept only if its last line and column are still inside the window. With x1 = 0, x2
    // = 99 and tiles 32 wide, x takes 0, 32 and 64; a tile at 96 would end at 127, so the last 4
    // columns are left out.
    for (int y = w.y1; y + th - 1 <= w.y2; y += th)
        for (int x = w.x1; x + tw - 1 <= w.x2; x += tw) tiles.push_back({x, y, x + tw - 1, y + th - 1});
    return tiles;
}

std::vector<std::vector<int>> stageTiles(const Screen& s, const ScreenKind& kind, const EditorWindow& w,
                                         const BlockExportSettings& settings) {
    std::vector<std::vector<int>> out;
    // Each tile is staged as a window of its own, so it repeats the size header and the mask. The
    // order is that of blockTiles, which makes the index here the number in the tile's label.
    for (const EditorWindow& tile : blockTiles(w, settings)) out.push_back(stageBlock(s, kind, tile, settings));
    return out;
}

std::string cIdentifier(std::string_view baseName) {
    std::string id;
    // Works byte by byte on plain ASCII ranges, independent of the locale. "my-ship 2" becomes
    // "my_ship_2", and a UTF-8 letter of two bytes becomes two underscores.
    for (char c : baseName)
        id += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
    if (id.empty()) return "gfx";
    // The empty name has to be dealt with before id[0] is read. Keywords match by exact case, so
    // "int" becomes "_int" while "Int" stays.
    if ((id[0] >= '0' && id[0] <= '9') || std::find(std::begin(kCKeywords), std::end(kCKeywords), id) != std::end(kCKeywords))
        id.insert(id.begin(), '_');
    return id;
}

std::string blockCText(const std::vector<std::vector<int>>& tiles, const EditorWindow& tile, std::string_view name,
                       bool grid) {
    const std::string n(name);
    std::string text = std::string("/* GFX block created with Vextor ") + kProgramVersion + ": " +
                       std::to_string(tile.width()) + "x" + std::to_string(tile.height()) + " pixels" +
                       (grid ? ", " + std::to_string(tiles.size()) + " tiles" : "") + " */\n";
    // The name also forms the include guard, so it has to be a valid identifier already, as
    // cIdentifier makes it.
    text += "#ifndef " + n + "_H\n#define " + n + "_H\n\n";
    // The defines carry the full size in pixels, even where the size header inside the array is in
    // characters or has lost its high bits.
    text += "#define " + n + "_WIDTH " + std::to_string(tile.width()) + "\n";
    text += "#define " + n + "_HEIGHT " + std::to_string(tile.height()) + "\n";
    if (grid) text += "#define " + n + "_TILES " + std::to_string(tiles.size()) + "\n";
    for (size_t t = 0; t < tiles.size(); ++t) {
        const std::vector<uint8_t> bytes = lowBytes(tiles[t]);
        // The array length counts the size header and the mask as well as the graphic data.
        text += "\nunsigned char " + (grid ? tileName(n, t) : n) + "[" + std::to_string(bytes.size()) + "] = {";
        for (size_t i = 0; i < bytes.size(); ++i) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02x", unsigned(bytes[i]));
            // Twelve bytes a line: indices 0, 12, 24 and so on open a new one, and the last byte
            // gets no comma.
            text += std::string(i % 12 == 0 ? "\n    " : " ") + hex + (i + 1 < bytes.size() ? "," : "");
        }
        text += "\n};\n";
    }
    text += "\n#endif\n";
    return text;
}

std::vector<int> stageBlock(const Screen& s, const ScreenKind& kind, const EditorWindow& w,
                            const BlockExportSettings& settings) {
    std::vector<int> out;
    stageHeader(out, settings.sizeHeader, w.width(), w.height());
    // Without the kind test, a kind that has no window cells would get a mask with no graphic data
    // behind it; such a kind yields the size header alone.
    if (settings.mask && exportsBlocks(kind)) stageMask(out, s, kind, w);
    if (kind.editor.sam)
        stageSam(out, s, w);
    else if (const int lines = windowCellHeight(kind))
        stageZx(out, s, w, lines, settings);
    return out;
}

DateTime localDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    // localtime_r fills the caller's struct instead of a static one shared with other calls.
    localtime_r(&now, &t);
    // struct tm counts years from 1900 and months from 0, hence the two additions.
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::string blockAsmText(const std::vector<int>& values, AsmDialect dialect, const EditorWindow& w,
                         const DateTime& when) {
    // Without a grid no label is written, so the name may be empty.
    return blockAsmText(std::vector<std::vector<int>>{values}, dialect, w, when, {}, false);
}

std::string blockAsmText(const std::vector<std::vector<int>>& tiles, AsmDialect dialect, const EditorWindow& tile,
                         const DateTime& when, std::string_view name, bool grid) {
    const AsmDialectEntry& d = asmDialectEntry(dialect);
    std::string text;
    const auto line = [&text](const std::string& s) { text += s + "\r\n"; };
    line(std::string("; GFX Block ASM file created with Vextor ") + kProgramVersion);
    line(std::string("; Target Cross-assembler: ") + d.targetName);
    line("; Creation date: " + twoDigits(when.day) + ", " + twoDigits(when.month) + ", " + padded(when.year, 4));
    line("; Creation time: " + twoDigits(when.hour) + ":" + twoDigits(when.minute) + ":" + twoDigits(when.second));
    line("; size: " + std::to_string(tile.width()) + ", " + std::to_string(tile.height()) + " pixel.");
    if (grid) line("; tiles: " + std::to_string(tiles.size()));
    line("");
    for (size_t t = 0; t < tiles.size(); ++t) {
        // The label comes before the tile's size header and mask, so it addresses the whole staged
        // run and not the first graphic byte.
        if (grid) line(tileName(name, t) + ":");
        appendAsmData(text, tiles[t], d);
    }
    return text;
}

std::optional<std::vector<uint8_t>> blockFileBytes(const std::vector<std::vector<int>>& tiles,
                                                   const BlockExportSettings& settings, const EditorWindow& tile,
                                                   const DateTime& when, std::string_view name) {
    // Decided by the settings, not by the number of tiles: a grid that yields a single tile still
    // labels it NAME_0.
    const bool grid = settings.tileWidth > 0 && settings.tileHeight > 0;
    const auto textBytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    if (settings.format == BlockFormat::Asm)
        return textBytes(blockAsmText(tiles, settings.dialect, tile, when, name, grid));
    if (settings.format == BlockFormat::C) return textBytes(blockCText(tiles, tile, name, grid));
    std::vector<uint8_t> out;
    // Only the binary formats get this far. They carry no labels, so tiles are told apart by their
    // order alone.
    for (const std::vector<int>& values : tiles) {
        const std::vector<uint8_t> bytes = lowBytes(values);
        if (settings.format == BlockFormat::Cde) {
            out.insert(out.end(), bytes.begin(), bytes.end());
            continue;
        }
        const TapeFormat tape = settings.format == BlockFormat::Tap ? TapeFormat::Tap : TapeFormat::Tzx;
        // One tile that fails gives up the whole file; the blocks already gathered in out are
        // dropped with it.
        if (!writeTapeCode(out, tape, kTapeBlockName, kTapeStart, bytes)) return std::nullopt;
    }
    return out;
}

std::optional<std::vector<uint8_t>> blockFileBytes(const std::vector<int>& values, const BlockExportSettings& settings,
                                                   const EditorWindow& w, const DateTime& when) {
    return blockFileBytes(std::vector<std::vector<int>>{values}, settings, w, when, "gfx");
}

std::optional<std::string> blockFileName(std::string_view answer, BlockFormat format) {
    if (answer.empty()) return std::nullopt;
    // The extension is added without looking for one in the answer: "ship.ASM" saved as ASM
    // becomes "ship.ASM.ASM".
    return std::string(answer) + blockFormatEntry(format).extension;
}

SaveResult exportBlock(const Screen& s, const ScreenKind& kind, const EditorWindow& w,
                       const BlockExportSettings& settings, const std::filesystem::path& dir,
                       const std::string& fileName, const Reporter& reporter, const DateTime& when) {
    // Has to come before saveFile: the callback below takes tiles.front(), which needs a grid that
    // fits. The text goes both to the reporter and into the result.
    if (auto problem = gridProblem(w, settings)) {
        reporter.reportError(*problem);
        return {.message = *problem};
    }
    // The contents callback captures by reference, so it may run only while this call is active
    // and its arguments are alive.
    return saveFile({.dir = dir,
                     .fileName = fileName,
                     .contents =
                         [&] {
                             const std::vector<EditorWindow> tiles = blockTiles(w, settings);
                             // The stem drops the last extension, so "ship.h" names its arrays and
                             // defines after "ship".
                             const std::string name = cIdentifier(std::filesystem::path(fileName).stem().string());
                             // All tiles of a grid have the same size, so the first one supplies
                             // the size printed in the source headers.
                             return blockFileBytes(stageTiles(s, kind, w, settings), settings, tiles.front(), when, name);
                         },
                     .savedText = std::string(kBlockSavedText)},
                    reporter);
}

}  // namespace vextor
