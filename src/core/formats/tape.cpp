/*
 * Turns raw data, REM code and whole screens into tape blocks appended to the caller's buffer. The
 * public code and REM writers pass on to writeCode or writeRem, which check sizes and ranges
 * first, build the complete data body, then have appendPair emit a header announcing that body's
 * length and the body after it. writeScreenTape sits on top: it picks the files a screen kind
 * needs and sends each through writeFile. TAP and TZX share the same block bodies and differ only
 * in what is put around them.
 */
#include "formats/tape.h"

#include <string>

namespace vextor {

namespace {

constexpr uint8_t kHeaderFlag = 0x00;
constexpr uint8_t kDataFlag = 0xFF;
constexpr uint8_t kCodeType = 3;
constexpr uint8_t kProgramType = 0;
constexpr int kNoAutostart = 32768;   // also the second parameter of every CODE header
constexpr uint8_t kRemToken = 0xEA;
constexpr uint8_t kEndOfLine = 0x0D;
constexpr int kTzxPause = 1000;       // milliseconds after each block

// "ZXTape!", end-of-text, version 1.00. Repeated, it reads as a TZX glue block (ID 'Z').
constexpr uint8_t kTzxStandardBlock = 0x10;

// Stores the low byte first: 58500 (0xE484) becomes 84 E4. Bits above the sixteenth are dropped,
// so callers check their ranges beforehand.
void putWord(std::vector<uint8_t>& out, int v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}

// A block's bytes after its length: flag, payload, XOR checksum.
struct BlockBody {
    std::vector<uint8_t> bytes;
    explicit BlockBody(uint8_t flag, size_t payload) { bytes.reserve(payload + 2); bytes.push_back(flag); }
    // Must come last and only once, since the checksum covers the flag and every payload byte
    // pushed so far.
    void finish() {
        uint8_t x = 0;
        for (uint8_t b : bytes) x ^= b;
        bytes.push_back(x);
    }
};

// The 17 payload bytes are one type byte, ten name bytes and three words; with flag and checksum
// the body is 19 bytes.
BlockBody headerBlock(uint8_t type, std::string_view name, int length, int param1, int param2) {
    BlockBody h(kHeaderFlag, 17);
    h.bytes.push_back(type);
    const auto n = tapeBlockName(name);
    h.bytes.insert(h.bytes.end(), n.begin(), n.end());
    putWord(h.bytes, length);
    putWord(h.bytes, param1);
    putWord(h.bytes, param2);
    h.finish();
    return h;
}

// For a 19-byte header body TAP gets 13 00 and the body; TZX gets 10 E8 03 in front of the same
// bytes.
void appendBlock(std::vector<uint8_t>& out, TapeFormat format, const BlockBody& b) {
    if (format == TapeFormat::Tzx) {
        out.push_back(kTzxStandardBlock);
        putWord(out, kTzxPause);
    }
    putWord(out, int(b.bytes.size()));
    out.insert(out.end(), b.bytes.begin(), b.bytes.end());
}

void appendPair(std::vector<uint8_t>& out, TapeFormat format, const BlockBody& header,
                const BlockBody& data) {
    if (format == TapeFormat::Tzx) out.insert(out.end(), std::begin(kTzxSignature), std::end(kTzxSignature));
    appendBlock(out, format, header);
    appendBlock(out, format, data);
}

bool writeCode(std::vector<uint8_t>& out, TapeFormat format, std::string_view name, int start,
               std::span<const uint8_t> data) {
    // Checked before anything is appended, so a refusal leaves the buffer as it was. The size
    // limit keeps payload, flag and checksum within the 16-bit block length.
    if (data.size() > size_t(kMaxTapeCodeLength) || start < 0 || start > 0xFFFF) return false;
    const int length = int(data.size());
    BlockBody body(kDataFlag, data.size());
    body.bytes.insert(body.bytes.end(), data.begin(), data.end());
    body.finish();
    appendPair(out, format, headerBlock(kCodeType, name, length, start, kNoAutostart), body);
    return true;
}

bool writeRem(std::vector<uint8_t>& out, TapeFormat format, std::string_view name,
              std::span<const uint8_t> code, int line) {
    if (code.size() > size_t(kMaxRemCodeLength) || line < 0 || line > kMaxBasicLine) return false;
    const int length = int(code.size());
    BlockBody body(kDataFlag, code.size() + 6);
    body.bytes.push_back(uint8_t(line >> 8));  // BASIC keeps line numbers high byte first
    body.bytes.push_back(uint8_t(line & 0xFF));
    // The line's own length counts the REM token, the code and the end byte, but not the four
    // bytes before them: 53 bytes of code give 55 here and 59 in the header.
    putWord(body.bytes, length + 2);
    body.bytes.push_back(kRemToken);
    body.bytes.insert(body.bytes.end(), code.begin(), code.end());
    body.bytes.push_back(kEndOfLine);
    body.finish();
    // The program length and the second parameter are equal because no variables follow the
    // program.
    appendPair(out, format, headerBlock(kProgramType, name, length + 6, kNoAutostart, length + 6), body);
    return true;
}


std::string withSuffix(std::string_view base, char suffix) {
    std::string name(base);
    // NUL means no suffix; pushed into the name it would come out as a '?'.
    if (suffix != '\0') name.push_back(suffix);
    return name;
}

bool writeFile(std::vector<uint8_t>& out, Screen& s, int kind, const RawOptions& o,
               std::string_view baseName, TapeFormat format, const TapeFile& f) {
    const std::vector<uint8_t> bytes =
        f.content.count == 0 ? buildRawImage(s, kind, o) : buildPieces(s, f.content, o.chunks);
    if (bytes.empty()) return false;
    return writeTapeCode(out, format, withSuffix(baseName, f.suffix), f.start, bytes);
}

}  // namespace

std::array<uint8_t, 10> tapeBlockName(std::string_view name) {
    std::array<uint8_t, 10> out;
    out.fill(' ');
    size_t n = 0;
    for (size_t i = 0; i < name.size() && n < out.size();) {
        const auto b = uint8_t(name[i]);
        unsigned cp = b;
        size_t len = 1;
        if (b >= 0xC0 && b < 0xF8) {
            len = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            // Keeps the lead byte's value bits: five, four or three for sequences of two, three or
            // four bytes. C3 A9 starts as 3 and ends as 0xE9, which becomes a single '?'.
            cp = b & (0x3Fu >> (len - 1));
            bool valid = i + len <= name.size();
            for (size_t k = 1; valid && k < len; ++k) {
                const auto c = uint8_t(name[i + k]);
                valid = (c & 0xC0) == 0x80;
                cp = (cp << 6) | (c & 0x3Fu);
            }
            // A broken sequence uses up just its first byte, so C3 41 gives '?' and then 'A'.
            if (!valid) { cp = b; len = 1; }
        }
        // Control codes and the codes above ASCII (keyword tokens, block graphics) would print
        // as something else in a loader's "Bytes:" line.
        out[n++] = cp >= 0x20 && cp < 0x7F ? uint8_t(cp) : uint8_t('?');
        i += len;
    }
    return out;
}

bool writeTapCode(std::vector<uint8_t>& out, std::string_view name, int start, std::span<const uint8_t> data) {
    return writeCode(out, TapeFormat::Tap, name, start, data);
}

bool writeTzxCode(std::vector<uint8_t>& out, std::string_view name, int start, std::span<const uint8_t> data) {
    return writeCode(out, TapeFormat::Tzx, name, start, data);
}

bool writeTapeCode(std::vector<uint8_t>& out, TapeFormat format, std::string_view name, int start,
                   std::span<const uint8_t> data) {
    return writeCode(out, format, name, start, data);
}

bool writeTapRemProgram(std::vector<uint8_t>& out, std::string_view name, std::span<const uint8_t> code,
                        int line) {
    return writeRem(out, TapeFormat::Tap, name, code, line);
}

bool writeTzxRemProgram(std::vector<uint8_t>& out, std::string_view name, std::span<const uint8_t> code,
                        int line) {
    return writeRem(out, TapeFormat::Tzx, name, code, line);
}

bool writeScreenTape(std::vector<uint8_t>& out, Screen& s, int kind, const RawOptions& o,
                     std::string_view baseName, TapeFormat format, int screenSelector) {
    if (savesAsColourDraw(kind, o)) return writeFile(out, s, kind, o, baseName, format, kColourDrawTapeFile);
    const ScreenKind* k = findScreenKind(kind);
    const KindLayout* layout = k ? k->layout(layoutVariant(kind, o)) : nullptr;
    // Past this point k is not null either, which the next test relies on.
    if (!layout) return false;
    if (screenSelector != 0 && !k->frameScreens.empty()) {
        if (screenSelector < 1 || screenSelector > int(k->frameScreens.size())) return true;
        return writeFile(out, s, kind, o, baseName, format, k->frameScreens[size_t(screenSelector - 1)]);
    }
    for (const TapeFile& f : layout->tape)
        if (!writeFile(out, s, kind, o, baseName, format, f)) return false;
    return true;
}

}  // namespace vextor
