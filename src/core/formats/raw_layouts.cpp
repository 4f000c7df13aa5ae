#include "formats/raw_layouts.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace vextor {

namespace {

// One line's pixels as 0/1 bytes. Only the value 1 is ink, as only 1 renders as ink; the
// plain loop lets the compiler vectorise the comparison.
template <typename T>
void inkFlags(const T* row, int count, uint8_t* flags) {
    for (int i = 0; i < count; ++i) flags[i] = uint8_t(row[i] == 1);
}

// Eight 0/1 bytes to one bitmap byte, the first in bit 7. On little-endian machines one
// multiply gathers them: byte i's bit travels to bit 63 - i, and no partial sum carries
// into the top byte.
inline uint8_t packFlags(const uint8_t* f) {
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t v;
        std::memcpy(&v, f, 8);
        return uint8_t((v * 0x8040201008040201ull) >> 56);
    } else {
        unsigned b = 0;
        for (int k = 0; k < 8; ++k) b = (b << 1) | f[k];
        return uint8_t(b);
    }
}

const AttributeArray& inkOf(const Screen& s, AttributeSet set) {
    return set == AttributeSet::First ? s.ink : set == AttributeSet::Second ? s.ink2 : s.ink3;
}
const AttributeArray& paperOf(const Screen& s, AttributeSet set) {
    return set == AttributeSet::First ? s.paper : set == AttributeSet::Second ? s.paper2 : s.paper3;
}
const AttributeArray& brightOf(const Screen& s, AttributeSet set) {
    return set == AttributeSet::First ? s.bright : set == AttributeSet::Second ? s.bright2 : s.bright3;
}

uint8_t cellByte(const Screen& s, AttributeSet set, int cell) {
    const auto c = size_t(cell);
    return uint8_t(attributeByte(inkOf(s, set)[c], paperOf(s, set)[c], brightOf(s, set)[c]));
}

// Line y of a 6144-byte bitmap in ZX order starts here.
constexpr int zxLineOffset(int y) { return bitmapOffset(0, y); }

constexpr uint8_t reverseBits(unsigned b) {
    unsigned r = 0;
    for (int k = 0; k < 8; ++k) r |= ((b >> k) & 1u) << (7 - k);
    return uint8_t(r);
}

uint8_t* at(std::span<uint8_t> buffer, size_t offset, size_t count) {
    assert(offset + count <= buffer.size());
    return buffer.data() + offset;
}

}  // namespace

void putBitmap(const Screen& s, PixelSource plane, BitmapOrder order, std::span<uint8_t> buffer,
               size_t offset) {
    uint8_t* out = at(buffer, offset, kBitmapBytes);
    const uint8_t flip = order == BitmapOrder::LinearComplemented ? 0xFF : 0x00;
    uint8_t flags[kScreenWidth];
    for (int y = 0; y < kScreenHeight; ++y) {
        switch (plane) {
        case PixelSource::Pixels: inkFlags(&s.pixels[size_t(y) * kPixelsStride], kScreenWidth, flags); break;
        case PixelSource::PlaneR: inkFlags(&s.planeR[size_t(y) * kPixelsStride], kScreenWidth, flags); break;
        case PixelSource::PlaneG: inkFlags(&s.planeG[size_t(y) * kScreenWidth], kScreenWidth, flags); break;
        case PixelSource::PlaneB: inkFlags(&s.planeB[size_t(y) * kScreenWidth], kScreenWidth, flags); break;
        }
        uint8_t* line = out + (order == BitmapOrder::ZxLines ? zxLineOffset(y) : 32 * y);
        for (int c = 0; c < 32; ++c) line[c] = uint8_t(packFlags(flags + 8 * c) ^ flip);
    }
}

void putAttributes(const Screen& s, AttributeSet set, int count, std::span<uint8_t> buffer,
                   size_t offset) {
    count = std::clamp(count, 0, kAttributeCells);
    uint8_t* out = at(buffer, offset, size_t(count));
    for (int cell = 0; cell < count; ++cell) out[cell] = cellByte(s, set, cell);
}

