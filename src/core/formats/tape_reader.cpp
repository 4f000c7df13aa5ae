/*
 * Splits a tape image into blocks and turns them into entries, notes and problem messages.
 * readTape chooses the TAP or TZX walker by the signature; the walker finds where each block ends
 * and hands data blocks to one Collector, which checks them and holds a header back until its data
 * block arrives. Blocks must reach the Collector in tape order, and each walker ends with
 * finishPendingHeader so that a header left over at the end is reported too.
 */
#include "formats/tape_reader.h"

#include <algorithm>
#include <cstdio>

namespace vextor {

namespace {

// How long a TZX block is: `fixed` bytes after the ID plus `scale` times the number of
// `lengthBytes` bytes at `lengthAt` (no length field when lengthBytes is 0). The data blocks
// keep flag, payload and checksum right after their fixed part.
struct TzxBlockType {
    uint8_t id;
    const char* name;
    int fixed;
    int lengthAt;
    int lengthBytes;
    int scale;
    bool data;
};

// In each row lengthAt plus lengthBytes stays within fixed; readTzxBlocks relies on this, as it
// checks only for the fixed bytes before it reads the length. A pulse sequence with a count of 5
// takes 1 + 5 * 2 = 11 bytes after its ID.
constexpr TzxBlockType kTzxBlockTypes[] = {
    {0x10, "standard speed data", 4, 2, 2, 1, true},
    {0x11, "turbo speed data", 18, 15, 3, 1, true},
    {0x12, "pure tone", 4, 0, 0, 0, false},
    {0x13, "pulse sequence", 1, 0, 1, 2, false},
    {0x14, "pure data", 10, 7, 3, 1, false},
    {0x15, "direct recording", 8, 5, 3, 1, false},
    {0x18, "CSW recording", 4, 0, 4, 1, false},
    {0x19, "generalized data", 4, 0, 4, 1, false},
    {0x20, "pause", 2, 0, 0, 0, false},
    {0x21, "group start", 1, 0, 1, 1, false},
    {0x22, "group end", 0, 0, 0, 0, false},
    {0x23, "jump", 2, 0, 0, 0, false},
    {0x24, "loop start", 2, 0, 0, 0, false},
    {0x25, "loop end", 0, 0, 0, 0, false},
    {0x26, "call sequence", 2, 0, 2, 2, false},
    {0x27, "return from sequence", 0, 0, 0, 0, false},
    {0x28, "select block", 2, 0, 2, 1, false},
    {0x2A, "stop the tape if in 48K mode", 4, 0, 4, 1, false},
    {0x2B, "set signal level", 4, 0, 4, 1, false},
    {0x30, "text description", 1, 0, 1, 1, false},
    {0x31, "message", 2, 1, 1, 1, false},
    {0x32, "archive info", 2, 0, 2, 1, false},
    {0x33, "hardware type", 1, 0, 1, 3, false},
    {0x35, "custom info", 20, 16, 4, 1, false},
    {0x5A, "glue", 9, 0, 0, 0, false},
};
// Blocks of later versions of the format all start with a 4-byte length.
constexpr TzxBlockType kUnknownTzxBlock{0, "unknown", 4, 0, 4, 1, false};
constexpr uint8_t kTzxGlue = 0x5A;

const TzxBlockType& tzxBlockType(uint8_t id) {
    for (const TzxBlockType& t : kTzxBlockTypes)
        if (t.id == id) return t;
    return kUnknownTzxBlock;
}

size_t readNumber(const uint8_t* p, int bytes) {
    // Goes from the last byte back to the first because the numbers are stored low byte first: 34
    // 12 gives 0x1234. The caller makes sure the bytes are there.
    size_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

std::string blockText(int block) { return "Block " + std::to_string(block) + ": "; }

std::string hexByte(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", v & 0xFFu);
    return text;
}

std::string bytesText(size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

TapeHeader parseHeader(std::span<const uint8_t> p) {
    TapeHeader h;
    h.type = p[0];
    h.name.assign(p.begin() + 1, p.begin() + 11);
    // For a name of ten spaces the search gives npos, and npos + 1 wraps to 0, so the whole name
    // is erased.
    h.name.erase(h.name.find_last_not_of(' ') + 1);
    h.length = int(readNumber(&p[11], 2));
    h.param1 = int(readNumber(&p[13], 2));
    h.param2 = int(readNumber(&p[15], 2));
    return h;
}

// Collects the blocks and pairs each header with the data block right after it.
class Collector {
public:
    explicit Collector(TapeContents& out) : out_(out) {}

    // One block's bytes after its length: flag, payload, checksum.
    void block(int number, std::span<const uint8_t> body) {
        // Two bytes, flag and checksum, are enough: such a block passes with an empty payload. A
        // shorter one still comes between a pending header and its data, so that header is given
        // up.
        if (body.size() < 2) {
            finishPendingHeader();
            problem(number, body.empty() ? "empty block" : "block of 1 byte holds no checksum");
            return;
        }
        uint8_t x = 0;
        for (uint8_t b : body.first(body.size() - 1)) x ^= b;
        const std::string checksumProblem =
            x == body.back() ? std::string()
                             : "wrong checksum (" + hexByte(body.back()) + " stored, " + hexByte(x) + " computed)";
        const std::span<const uint8_t> payload = body.subspan(1, body.size() - 2);
        // Flag and size together make a header; a block with flag 0 and another payload size is
        // taken as data.
        if (body[0] == kTapeHeaderFlag && payload.size() == size_t(kTapeHeaderPayload)) {
            finishPendingHeader();
            if (!checksumProblem.empty()) {
                problem(number, "header " + checksumProblem);
                // The header is not kept, so a data block right after it becomes an entry without
                // one.
                return;
            }
            pending_ = parseHeader(payload);
            pendingBlock_ = number;
            return;
        }
        TapeEntry e;
        e.block = number;
        e.flag = body[0];
        e.data.assign(payload.begin(), payload.end());
        if (pending_) {
            e.header = pending_;
            e.headerBlock = pendingBlock_;
            // Used up whether or not the lengths agree, so a header serves one block at most.
            pending_.reset();
            if (size_t(e.header->length) != e.data.size())
                e.problem = blockText(number) + "the header (block " + std::to_string(e.headerBlock) + ") announces " +
                            bytesText(size_t(e.header->length)) + ", the block holds " + bytesText(e.data.size());
        }
        // A length mismatch wins over a wrong checksum, leaving one message per entry. The entry
        // is stored even when bad, with usable() false.
        if (e.problem.empty() && !checksumProblem.empty()) e.problem = blockText(number) + checksumProblem;
        if (!e.problem.empty()) out_.problems.push_back(e.problem);
        out_.entries.push_back(std::move(e));
    }

    void problem(int number, const std::string& text) { out_.problems.push_back(blockText(number) + text); }
    void note(int number, const std::string& text) { out_.notes.push_back(blockText(number) + text); }

    // A header that no data block follows.
    void finishPendingHeader() {
        if (pending_) problem(pendingBlock_, "header of \"" + pending_->name + "\" without its data block");
        pending_.reset();
    }

private:
    TapeContents& out_;
    // Set by a good header and cleared by the next call of block() or finishPendingHeader(),
    // unless that block is another good header, which takes its place.
    std::optional<TapeHeader> pending_;
    int pendingBlock_ = 0;
};

void readTapBlocks(std::span<const uint8_t> bytes, Collector& c) {
    size_t at = 0;
    for (int number = 1; at < bytes.size(); ++number) {
        const size_t left = bytes.size() - at;
        if (left < 2) {
            c.problem(number, "cut off: " + bytesText(left) + " where a block length should be");
            break;
        }
        const size_t length = readNumber(&bytes[at], 2);
        // The test above keeps left - 2 from wrapping. A length of 0 passes and is reported by
        // block(). The bytes 03 00 FF 01 FE make one entry holding 01, since FF xor 01 is FE.
        if (length > left - 2) {
            c.problem(number, "length " + std::to_string(length) + " runs past the end of the tape (" +
                                  bytesText(left - 2) + " left)");
            break;
        }
        c.block(number, bytes.subspan(at + 2, length));
        at += 2 + length;
    }
    c.finishPendingHeader();
}

void readTzxBlocks(std::span<const uint8_t> bytes, Collector& c) {
    size_t at = sizeof kTzxSignature;
    // Counts each block with an ID, skipped and glue blocks included; the signature at the start
    // has no number.
    for (int number = 1; at < bytes.size(); ++number) {
        const uint8_t id = bytes[at++];
        const TzxBlockType& t = tzxBlockType(id);
        const size_t left = bytes.size() - at;
        const std::string what = "TZX block " + hexByte(id) + " (" + t.name + ")";
        if (left < size_t(t.fixed)) {
            c.problem(number, what + " cut off: " + bytesText(left) + " of its " + bytesText(size_t(t.fixed)) +
                                  " header");
            break;
        }
        const size_t length = t.lengthBytes ? readNumber(&bytes[at + size_t(t.lengthAt)], t.lengthBytes) : 0;
        const size_t tail = length * size_t(t.scale);
        if (tail > left - size_t(t.fixed)) {
            c.problem(number, what + " length " + std::to_string(tail) + " runs past the end of the tape (" +
                                  bytesText(left - size_t(t.fixed)) + " left)");
            break;
        }
        // Skipped blocks leave a pending header alone, so a pause between header and data does not
        // part them.
        if (t.data) {
            c.block(number, bytes.subspan(at + size_t(t.fixed), tail));
        } else if (id != kTzxGlue) {
            // A glue block only marks where two images were joined; it says nothing worth a note.
            c.note(number, what + " skipped");
        }
        at += size_t(t.fixed) + tail;
    }
    c.finishPendingHeader();
}

}  // namespace

TapeContents readTape(std::span<const uint8_t> bytes) {
    TapeContents out;
    Collector c(out);
    // Compares the text and the end-of-text byte only; the two version bytes may hold anything but
    // must be present.
    const bool tzx = bytes.size() >= 8 && std::equal(kTzxSignature, kTzxSignature + 8, bytes.begin());
    if (tzx) {
        out.format = TapeFormat::Tzx;
        if (bytes.size() < sizeof kTzxSignature) c.problem(1, "TZX signature cut off");
        else readTzxBlocks(bytes, c);
    } else {
        readTapBlocks(bytes, c);
    }
    return out;
}

std::string tapeEntryTypeName(const TapeEntry& e) {
    if (!e.header) return "data";
    switch (e.header->type) {
    case 0: return "Program";
    case 1: return "Number array";
    case 2: return "Character array";
    case 3: return "CODE";
    default: return "type " + std::to_string(e.header->type);
    }
}

}  // namespace vextor
