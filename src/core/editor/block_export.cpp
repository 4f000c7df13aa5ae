#include "editor/block_export.h"

#include <cstdio>
#include <ctime>

#include "base/version.h"
#include "formats/tape.h"

namespace vextor {

namespace {

constexpr char kTapeBlockName[] = "GFX";
constexpr int kTapeStart = 32768;

// Bit 7 is the leftmost of the eight pixels from (x, y); a window need not start on a byte.
int bitmapByte(const Screen& s, int x, int y) {
    int byte = 0;
    for (int i = 0; i < 8; ++i) byte = byte << 1 | (s.pixel(x + i, y) == 1);
    return byte;
}

int attributeByteOf(const Screen& s, int column, int row) {
    const size_t i = size_t(column + 32 * row);
    return attributeByte(s.ink[i], s.paper[i], s.bright[i]);
}

void stageHeader(std::vector<int>& out, SizeHeader header, int w, int h) {
    switch (header) {
    case SizeHeader::None: break;
    case SizeHeader::Pixels: out.insert(out.end(), {w, h}); break;
    case SizeHeader::SamPut: out.insert(out.end(), {0, w / 2, h}); break;
    case SizeHeader::CharsPixels: out.insert(out.end(), {w / 8, h}); break;
    case SizeHeader::CharsChars: out.insert(out.end(), {w / 8, h / 8}); break;
    }
}

// Two pixels a byte, the last one of an odd window taken from just beyond it.
void stageSam(std::vector<int>& out, const Screen& s, const EditorWindow& w) {
    for (int y = w.y1; y <= w.y2; ++y)
        for (int j = 0; j < w.width(); j += 2) out.push_back(16 * s.pixel(w.x1 + j, y) + s.pixel(w.x1 + j + 1, y));
}

// Pixels past the last whole byte of a line are dropped.
void stageZx(std::vector<int>& out, const Screen& s, const EditorWindow& w, int lines,
             const BlockExportSettings& settings) {
    const int bytes = w.width() / 8;
    const int firstColumn = w.x1 / 8, firstRow = w.y1 / lines;
    const auto stageLine = [&](int y) {
        for (int c = 0; c < bytes; ++c) out.push_back(bitmapByte(s, w.x1 + 8 * c, y));
    };
    const auto stageAttributeRow = [&](int row) {
        for (int c = 0; c < bytes; ++c) out.push_back(attributeByteOf(s, firstColumn + c, row));
    };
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

std::string padded(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return text;
}

std::string twoDigits(int v) { return padded(v, 2); }

// The row whose key is `key`; a value outside the list (a cast from a bad index) reads as the first.
template <class Row, size_t N, class Key>
const Row& rowOf(const Row (&table)[N], Key Row::*member, Key key) {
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

std::vector<int> stageBlock(const Screen& s, const ScreenKind& kind, const EditorWindow& w,
                            const BlockExportSettings& settings) {
    std::vector<int> out;
    stageHeader(out, settings.sizeHeader, w.width(), w.height());
    if (kind.editor.sam)
        stageSam(out, s, w);
    else if (const int lines = windowCellHeight(kind))
        stageZx(out, s, w, lines, settings);
    return out;
}

DateTime localDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::string blockAsmText(const std::vector<int>& values, AsmDialect dialect, const EditorWindow& w,
                         const DateTime& when) {
    const AsmDialectEntry& d = asmDialectEntry(dialect);
    std::string text;
    const auto line = [&text](const std::string& s) { text += s + "\r\n"; };
    line(std::string("; GFX Block ASM file created with Vextor ") + kProgramVersion);
    line(std::string("; Target Cross-assembler: ") + d.targetName);
    line("; Creation date: " + twoDigits(when.day) + ", " + twoDigits(when.month) + ", " + padded(when.year, 4));
    line("; Creation time: " + twoDigits(when.hour) + ":" + twoDigits(when.minute) + ":" + twoDigits(when.second));
    line("; size: " + std::to_string(w.width()) + ", " + std::to_string(w.height()) + " pixel.");
    line("");
    for (size_t i = 0; i < values.size(); i += size_t(d.valuesPerLine)) {
        std::string data = d.prefix;
        for (size_t j = i; j < values.size() && j < i + size_t(d.valuesPerLine); ++j)
            data += (j > i ? "," : "") + padded(values[j], d.digits);
        line(data);
    }
    if (d.emptyLineAfterFullLine && values.size() % size_t(d.valuesPerLine) == 0) line("");
    return text;
}

std::optional<std::vector<uint8_t>> blockFileBytes(const std::vector<int>& values, const BlockExportSettings& settings,
                                                   const EditorWindow& w, const DateTime& when) {
    if (settings.format == BlockFormat::Asm) {
        const std::string text = blockAsmText(values, settings.dialect, w, when);
        return std::vector<uint8_t>(text.begin(), text.end());
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(values.size());
    for (int v : values) bytes.push_back(uint8_t(v & 0xff));
    if (settings.format == BlockFormat::Cde) return bytes;
    const TapeFormat tape = settings.format == BlockFormat::Tap ? TapeFormat::Tap : TapeFormat::Tzx;
    std::vector<uint8_t> out;
    if (!writeTapeCode(out, tape, kTapeBlockName, kTapeStart, bytes)) return std::nullopt;
    return out;
}

std::optional<std::string> blockFileName(std::string_view answer, BlockFormat format) {
    if (answer.empty()) return std::nullopt;
    return std::string(answer) + blockFormatEntry(format).extension;
}

SaveResult exportBlock(const Screen& s, const ScreenKind& kind, const EditorWindow& w,
                       const BlockExportSettings& settings, const std::filesystem::path& dir,
                       const std::string& fileName, const Reporter& reporter, const DateTime& when) {
    return saveFile({.dir = dir,
                     .fileName = fileName,
                     .contents = [&] { return blockFileBytes(stageBlock(s, kind, w, settings), settings, w, when); },
                     .savedText = std::string(kBlockSavedText)},
                    reporter);
}

}  // namespace vextor