void putAttributesZxOrder(const Screen& s, std::span<uint8_t> buffer, size_t offset) {
    uint8_t* out = at(buffer, offset, kBitmapBytes);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int c = 0; c < 32; ++c) out[zxLineOffset(y) + c] = cellByte(s, AttributeSet::First, c + 32 * y);
}

void putChunks(const Screen& s, const ChunkOptions& o, std::span<uint8_t> buffer, size_t offset) {
    uint8_t* out = at(buffer, offset, kChunkBytes);
    for (int i = 0; i < 48; ++i) {
        const int row = o.reverseY ? 47 - i : i;
        for (int j = 0; j < 32; ++j) {
            const int pair = o.reverseX ? 31 - j : j;
            const unsigned left = unsigned(s.red(2 * pair, row)) & 15u;
            const unsigned right = unsigned(s.red(2 * pair + 1, row)) & 15u;
            unsigned b = o.highLow ? 16 * left + right : left + 16 * right;
            if (!o.inverted) b = 255 - b;  // the file holds darkness, 15 - level, unless told otherwise
            out[32 * i + j] = o.reversedBits ? reverseBits(b) : uint8_t(b);
        }
    }
}

void putBlockCodes(const Screen& s, std::span<uint8_t> buffer, size_t offset) {
    uint8_t* out = at(buffer, offset, 768);
    // The block modes keep each cell's character code in paper3.
    for (int cell = 0; cell < 768; ++cell) out[cell] = uint8_t(s.paper3[size_t(cell)]);
}

void putHiResColumns(const Screen& s, int parity, std::span<uint8_t> buffer, size_t offset) {
    uint8_t* out = at(buffer, offset, kBitmapBytes);
    uint8_t flags[kWideWidth];
    for (int y = 0; y < kScreenHeight; ++y) {
        inkFlags(&s.pixels[size_t(y) * kPixelsStride], kWideWidth, flags);
        for (int c = 0; c < 32; ++c) out[zxLineOffset(y) + c] = packFlags(flags + 16 * c + 8 * parity);
    }
}

void putSamPaletteTail(const Screen& s, SamPaletteHalf first, SamPaletteHalf second,
                       std::span<uint8_t> buffer, size_t offset) {
    uint8_t* out = at(buffer, offset, kSamPaletteTailBytes);
    // Each palette is followed by the four line-interrupt colour bytes the SAM loader expects.
    constexpr uint8_t kLineColours[4] = {0, 17, 34, 127};
    auto putHalf = [&](SamPaletteHalf half, uint8_t* dst) {
        const size_t base = half == SamPaletteHalf::A ? 0 : 16;
        for (size_t k = 0; k < 16; ++k) dst[k] = uint8_t(s.samPalette[base + k]);
        std::copy(std::begin(kLineColours), std::end(kLineColours), dst + 16);
    };
    putHalf(first, out);
    putHalf(second, out + 20);
    out[40] = 255;
}

void putSam4(const Screen& s, PixelSource plane, SamPaletteHalf first, SamPaletteHalf second,
             std::span<uint8_t> buffer, size_t offset) {
    uint8_t* out = at(buffer, offset, kSamImageBytes);
    auto pack = [out](const auto* row, int y) {
        for (int k = 0; k < 128; ++k)
            out[128 * y + k] = uint8_t(((unsigned(row[2 * k]) & 15u) << 4) | (unsigned(row[2 * k + 1]) & 15u));
    };
    for (int y = 0; y < kScreenHeight; ++y) {
        if (plane == PixelSource::PlaneG)
            pack(&s.planeG[size_t(y) * kScreenWidth], y);
        else
            pack(&s.pixels[size_t(y) * kPixelsStride], y);
    }
    putSamPaletteTail(s, first, second, buffer, offset + 128 * 192);
}

void putSam3(const Screen& s, std::span<uint8_t> buffer, size_t offset) {
    uint8_t* out = at(buffer, offset, kSamImageBytes);
    // Mode 3 pixels go out with their two bits exchanged.
    constexpr uint8_t kSwapped[4] = {0, 2, 1, 3};
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* row = &s.pixels[size_t(y) * kPixelsStride];
        for (int k = 0; k < 128; ++k) {
            unsigned b = 0;
            for (int q = 0; q < 4; ++q) b = (b << 2) | kSwapped[row[4 * k + q] & 3u];
            out[128 * y + k] = uint8_t(b);
        }
    }
    putSamPaletteTail(s, SamPaletteHalf::A, SamPaletteHalf::A, buffer, offset + 128 * 192);
}

