// Windows and OS/2 bitmaps, read by hand: every header from the 12-byte OS/2 core header to the
// V5 header, 1 to 32 bits per pixel, RLE4/RLE8 and bit-field masks. Alpha is ignored: the 32-bit
// "reserved" byte holds garbage in many files, and the picture is used as plain RGB.
#include <algorithm>
#include <array>
#include <bit>
#include <new>

#include "picture/decode_common.h"

namespace vextor {
namespace {

enum Compression : uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6,
};

uint32_t le16(std::span<const uint8_t> b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }
uint32_t le32(std::span<const uint8_t> b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// One colour channel of a 16- or 32-bit pixel: the masked bits scaled to 0..255 by rounding,
// so that a 5-bit 31 and an 8-bit 255 both mean full intensity.
class Channel {
public:
    explicit Channel(uint32_t mask) : mask_(mask) {
        if (mask == 0) return;
        shift_ = std::countr_zero(mask);
        max_ = mask >> shift_;
        if (max_ <= 0xFFFF) {  // small channels go through a table; wide ones divide
            table_.resize(size_t(max_) + 1);
            for (uint32_t v = 0; v <= max_; ++v) table_[v] = scale(v);
        }
    }
    int operator()(uint32_t pixel) const {
        if (max_ == 0) return 0;
        uint32_t v = (pixel & mask_) >> shift_;
        return table_.empty() ? scale(v) : table_[v];
    }

private:
    uint8_t scale(uint32_t v) const { return uint8_t((uint64_t(v) * 255 + max_ / 2) / max_); }
    uint32_t mask_ = 0;
    int shift_ = 0;
    uint32_t max_ = 0;
    std::vector<uint8_t> table_;
};

struct Header {
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = kRgb;
    uint32_t masks[3] = {0, 0, 0};
    size_t paletteStart = 0;
    size_t paletteEntries = 0;
    size_t paletteEntrySize = 4;
    size_t dataStart = 0;
};

constexpr const char* kEndsEarlyText = "BMP data ends early";

// Fills `h` from the file's headers; the reason when they cannot be read, else empty.
std::string readHeader(std::span<const uint8_t> b, Header& h, const PictureDecodeOptions& options) {
    if (b.size() < 2 || b[0] != 'B' || b[1] != 'M') return "not a BMP file";
    if (b.size() < 18) return kEndsEarlyText;
    const uint32_t offBits = le32(b, 10);
    const uint32_t headerSize = le32(b, 14);
    if (headerSize > b.size() - 14) return kEndsEarlyText;
    uint32_t colorsUsed = 0;
    if (headerSize == 12) {  // OS/2 1.x core header: 16-bit unsigned sides, 3-byte palette entries
        h.width = le16(b, 18);
        h.height = le16(b, 20);
        h.bitCount = int(le16(b, 24));
        h.paletteEntrySize = 3;
    } else if (headerSize >= 16) {
        // OS/2 2.x headers may stop anywhere after 16 bytes; absent fields read as 0.
        auto field32 = [&](size_t at) { return at + 4 <= headerSize ? le32(b, 14 + at) : 0u; };
        h.width = int32_t(field32(4));
        h.height = int32_t(field32(8));
        h.bitCount = int(le16(b, 14 + 14));
        h.compression = field32(16);
        colorsUsed = field32(32);
        const bool os2v2 = headerSize < 40 || headerSize == 64;
        if (os2v2 && (h.compression == 3 || h.compression == 4)) {
            return "BMP: OS/2 Huffman and RLE24 compression are not read";
        }
        if (h.height < 0) {
            h.topDown = true;
            h.height = -h.height;
        }
    } else {
        return "BMP: unknown header size " + std::to_string(headerSize);
    }
    if (auto refusal = pictureSizeRefusal(h.width, h.height, options); !refusal.empty()) return refusal;
    const std::string badDepth = "BMP: " + std::to_string(h.bitCount) + " bits per pixel with compression " +
                                 std::to_string(h.compression) + " are not read";

    size_t afterHeader = 14 + size_t(headerSize);
    switch (h.compression) {
    case kRgb:
        if (h.bitCount == 16) {
            h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
        } else if (h.bitCount == 32) {
            h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
        } else if (h.bitCount != 1 && h.bitCount != 2 && h.bitCount != 4 && h.bitCount != 8 &&
                   h.bitCount != 24) {
            return badDepth;
        }
        break;
    case kRle8:
        if (h.bitCount != 8) return badDepth;
        break;
    case kRle4:
        if (h.bitCount != 4) return badDepth;
        break;
    case kBitFields:
    case kAlphaBitFields: {
        if (h.bitCount != 16 && h.bitCount != 32) return badDepth;
        // The plain 40-byte header keeps its masks after the header; the later ones inside it.
        const size_t maskAt = 14 + 40;
        if (headerSize < 52) {
            afterHeader += h.compression == kAlphaBitFields ? 16 : 12;
            if (afterHeader > b.size()) return kEndsEarlyText;
        }
        for (int i = 0; i < 3; ++i) h.masks[i] = le32(b, maskAt + 4 * size_t(i));
        break;
    }
    default:
        // embedded JPEG/PNG and OS/2 Huffman are not read
        return "BMP: compression " + std::to_string(h.compression) + " is not read";
    }

    h.paletteStart = afterHeader;
    if (h.bitCount <= 8) {
        const size_t full = size_t(1) << h.bitCount;
        h.paletteEntries = colorsUsed != 0 ? std::min<size_t>(colorsUsed, full) : full;
        // Some writers (OS/2 ones especially) store fewer entries than they declare and let the
        // pixel offset say so; believe the offset.
        if (offBits > h.paletteStart) {
            h.paletteEntries = std::min(h.paletteEntries, (offBits - h.paletteStart) / h.paletteEntrySize);
        }
        if (h.paletteStart + h.paletteEntries * h.paletteEntrySize > b.size()) return kEndsEarlyText;
    }
    h.dataStart = offBits != 0 ? offBits : h.paletteStart + h.paletteEntries * h.paletteEntrySize;
    if (h.dataStart > b.size()) return kEndsEarlyText;
    return {};
}

// Runs of RLE8/RLE4 into a picture that starts black; skipped pixels (delta, early end of
// line or of bitmap) stay black. Runs that overshoot the row end are clipped: ImageMagick, for
// one, encodes the row padding as pixels. A stream that ends before every row is reached is
// truncated and refused.
bool decodeRle(std::span<const uint8_t> b, const Header& h, const std::array<uint32_t, 256>& palette,
               RgbImage& out) {
    const bool four = h.compression == kRle4;
    const int width = int(h.width), height = int(h.height);
    size_t pos = h.dataStart;
    int x = 0, row = 0;
    auto put = [&](int index) {
        if (x < width) out.set(x, h.topDown ? row : height - 1 - row, palette[size_t(index)]);
        ++x;
    };
    while (row < height) {
        if (b.size() - pos < 2) return false;
        const int count = b[pos], value = b[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int i = 0; i < count && x < width; ++i) put(four ? (i & 1 ? value & 15 : value >> 4) : value);
            continue;
        }
        switch (value) {
        case 0:  // end of line
            x = 0;
            ++row;
            break;
        case 1:  // end of bitmap
            return true;
        case 2:  // delta
            if (b.size() - pos < 2) return false;
            x = std::min(x + b[pos], width);
            row += b[pos + 1];
            pos += 2;
            break;
        default: {  // absolute run, padded to a 16-bit boundary
            const size_t bytes = four ? (size_t(value) + 1) / 2 : size_t(value);
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (b.size() - pos < padded) return false;
            for (int i = 0; i < value && x < width; ++i) {
                const uint8_t byte = b[pos + (four ? size_t(i) / 2 : size_t(i))];
                put(four ? (i & 1 ? byte & 15 : byte >> 4) : byte);
            }
            pos += padded;
            break;
        }
        }
    }
    return true;
}

size_t rowStride(const Header& h) { return (size_t(h.width) * size_t(h.bitCount) + 31) / 32 * 4; }

// Uncompressed rows; the caller has checked that they are all there.
void decodeRows(std::span<const uint8_t> b, const Header& h, const std::array<uint32_t, 256>& palette,
                RgbImage& out) {
    const int width = int(h.width), height = int(h.height), bits = h.bitCount;
    const size_t stride = rowStride(h);
    const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
    const bool plain32 = bits == 32 && h.masks[0] == 0xFF0000 && h.masks[1] == 0xFF00 && h.masks[2] == 0xFF;
    for (int row = 0; row < height; ++row) {
        const uint8_t* src = b.data() + h.dataStart + stride * size_t(row);
        uint32_t* dst = out.pixels.data() + size_t(h.topDown ? row : height - 1 - row) * size_t(width);
        if (bits <= 8) {
            const int perByte = 8 / bits, mask = (1 << bits) - 1;
            for (int x = 0; x < width; ++x) {
                const int shift = 8 - bits * (x % perByte + 1);
                dst[x] = palette[size_t((src[x / perByte] >> shift) & mask)];
            }
        } else if (bits == 24) {
            for (int x = 0; x < width; ++x, src += 3) dst[x] = packRgb(src[2], src[1], src[0]);
        } else if (plain32) {
            for (int x = 0; x < width; ++x, src += 4) dst[x] = packRgb(src[2], src[1], src[0]);
        } else if (bits == 32) {
            for (int x = 0; x < width; ++x, src += 4) {
                const uint32_t p = uint32_t(src[0]) | uint32_t(src[1]) << 8 | uint32_t(src[2]) << 16 |
                                   uint32_t(src[3]) << 24;
                dst[x] = packRgb(red(p), green(p), blue(p));
            }
        } else {  // 16
            for (int x = 0; x < width; ++x, src += 2) {
                const uint32_t p = uint32_t(src[0]) | uint32_t(src[1]) << 8;
                dst[x] = packRgb(red(p), green(p), blue(p));
            }
        }
    }
}

}  // namespace

