/*
 * Packs a standard screen behind a Z80 routine that unpacks it, wraps the result for saving, and
 * reads such bodies back. A save runs from compressScreen through chooseMethod, which reorders the
 * bitmap, picks a flag byte and packs, to assembleDecompressor, which patches that flag and the
 * destination into the routine. buildCompressedFile then makes the bytes of the chosen target, and
 * saveCompressedScreen hands them to the shared save flow. Reading recognises the routine by its
 * bytes, takes the patched values from it and undoes the reordering with the same index function
 * the packer uses.
 */
#include "formats/compression.h"

#include <algorithm>

#include "formats/raw_layouts.h"
#include "formats/tape.h"
#include "formats/z80_routines.h"

namespace vextor {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxRun = 256;
constexpr int kMinRun = 4;  // shorter runs cost no less than their literals

// Anything outside 1..4 counts as the screen's own order here, 0 included; the automatic choice is
// made in chooseMethod and never gets this far.
int validMethod(int method) { return method >= 1 && method <= 4 ? method : 4; }

// Z80 operands hold the low byte first: 16384 is stored as 0, 64.
void putWordAt(std::vector<uint8_t>& code, int offset, int value) {
    code[size_t(offset)] = uint8_t(value & 0xFF);
    code[size_t(offset) + 1] = uint8_t((value >> 8) & 0xFF);
}

}  // namespace

// For each method this maps 0..6143 one to one onto itself, which lets unpacking use it as a
// destination index and fill every byte. For k = 193 method 1 gives 32 * 1 + 1 = 33, the second
// line of the second column; method 2 reaches the same byte at k = 9.
int linearIndexOfSource(int method, int k) {
    switch (validMethod(method)) {
    case 1: return 32 * (k % kScreenHeight) + k / kScreenHeight;  // column by column, 192 lines each
    case 2: return 32 * (8 * (k / 256) + k % 8) + (k / 8) % 32;    // cell by cell, 8 lines each
    case 3: return k;                                               // line by line
    default:                                                        // the screen's own order
        return 32 * ((k / 2048) * 64 + ((k / 32) % 8) * 8 + (k / 256) % 8) + k % 32;
    }
}

std::array<uint8_t, kCompressedSourceBytes> buildSourceImage(const Screen& s, int method, AttributeStorage storage) {
    std::array<uint8_t, kCompressedSourceBytes> out{};
    std::array<uint8_t, kBitmapBytes> linear;
    pieceInfo(Piece::PixelsLinear).put(s, {}, linear.data());
    for (int k = 0; k < kBitmapBytes; ++k) out[size_t(k)] = linear[size_t(linearIndexOfSource(method, k))];
    // Both blacked-out modes leave the last 768 bytes at their initial zeros, so they pack
    // identically; compressScreen adds the real attributes for the one that keeps them.
    if (storage == AttributeStorage::Packed)
        pieceInfo(Piece::Attributes768).put(s, {}, out.data() + kBitmapBytes);
    return out;
}

// A rare flag matters because a flag byte outside a long run costs three bytes in the stream. The
// strict comparison keeps the lowest value on a tie, so the first value that does not occur at all
// wins.
uint8_t leastUsedByte(std::span<const uint8_t> source) {
    std::array<int, 256> count{};
    for (uint8_t b : source) ++count[b];
    uint8_t flag = 0;
    int fewest = kLeastUsedLimit;
    for (int v = 0; v < 256; ++v) {
        if (count[size_t(v)] < fewest) {
            fewest = count[size_t(v)];
            flag = uint8_t(v);
        }
    }
    return flag;
}