void putPiece(const Screen& s, Piece p, const ChunkOptions& chunks, std::span<uint8_t> buffer,
              size_t offset) {
    using P = Piece;
    switch (p) {
    case P::PixelsZx: putBitmap(s, PixelSource::Pixels, BitmapOrder::ZxLines, buffer, offset); break;
    case P::PixelsLinear: putBitmap(s, PixelSource::Pixels, BitmapOrder::Linear, buffer, offset); break;
    case P::PixelsLinearComplemented:
        putBitmap(s, PixelSource::Pixels, BitmapOrder::LinearComplemented, buffer, offset);
        break;
    case P::PlaneRZx: putBitmap(s, PixelSource::PlaneR, BitmapOrder::ZxLines, buffer, offset); break;
    case P::PlaneGZx: putBitmap(s, PixelSource::PlaneG, BitmapOrder::ZxLines, buffer, offset); break;
    case P::PlaneBZx: putBitmap(s, PixelSource::PlaneB, BitmapOrder::ZxLines, buffer, offset); break;
    case P::HiResEven: putHiResColumns(s, 0, buffer, offset); break;
    case P::HiResOdd: putHiResColumns(s, 1, buffer, offset); break;
    case P::HiResPortByte: *at(buffer, offset, 1) = kTimexHiResPortByte; break;
    case P::Attributes768: putAttributes(s, AttributeSet::First, 768, buffer, offset); break;
    case P::Attributes768Second: putAttributes(s, AttributeSet::Second, 768, buffer, offset); break;
    case P::Attributes768Third: putAttributes(s, AttributeSet::Third, 768, buffer, offset); break;
    case P::Attributes3072: putAttributes(s, AttributeSet::First, 3072, buffer, offset); break;
    case P::Attributes6144: putAttributes(s, AttributeSet::First, 6144, buffer, offset); break;
    case P::AttributesZxOrder: putAttributesZxOrder(s, buffer, offset); break;
    case P::Zeros2048: std::fill_n(at(buffer, offset, 2048), 2048, uint8_t(0)); break;
    case P::Chunks: putChunks(s, chunks, buffer, offset); break;
    case P::BlockCodes: putBlockCodes(s, buffer, offset); break;
    case P::PaletteTailAA:
        putSamPaletteTail(s, SamPaletteHalf::A, SamPaletteHalf::A, buffer, offset);
        break;
    case P::Sam4PixelsAB:
        putSam4(s, PixelSource::Pixels, SamPaletteHalf::A, SamPaletteHalf::B, buffer, offset);
        break;
    case P::Sam4PixelsAA:
        putSam4(s, PixelSource::Pixels, SamPaletteHalf::A, SamPaletteHalf::A, buffer, offset);
        break;
    case P::Sam4PlaneGBB:
        putSam4(s, PixelSource::PlaneG, SamPaletteHalf::B, SamPaletteHalf::B, buffer, offset);
        break;
    case P::Sam3Pixels: putSam3(s, buffer, offset); break;
    }
}

std::vector<uint8_t> buildPieces(const Screen& s, const PieceList& list, const ChunkOptions& chunks) {
    std::vector<uint8_t> bytes(size_t(list.size()));
    size_t offset = 0;
    for (Piece p : list.items()) {
        putPiece(s, p, chunks, bytes, offset);
        offset += size_t(pieceSize(p));
    }
    return bytes;
}