PictureLoad decodeBmp(std::span<const uint8_t> bytes, const PictureDecodeOptions& options) {
    Header h;
    if (auto refusal = readHeader(bytes, h, options); !refusal.empty()) return refused(refusal);

    // Indices past a short palette show black rather than reading beyond it.
    std::array<uint32_t, 256> palette{};
    for (size_t i = 0; i < h.paletteEntries; ++i) {
        const size_t at = h.paletteStart + i * h.paletteEntrySize;
        palette[i] = packRgb(bytes[at + 2], bytes[at + 1], bytes[at]);
    }

    try {
        if (h.compression == kRle4 || h.compression == kRle8) {
            RgbImage out(int(h.width), int(h.height));
            if (!decodeRle(bytes, h, palette, out)) return refused(kEndsEarlyText);
            return decoded(std::move(out));
        }
        // The last row's padding may be missing; its pixels may not. Checked before allocating.
        const size_t rowBytes = (size_t(h.width) * size_t(h.bitCount) + 7) / 8;
        if (bytes.size() - h.dataStart < rowStride(h) * size_t(h.height - 1) + rowBytes) return refused(kEndsEarlyText);
        RgbImage out(int(h.width), int(h.height));
        decodeRows(bytes, h, palette, out);
        return decoded(std::move(out));
    } catch (const std::bad_alloc&) {
        return refused(kOutOfMemoryText);
    }
}

}  // namespace vextor