std::vector<uint8_t> packRuns(std::span<const uint8_t> source, uint8_t flag) {
    std::vector<uint8_t> out;
    out.reserve(source.size() + 64);
    const size_t n = source.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t c = source[i];
        // Tested before the flag case so that four or more flag bytes also pack as one run; two or
        // three of them cost three bytes each. The bound on i + 3 keeps the look-ahead inside the
        // source.
        if (i + 3 < n && source[i + 1] == c && source[i + 2] == c && source[i + 3] == c) {
            size_t run = kMinRun;
            while (run < kMaxRun && i + run < n && source[i + run] == c) ++run;
            // Longer runs are split: 300 equal bytes give a token with count 0 for 256, then one
            // with count 44.
            out.insert(out.end(), {flag, c, uint8_t(run & 0xFF)});  // a count of 0 means 256
            i += run;
        } else if (c != flag) {
            out.push_back(c);
            ++i;
        } else {
            // A bare flag would be read as the start of a token, so even a single one is written
            // as a run of 1.
            out.insert(out.end(), {flag, flag, uint8_t(1)});
            ++i;
        }
    }
    return out;
}

std::optional<std::vector<uint8_t>> unpackRuns(std::span<const uint8_t> packed, uint8_t flag, size_t count,
                                               size_t* used) {
    std::vector<uint8_t> out;
    out.reserve(count);
    size_t p = 0;
    while (out.size() < count) {
        if (p >= packed.size()) return std::nullopt;
        const uint8_t b = packed[p++];
        if (b != flag) {
            out.push_back(b);
            continue;
        }
        // A token needs its value and count bytes after the flag; a stream that stops between them
        // is rejected.
        if (p + 2 > packed.size()) return std::nullopt;
        const uint8_t value = packed[p];
        const size_t run = packed[p + 1] == 0 ? kMaxRun : packed[p + 1];
        p += 2;
        // The cut protects only the output size; p has already passed the whole token, so `used`
        // points behind it.
        out.insert(out.end(), std::min(run, count - out.size()), value);
    }
    if (used) *used = p;
    return out;
}

namespace {

// The routine the body starts with, its patch points aside; nullptr when none does.
const Z80Decompressor* routineOf(std::span<const uint8_t> body) {
    for (const Z80Decompressor& d : kDecompressors) {
        if (body.size() < d.bytes.size()) continue;
        // Patched bytes differ from save to save and are left out of the comparison. A negative
        // operand means the routine has no such place; for attributes this must be tested, since
        // -1 + 1 would otherwise exempt byte 0.
        auto patched = [&](size_t i) {
            const auto at = int(i);
            return at == d.destinationOperand || at == d.destinationOperand + 1 || at == d.flagOperands[0] ||
                   at == d.flagOperands[1] || (d.attributeOperand >= 0 && (at == d.attributeOperand ||
                                                                          at == d.attributeOperand + 1));
        };
        bool same = true;
        for (size_t i = 0; same && i < d.bytes.size(); ++i) same = patched(i) || body[i] == d.bytes[i];
        // Where a routine holds the flag twice, both copies must agree, or the stream could not be
        // read with a single flag.
        if (same && (d.flagOperands[1] < 0 || body[size_t(d.flagOperands[0])] == body[size_t(d.flagOperands[1])]))
            return &d;
    }
    return nullptr;
}

}  // namespace

std::optional<UnpackedScreen> unpackCompressedScreen(std::span<const uint8_t> body) {
    const Z80Decompressor* d = routineOf(body);
    if (!d) return std::nullopt;
    const uint8_t flag = body[size_t(d->flagOperands[0])];
    const std::span<const uint8_t> stream = body.subspan(d->bytes.size());
    size_t used = 0;
    const auto source = unpackRuns(stream, flag, kCompressedSourceBytes, &used);
    if (!source) return std::nullopt;
    UnpackedScreen u;
    u.method = d->method;
    u.destination = body[size_t(d->destinationOperand)] | body[size_t(d->destinationOperand) + 1] << 8;
    std::array<uint8_t, kBitmapBytes> linear;
    // Two steps go through the line-by-line bitmap: the first undoes the method's order, the
    // second puts the bytes into screen order by reading at method 4's positions.
    for (int k = 0; k < kBitmapBytes; ++k) linear[size_t(linearIndexOfSource(d->method, k))] = (*source)[size_t(k)];
    for (int k = 0; k < kBitmapBytes; ++k) u.screen[size_t(k)] = linear[size_t(linearIndexOfSource(4, k))];
    const auto attributes = source->begin() + kBitmapBytes;
    std::copy(attributes, source->end(), u.screen.begin() + kBitmapBytes);
    // The body has no field for the storage mode, so it is inferred: zero attributes mean blacked
    // out, and exactly 768 bytes left behind the stream mean the real ones follow. A packed screen
    // whose attributes are all zero therefore also reads as blacked out.
    if (std::all_of(attributes, source->end(), [](uint8_t b) { return b == 0; })) {
        const std::span<const uint8_t> behind = stream.subspan(used);
        u.storage = behind.size() == size_t(kCompressedAttributeBytes) ? AttributeStorage::BlackedOutWithUnpacked
                                                                       : AttributeStorage::BlackedOut;
        if (u.storage == AttributeStorage::BlackedOutWithUnpacked)
            std::copy(behind.begin(), behind.end(), u.screen.begin() + kBitmapBytes);
    }
    return u;
}