namespace {

using P = Piece;

constexpr RawLayout kRawLayouts[] = {
    {0, 0, {{P::PixelsZx, P::Attributes768}, 2}},                  // "6912 Bytes"
    {0, 1, {{P::PixelsZx}, 1}},                                     // "6144 Bytes"
    {1, 0, {{P::PixelsZx, P::Attributes768}, 2}},
    {2, 0, {{P::PixelsZx, P::Attributes6144}, 2}},                 // MLT - Progressive
    {2, 1, {{P::PixelsZx, P::AttributesZxOrder}, 2}},              // SCR - Timex/Pentagon
    {2, 2, {{P::PixelsLinearComplemented, P::Attributes6144}, 2}}, // MLT - Glory v.2.0
    {2, 3, {{P::PixelsLinear, P::Zeros2048, P::Attributes6144, P::PaletteTailAA}, 4}},  // SM2
    {3, 0, {{P::Attributes6144}, 1}},
    {3, 1, {{P::AttributesZxOrder}, 1}},                            // SCR - Timex/Pentagon
    {4, 0, {{P::Attributes768}, 1}},
    {5, 0, {{P::Chunks}, 1}},
    {6, 0, {{P::PlaneRZx, P::PlaneGZx}, 2}},
    {7, 0, {{P::PlaneRZx, P::Attributes768Second, P::PlaneGZx, P::Attributes768Third}, 4}},
    {8, 0, {{P::HiResEven, P::HiResOdd, P::HiResPortByte}, 3}},
    {9, 0, {{P::Chunks, P::Attributes768}, 2}},
    {10, 0, {{P::Attributes3072}, 1}},
    {11, 0, {{P::PlaneRZx, P::PlaneGZx, P::PlaneBZx}, 3}},
    {12, 0, {{P::PixelsZx, P::Attributes3072}, 2}},
    {13, 0, {{P::BlockCodes}, 1}},
    {14, 0, {{P::BlockCodes, P::Attributes768}, 2}},
    {19, 0, {{P::Sam4PixelsAB}, 1}},
    {20, 0, {{P::Sam4PixelsAB}, 1}},
    {21, 0, {{P::Sam3Pixels}, 1}},
    {22, 0, {{P::Sam4PixelsAA, P::Sam4PlaneGBB}, 2}},
};

int layoutVariant(int kind, const RawOptions& o) {
    switch (kind) {
    case 0: return o.bwSize == BwSize::Bitmap6144 ? 1 : 0;
    case 2: return static_cast<int>(encodingInfo(o.encoding).encoding);
    case 3: return o.encoding == Encoding::TimexPentagon ? 1 : 0;
    default: return 0;
    }
}

}  // namespace

std::span<const RawLayout> rawLayouts() { return kRawLayouts; }

int bwTestKind(const Screen& s, int kind) {
    if (kind != 0) return kind;
    const uint8_t first = cellByte(s, AttributeSet::First, 0);
    for (int cell = 1; cell < 768; ++cell)
        if (cellByte(s, AttributeSet::First, cell) != first) return 1;
    return 0;
}

const RawLayout* rawLayoutOf(const Screen& s, int kind, const RawOptions& o) {
    kind = bwTestKind(s, kind);
    const int variant = layoutVariant(kind, o);
    for (const RawLayout& r : kRawLayouts)
        if (r.kind == kind && r.variant == variant) return &r;
    return nullptr;
}

ColourDrawWindow normalisedColourDrawWindow(ColourDrawWindow w) {
    w.x = std::clamp(w.x, 0, 16);
    w.yTop = std::clamp(w.yTop, 0, kScreenHeight - 1);
    w.yBottom = std::clamp(w.yBottom, 0, kScreenHeight - 1);
    if (w.yTop > w.yBottom) std::swap(w.yTop, w.yBottom);
    return w;
}

std::vector<uint8_t> buildRawImage(Screen& s, int kind, const RawOptions& o) {
    if (savesAsColourDraw(kind, o))
        return buildColourDrawFile(s, normalisedColourDrawWindow(o.colourDrawWindow)).value_or(std::vector<uint8_t>{});
    const RawLayout* layout = rawLayoutOf(s, kind, o);
    if (!layout) return {};
    if (layout->kind == 2 && layout->variant == static_cast<int>(Encoding::Sm2))
        std::copy(kSpectrumPaletteMode4.begin(), kSpectrumPaletteMode4.end(), s.samPalette.begin());
    return buildPieces(s, layout->layout, o.chunks);
}

}  // namespace vextor
