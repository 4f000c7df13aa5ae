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

int validMethod(int method) { return method >= 1 && method <= 4 ? method : 4; }

void putWordAt(std::vector<uint8_t>& code, int offset, int value) {
    code[size_t(offset)] = uint8_t(value & 0xFF);
    code[size_t(offset) + 1] = uint8_t((value >> 8) & 0xFF);
}

}  // namespace

std::array<uint8_t, kCompressedSourceBytes> buildSourceImage(const Screen& s, int method, AttributeStorage storage) {
    std::array<uint8_t, kCompressedSourceBytes> out{};
    method = validMethod(method);
    if (method == 4) {
        pieceInfo(Piece::PixelsZx).put(s, {}, out.data());
    } else {
        std::array<uint8_t, kBitmapBytes> linear;
        pieceInfo(Piece::PixelsLinear).put(s, {}, linear.data());
        size_t k = 0;
        switch (method) {
        case 1:  // column by column, 192 lines each
            for (int c = 0; c < 32; ++c)
                for (int y = 0; y < kScreenHeight; ++y) out[k++] = linear[size_t(32 * y + c)];
            break;
        case 2:  // character cell by character cell, 8 lines each
            for (int row = 0; row < 24; ++row)
                for (int c = 0; c < 32; ++c)
                    for (int line = 0; line < 8; ++line) out[k++] = linear[size_t(32 * (8 * row + line) + c)];
            break;
        default:  // line by line
            std::copy(linear.begin(), linear.end(), out.begin());
            break;
        }
    }
    if (storage == AttributeStorage::Packed)
        pieceInfo(Piece::Attributes768).put(s, {}, out.data() + kBitmapBytes);
    return out;
}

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
        if (i + 3 < n && source[i + 1] == c && source[i + 2] == c && source[i + 3] == c) {
            size_t run = kMinRun;
            while (run < kMaxRun && i + run < n && source[i + run] == c) ++run;
            out.insert(out.end(), {flag, c, uint8_t(run & 0xFF)});  // a count of 0 means 256
            i += run;
        } else if (c != flag) {
            out.push_back(c);
            ++i;
        } else {
            out.insert(out.end(), {flag, flag, uint8_t(1)});
            ++i;
        }
    }
    return out;
}

std::optional<std::vector<uint8_t>> unpackRuns(std::span<const uint8_t> packed, uint8_t flag, size_t count) {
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
        if (p + 2 > packed.size()) return std::nullopt;
        const uint8_t value = packed[p];
        const size_t run = packed[p + 1] == 0 ? kMaxRun : packed[p + 1];
        p += 2;
        out.insert(out.end(), std::min(run, count - out.size()), value);
    }
    return out;
}

MethodChoice chooseMethod(const Screen& s, int method, AttributeStorage storage) {
    MethodChoice choice;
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
        const int candidate = int(packed.size() + decompressorFor(m).bytes.size());
        choice.candidates[size_t(m - 1)] = candidate;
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
    if (d.attributeOperand >= 0) putWordAt(code, d.attributeOperand, destination + kBitmapBytes);
    return code;
}

CompressedScreen compressScreen(const Screen& s, int method, AttributeStorage storage, int destination) {
    CompressedScreen c;
    c.choice = chooseMethod(s, method, storage);
    c.destination = std::clamp(destination, 0, kMaxDecompressAddress);
    c.body = assembleDecompressor(c.choice.method, c.destination, c.choice.flag);
    c.body.insert(c.body.end(), c.choice.packed.begin(), c.choice.packed.end());
    if (storage == AttributeStorage::BlackedOutWithUnpacked) {
        const size_t at = c.body.size();
        c.body.resize(at + kCompressedAttributeBytes);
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
    return std::string(baseName) + "." + kCompressedTargets[i < std::size(kCompressedTargets) ? i : 0].extension;
}

SaveResult saveCompressedScreen(const Screen& s, const fs::path& dir, const std::string& fileName,
                                const std::string& tapeName, int method, int attributeStorage, int address,
                                int target, int remLine, const Reporter& reporter) {
    const auto storage = static_cast<AttributeStorage>(std::clamp(attributeStorage, 0, 2));
    const auto where = static_cast<CompressedTarget>(std::clamp(target, 0, 4));
    const CompressedScreen c = compressScreen(s, std::clamp(method, 0, 4), storage, address);

    const bool codeBlock = where == CompressedTarget::TapCode || where == CompressedTarget::TzxCode;
    SaveResult r = saveFile({.dir = dir,
                             .fileName = fileName,
                             .contents = [&] { return buildCompressedFile(c, where, tapeName, remLine); },
                             .savedText = compressedDoneText(c),
                             .refusal = codeBlock && overlapsCodeBlock(c) ? std::optional(kCodeOverlapText)
                                                                          : std::nullopt},
                            reporter);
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