MethodChoice chooseMethod(const Screen& s, int method, AttributeStorage storage) {
    MethodChoice choice;
    // An explicit method leaves the candidates at zero, and the log prints them so.
    if (method >= 1 && method <= 4) {
        const auto source = buildSourceImage(s, method, storage);
        choice.method = method;
        choice.flag = leastUsedByte(source);
        choice.packed = packRuns(source, choice.flag);
        return choice;
    }
    // The four orders hold the same bytes, so one flag serves them all.
    choice.flag = leastUsedByte(buildSourceImage(s, 4, storage));
    int best = 0;
    for (int m = 1; m <= 4; ++m) {
        std::vector<uint8_t> packed = packRuns(buildSourceImage(s, m, storage), choice.flag);
        // The routine's length counts too, as the whole body is to be short: a 2980-byte stream
        // with a 90-byte routine loses to 3000 with 60.
        const int candidate = int(packed.size() + decompressorFor(m).bytes.size());
        choice.candidates[size_t(m - 1)] = candidate;
        // Zero can stand for no result yet because a packed source is never empty. The strict
        // comparison leaves the lower method in place on a tie.
        if (best == 0 || candidate < best) {
            best = candidate;
            choice.method = m;
            choice.packed = std::move(packed);
        }
    }
    return choice;
}

std::vector<uint8_t> assembleDecompressor(int method, int destination, uint8_t flag) {
    const Z80Decompressor& d = decompressorFor(method);
    std::vector<uint8_t> code(d.bytes.begin(), d.bytes.end());
    destination = std::clamp(destination, 0, kMaxDecompressAddress);
    putWordAt(code, d.destinationOperand, destination);
    for (int f : d.flagOperands)
        if (f >= 0) code[size_t(f)] = flag;
    // Routines with an attribute operand need the address just behind the bitmap: destination
    // 16384 gives 22528.
    if (d.attributeOperand >= 0) putWordAt(code, d.attributeOperand, destination + kBitmapBytes);
    return code;
}

CompressedScreen compressScreen(const Screen& s, int method, AttributeStorage storage, int destination) {
    CompressedScreen c;
    c.choice = chooseMethod(s, method, storage);
    // Clamped as in assembleDecompressor, so that the overlap check works with the address
    // actually patched into the code.
    c.destination = std::clamp(destination, 0, kMaxDecompressAddress);
    // The flag has to be the one the stream was packed with, so the method choice must come before
    // this.
    c.body = assembleDecompressor(c.choice.method, c.destination, c.choice.flag);
    c.body.insert(c.body.end(), c.choice.packed.begin(), c.choice.packed.end());
    if (storage == AttributeStorage::BlackedOutWithUnpacked) {
        const size_t at = c.body.size();
        c.body.resize(at + kCompressedAttributeBytes);
        // The pointer is taken after the resize, which may move the buffer.
        pieceInfo(Piece::Attributes768).put(s, {}, c.body.data() + at);
    }
    return c;
}

std::string compressedDoneText(const CompressedScreen& c) {
    return "Compressed using method " + std::to_string(c.choice.method) + " to " + std::to_string(c.body.size()) +
           " bytes and saved.";
}

