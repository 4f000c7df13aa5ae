// IFF pictures, read by hand: FORM ILBM (bit planes) and FORM PBM (one byte per pixel), stored
// raw or ByteRun1-packed; 1..8 planes through CMAP, extra half-brite, HAM (hold-and-modify) and
// 24/32-plane true colour, direct colour of 1..16 bits a channel (DCOL chunk); an interleaved
// mask plane is skipped.
#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <string>

#include "picture/decode_common.h"

namespace vextor {
namespace {

constexpr uint32_t kCamgExtraHalfBrite = 0x80;
constexpr uint32_t kCamgHam = 0x800;
constexpr int kMaskPlane = 1;  // BMHD masking: mskHasMask
constexpr int kByteRun1 = 1;

uint32_t be16(std::span<const uint8_t> b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; }
uint32_t be32(std::span<const uint8_t> b, size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
bool isId(std::span<const uint8_t> b, size_t at, const char* id) {
    return b[at] == id[0] && b[at + 1] == id[1] && b[at + 2] == id[2] && b[at + 3] == id[3];
}

constexpr const char* kEndsEarlyText = "IFF data ends early";

struct Bitmap {
    int width = 0, height = 0, planes = 0, masking = 0, compression = 0;
};

// Bits of red, green and blue per pixel of a direct-colour picture, in that plane order.
struct DirectColour {
    int bits[3] = {0, 0, 0};
    bool valid(int planes) const {
        for (int b : bits) {
            if (b < 1 || b > 16) return false;
        }
        return bits[0] + bits[1] + bits[2] == planes;
    }
};

// A channel of `bits` bits scaled to 0..255, rounded.
int scaleChannel(uint64_t v, int bits) {
    const uint64_t max = (uint64_t(1) << bits) - 1;
    return int((v * 255 + max / 2) / max);
}

// Unpacks exactly dst.size() bytes. Each plane row is packed on its own, so a run that
// overshoots its row is cut there rather than shifting everything after it.
bool unpackRow(std::span<const uint8_t> body, size_t& pos, std::span<uint8_t> dst, int compression) {
    if (compression != kByteRun1) {
        if (body.size() - pos < dst.size()) return false;
        std::copy_n(body.data() + pos, dst.size(), dst.data());
        pos += dst.size();
        return true;
    }
    size_t out = 0;
    while (out < dst.size()) {
        if (pos >= body.size()) return false;
        const int n = int(int8_t(body[pos++]));
        if (n >= 0) {
            const size_t count = size_t(n) + 1;
            if (body.size() - pos < count) return false;
            const size_t used = std::min(count, dst.size() - out);
            std::copy_n(body.data() + pos, used, dst.data() + out);
            pos += count;
            out += used;
        } else if (n != -128) {  // -128 is a no-op
            if (pos >= body.size()) return false;
            const size_t used = std::min(size_t(1 - n), dst.size() - out);
            std::fill_n(dst.data() + out, used, body[pos++]);
            out += used;
        }
    }
    return true;
}

// Colour register contents for indexed pictures. Without a CMAP the indices are grey levels.
std::array<uint32_t, 256> paletteOf(std::span<const uint8_t> cmap, int indexBits, bool extraHalfBrite) {
    std::array<uint32_t, 256> palette{};
    const size_t colours = std::min<size_t>(size_t(1) << std::min(indexBits, 8), 256);
    if (cmap.empty()) {
        for (size_t i = 0; i < colours; ++i) {
            const int v = colours > 1 ? int(i * 255 / (colours - 1)) : 0;
            palette[i] = packRgb(v, v, v);
        }
    } else {
        for (size_t i = 0; i < std::min<size_t>(cmap.size() / 3, 256); ++i) {
            palette[i] = packRgb(cmap[3 * i], cmap[3 * i + 1], cmap[3 * i + 2]);
        }
    }
    if (extraHalfBrite) {  // colours 32..63 are 0..31 at half intensity
        for (size_t i = 0; i < 32; ++i) {
            const uint32_t c = palette[i];
            palette[i + 32] = packRgb(redOf(c) >> 1, greenOf(c) >> 1, blueOf(c) >> 1);
        }
    }
    return palette;
}

}  // namespace

PictureLoad decodeIlbm(std::span<const uint8_t> bytes, const PictureDecodeOptions& options) {
    if (bytes.size() < 4 || !isId(bytes, 0, "FORM")) return refused("not an IFF picture");
    if (bytes.size() < 12) return refused(kEndsEarlyText);
    const bool chunky = isId(bytes, 8, "PBM ");
    if (!chunky && !isId(bytes, 8, "ILBM")) return refused("not an IFF picture");
    // Writers get the FORM length wrong now and then; the chunks themselves must be whole.
    const size_t formEnd = std::min<size_t>(bytes.size(), size_t(be32(bytes, 4)) + 8);

    std::optional<Bitmap> bitmap;
    std::span<const uint8_t> cmap, body;
    bool haveBody = false;
    uint32_t camg = 0;
    std::optional<DirectColour> direct;
    for (size_t pos = 12; formEnd >= 8 && pos <= formEnd - 8;) {
        const size_t length = be32(bytes, pos + 4);
        if (length > formEnd - pos - 8) return refused(kEndsEarlyText);  // a chunk cut short
        const auto data = bytes.subspan(pos + 8, length);
        if (isId(bytes, pos, "BMHD")) {
            if (length < 20) return refused("IFF: the bitmap header is too short");
            bitmap = Bitmap{int(be16(data, 0)), int(be16(data, 2)), data[8], data[9], data[10]};
        } else if (isId(bytes, pos, "CMAP")) {
            cmap = data;
        } else if (isId(bytes, pos, "CAMG")) {
            if (length >= 4) camg = be32(data, 0);
        } else if (isId(bytes, pos, "DCOL")) {
            if (length >= 3) direct = DirectColour{{data[0], data[1], data[2]}};
        } else if (isId(bytes, pos, "BODY")) {
            body = data;
            haveBody = true;
        }
        pos += 8 + length + (length & 1);  // chunks are padded to even length
    }
    if (!bitmap) return refused("IFF: no bitmap header");
    if (!haveBody) return refused("IFF: no picture data");
    const Bitmap bm = *bitmap;
    if (bm.compression > kByteRun1) return refused("IFF: compression " + std::to_string(bm.compression) + " is not read");

    const bool ham = (camg & kCamgHam) != 0 && !chunky;
    const bool directColour = !chunky && !ham && direct && direct->valid(bm.planes);
    const bool trueColour = !chunky && !ham && !directColour && (bm.planes == 24 || bm.planes == 32);
    if (chunky ? bm.planes != 8 || bm.masking == kMaskPlane
               : bm.planes < 1 || (bm.planes > 8 && !trueColour && !directColour) || (ham && bm.planes < 3)) {
        return refused("IFF: " + std::to_string(bm.planes) + " planes of this kind are not read");
    }

    // One packed unit per plane row (the whole row for PBM, padded to 16 bits either way).
    const size_t unitBytes = chunky ? (size_t(bm.width) + 1) & ~size_t(1) : (size_t(bm.width) + 15) / 16 * 2;
    const int units = chunky ? 1 : bm.planes + (bm.masking == kMaskPlane ? 1 : 0);
    const size_t rowBytes = unitBytes * size_t(units);
    // ByteRun1 yields at most 64 bytes per input byte, which bounds what a BODY can hold; the
    // check comes before anything is allocated.
    const uint64_t maxOut = bm.compression == kByteRun1 ? uint64_t(body.size()) * 64 : body.size();
    const int64_t rowStore = int64_t(rowBytes) + int64_t(bm.width) * int64_t(sizeof(uint64_t));
    if (auto refusal = pictureSizeRefusal(bm.width, bm.height, options, rowStore); !refusal.empty()) {
        return refused(refusal);
    }
    if (uint64_t(rowBytes) * uint64_t(bm.height) > maxOut) return refused(kEndsEarlyText);

    try {
        const bool halfBrite = (camg & kCamgExtraHalfBrite) != 0 && bm.planes == 6 && !ham;
        const int indexBits = ham ? bm.planes - 2 : bm.planes;
        const auto palette = paletteOf(cmap, indexBits, halfBrite);

        RgbImage out(bm.width, bm.height);
        std::vector<uint8_t> row(rowBytes);
        std::vector<uint64_t> value(size_t(bm.width));
        size_t pos = 0;
        for (int y = 0; y < bm.height; ++y) {
            for (int u = 0; u < units; ++u) {
                const std::span<uint8_t> unit(row.data() + size_t(u) * unitBytes, unitBytes);
                if (!unpackRow(body, pos, unit, bm.compression)) return refused(kEndsEarlyText);
            }
            uint32_t* dst = out.pixels.data() + size_t(y) * size_t(bm.width);
            if (chunky) {
                for (int x = 0; x < bm.width; ++x) dst[x] = palette[row[size_t(x)]];
                continue;
            }
            // Gather each pixel's bits, plane 0 the lowest; the mask plane is never read.
            std::fill(value.begin(), value.end(), uint64_t(0));
            for (int p = 0; p < bm.planes; ++p) {
                const uint8_t* plane = row.data() + size_t(p) * unitBytes;
                for (int x = 0; x < bm.width; x += 8) {
                    const uint64_t byte = plane[x >> 3];
                    if (byte == 0) continue;
                    for (int k = 0; k < 8 && x + k < bm.width; ++k) {
                        value[size_t(x + k)] |= ((byte >> (7 - k)) & 1) << p;
                    }
                }
            }
            if (trueColour) {  // planes 0-7 red, 8-15 green, 16-23 blue, the rest alpha
                for (int x = 0; x < bm.width; ++x) {
                    const uint64_t v = value[size_t(x)];
                    dst[x] = packRgb(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF));
                }
            } else if (directColour) {  // red's planes first, then green's, then blue's
                const int r = direct->bits[0], g = direct->bits[1], b = direct->bits[2];
                for (int x = 0; x < bm.width; ++x) {
                    const uint64_t v = value[size_t(x)];
                    dst[x] = packRgb(scaleChannel(v & ((uint64_t(1) << r) - 1), r),
                                     scaleChannel(v >> r & ((uint64_t(1) << g) - 1), g),
                                     scaleChannel(v >> (r + g) & ((uint64_t(1) << b) - 1), b));
                }
            } else if (ham) {
                // The two top planes say hold (take a register) or modify one channel of the
                // previous pixel. A modify value replaces the channel's upper bits and the lower
                // bits carry over, as the display hardware does. Each row starts from colour 0.
                const int bits = bm.planes - 2;  // 1..6
                const uint32_t low = (1u << bits) - 1;
                const int keep = (1 << (8 - bits)) - 1;
                auto modify = [&](int old, uint32_t v) { return int(v << (8 - bits)) | (old & keep); };
                int r = redOf(palette[0]), g = greenOf(palette[0]), b = blueOf(palette[0]);
                for (int x = 0; x < bm.width; ++x) {
                    const uint32_t v = uint32_t(value[size_t(x)] & low);
                    switch (value[size_t(x)] >> bits) {
                    case 0:
                        r = redOf(palette[v]), g = greenOf(palette[v]), b = blueOf(palette[v]);
                        break;
                    case 1: b = modify(b, v); break;
                    case 2: r = modify(r, v); break;
                    default: g = modify(g, v); break;
                    }
                    dst[x] = packRgb(r, g, b);
                }
            } else {
                for (int x = 0; x < bm.width; ++x) dst[x] = palette[size_t(value[size_t(x)])];
            }
        }
        return decoded(std::move(out));
    } catch (const std::bad_alloc&) {
        return refused(kOutOfMemoryText);
    }
}

}  // namespace vextor