std::string compressionLog(const CompressedScreen& c) {
    std::string log = "Used flag: " + std::to_string(c.choice.flag);
    for (int m = 1; m <= 4; ++m)
        log += "\nLength of method " + std::to_string(m) + ": " + std::to_string(c.choice.candidates[size_t(m - 1)]);
    return log;
}

// Compares two half-open ranges, so touching is allowed: destination 43088 ends at 50000 and
// passes, 43089 does not. At the other end, a 3000-byte body permits 53000 and above.
bool overlapsCodeBlock(const CompressedScreen& c) {
    const long codeEnd = kCompressedCodeStart + long(c.body.size());
    return c.destination < codeEnd && kCompressedCodeStart < c.destination + kCompressedSourceBytes;
}

std::optional<std::vector<uint8_t>> buildCompressedFile(const CompressedScreen& c, CompressedTarget target,
                                                        std::string_view tapeName, int remLine) {
    std::vector<uint8_t> out;
    const int line = std::clamp(remLine, 0, kMaxBasicLine);
    bool ok = true;
    switch (target) {
    case CompressedTarget::Cde: return c.body;
    case CompressedTarget::TapCode:
    case CompressedTarget::TzxCode:
        // Only the CODE targets load at the fixed address, so the REM and raw targets are not held
        // to this check.
        if (overlapsCodeBlock(c)) return std::nullopt;
        ok = writeTapeCode(out, target == CompressedTarget::TapCode ? TapeFormat::Tap : TapeFormat::Tzx, tapeName,
                           kCompressedCodeStart, c.body);
        break;
    case CompressedTarget::TapRem: ok = writeTapRemProgram(out, tapeName, c.body, line); break;
    case CompressedTarget::TzxRem: ok = writeTzxRemProgram(out, tapeName, c.body, line); break;
    }
    if (!ok) return std::nullopt;
    return out;
}

std::string compressedFileName(std::string_view baseName, CompressedTarget target) {
    const auto i = static_cast<size_t>(target);
    // A target beyond the table takes the first entry's extension instead of reading past the end.
    return std::string(baseName) + "." + kCompressedTargets[i < std::size(kCompressedTargets) ? i : 0].extension;
}

SaveResult saveCompressedScreen(const Screen& s, const fs::path& dir, const std::string& fileName,
                                const std::string& tapeName, int method, int attributeStorage, int address,
                                int target, int remLine, const Reporter& reporter) {
    // The integers are clamped before the casts, so the switch in buildCompressedFile only meets
    // listed targets.
    const auto storage = static_cast<AttributeStorage>(std::clamp(attributeStorage, 0, 2));
    const auto where = static_cast<CompressedTarget>(std::clamp(target, 0, 4));
    // Clamping sends a method of 9 to 4, whereas chooseMethod on its own would take it as
    // automatic.
    const CompressedScreen c = compressScreen(s, std::clamp(method, 0, 4), storage, address);

    const bool codeBlock = where == CompressedTarget::TapCode || where == CompressedTarget::TzxCode;
    // The contents callback refers to c and the arguments by reference, so it must not be kept
    // beyond this call. The overlap is also passed as a refusal, which gives that case its own
    // text.
    SaveResult r = saveFile({.dir = dir,
                             .fileName = fileName,
                             .contents = [&] { return buildCompressedFile(c, where, tapeName, remLine); },
                             .savedText = compressedDoneText(c),
                             .refusal = codeBlock && overlapsCodeBlock(c) ? std::optional(kCodeOverlapText)
                                                                          : std::nullopt},
                            reporter);
    // Set after the save whatever its result, so a refused or failed save still carries the
    // figures.
    r.log = compressionLog(c);
    return r;
}

SaveResult requestCompressedSave(const Screen& s, const fs::path& dir, const SaveOptions& options,
                                 CompressedTarget target, const Reporter& reporter) {
    // No name at all is refused rather than saved as a bare extension.
    const std::string name = options.fileName.empty() ? std::string() : compressedFileName(options.fileName, target);
    return saveCompressedScreen(s, dir, name, options.tapeName,
                                options.compressionMethod, options.attributeStorage, options.decompressAddress,
                                static_cast<int>(target), options.remLine, reporter);
}

}  // namespace vextor
