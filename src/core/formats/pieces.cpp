/*
 * Converts between a Screen and the byte runs that screen files are built from. Each kind of run
 * has a put and a get function, paired with its byte size in one constant table indexed by the
 * Piece value. Building and reading walk a PieceList in order and advance an offset by the table
 * sizes, so the functions see just the start of their own bytes and do no bounds checks
 * themselves. Many of them are templates whose plane, line order or attribute set is fixed in the
 * table, which gives them all one signature.
 */
#include "formats/pieces.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "sam/palette.h"
#include "zx/ordered_dither.h"

namespace vextor {

namespace {

// ---- Shared steps ------------------------------------------------------------------------

enum class PixelSource : uint8_t { Pixels, PlaneR, PlaneG, PlaneB };
// ZxLines follows the Spectrum's display memory, Linear runs from top to bottom, and
// LinearComplemented does the same with each bit flipped.
enum class BitmapOrder : uint8_t { ZxLines, Linear, LinearComplemented };

// One line's pixels as 0/1 bytes. Only the value 1 is ink, as only 1 renders as ink; the
// plain loop lets the compiler vectorise the comparison.
template <typename T>
void inkFlags(const T* row, int count, uint8_t* flags) {
    // Any other value, such as a SAM colour from 2 to 15, gives 0 here.
    for (int i = 0; i < count; ++i) flags[i] = uint8_t(row[i] == 1);
}

// Eight 0/1 bytes to one bitmap byte, the first in bit 7. On little-endian machines one
// multiply gathers them: byte i's bit travels to bit 63 - i, and no partial sum carries
// into the top byte.
inline uint8_t packFlags(const uint8_t* f) {
    // The flags must be exactly 0 or 1, or the partial products would overlap. With only f[0] set,
    // v is 1 and the product is the constant itself, top byte 0x80; with only f[7] set, v is 1 <<
    // 56 and the top byte is 0x01.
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

// Gives a reference to the member itself, const or not as S is, so the put and get sides share
// these selectors. The three arrays must have one type, or the conditional yields no lvalue to
// bind.
template <typename S>
auto& inkOf(S& s, AttributeSet set) {
    return set == AttributeSet::First ? s.ink : set == AttributeSet::Second ? s.ink2 : s.ink3;
}
template <typename S>
auto& paperOf(S& s, AttributeSet set) {
    return set == AttributeSet::First ? s.paper : set == AttributeSet::Second ? s.paper2 : s.paper3;
}
template <typename S>
auto& brightOf(S& s, AttributeSet set) {
    return set == AttributeSet::First ? s.bright : set == AttributeSet::Second ? s.bright2 : s.bright3;
}

// The screen keeps ink, paper and bright in separate arrays; this joins one cell of them into the
// byte a file stores, and splitAttribute takes it apart again.
uint8_t cellByte(const Screen& s, AttributeSet set, int cell) {
    const auto c = size_t(cell);
    return uint8_t(attributeByte(inkOf(s, set)[c], paperOf(s, set)[c], brightOf(s, set)[c]));
}

// Line y of a 6144-byte bitmap in ZX order starts here.
constexpr int zxLineOffset(int y) { return bitmapOffset(0, y); }

// Bit k moves to bit 7 - k, so 0x01 becomes 0x80, and a second call restores the byte.
constexpr uint8_t reverseBits(unsigned b) {
    unsigned r = 0;
    for (int k = 0; k < 8; ++k) r |= ((b >> k) & 1u) << (7 - k);
    return uint8_t(r);
}

// ---- Bitmaps -------------------------------------------------------------------------------

template <PixelSource source, BitmapOrder order>
void putBitmap(const Screen& s, const ChunkOptions&, uint8_t* out) {
    // XOR with 0xFF exchanges ink and paper bits, and the same XOR in getBitmap undoes it.
    const uint8_t flip = order == BitmapOrder::LinearComplemented ? 0xFF : 0x00;
    uint8_t flags[kScreenWidth];
    for (int y = 0; y < kScreenHeight; ++y) {
        // Lines of pixels and planeR lie kPixelsStride apart, those of planeG and planeB
        // kScreenWidth apart, so the step has to match the plane.
        if constexpr (source == PixelSource::Pixels) inkFlags(&s.pixels[size_t(y) * kPixelsStride], kScreenWidth, flags);
        if constexpr (source == PixelSource::PlaneR) inkFlags(&s.planeR[size_t(y) * kPixelsStride], kScreenWidth, flags);
        if constexpr (source == PixelSource::PlaneG) inkFlags(&s.planeG[size_t(y) * kScreenWidth], kScreenWidth, flags);
        if constexpr (source == PixelSource::PlaneB) inkFlags(&s.planeB[size_t(y) * kScreenWidth], kScreenWidth, flags);
        uint8_t* line = out + (order == BitmapOrder::ZxLines ? zxLineOffset(y) : 32 * y);
        for (int c = 0; c < 32; ++c) line[c] = uint8_t(packFlags(flags + 8 * c) ^ flip);
    }
}

// A set bit is ink (1), bit 7 leftmost.
template <PixelSource target, BitmapOrder order>
void getBitmap(const uint8_t* in, Screen& s, const ChunkOptions&) {
    const uint8_t flip = order == BitmapOrder::LinearComplemented ? 0xFF : 0x00;
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* line = in + (order == BitmapOrder::ZxLines ? zxLineOffset(y) : 32 * y);
        for (int x = 0; x < kScreenWidth; ++x) {
            // The screen gets plain 0 or 1. Other values do not survive a save and a read, since
            // putBitmap writes everything but 1 as paper.
            const auto v = uint8_t(((line[x / 8] ^ flip) >> (7 - x % 8)) & 1);
            if constexpr (target == PixelSource::Pixels) s.pixel(x, y) = v;
            if constexpr (target == PixelSource::PlaneR) s.red(x, y) = v;
            if constexpr (target == PixelSource::PlaneG) s.green(x, y) = v;
            if constexpr (target == PixelSource::PlaneB) s.blue(x, y) = v;
        }
    }
}

// One of the two bitmaps of a 512-pixel line: parity 0 holds byte columns 0, 2, 4 .. of the
// line, parity 1 columns 1, 3, 5 ..; ZX line order.
template <int parity>
void putHiResColumns(const Screen& s, const ChunkOptions&, uint8_t* out) {
    uint8_t flags[kWideWidth];
    for (int y = 0; y < kScreenHeight; ++y) {
        inkFlags(&s.pixels[size_t(y) * kPixelsStride], kWideWidth, flags);
        // Byte c of the piece is byte column 2 * c + parity of the line: c = 1 with parity 1 packs
        // pixels 24 to 31.
        for (int c = 0; c < 32; ++c) out[zxLineOffset(y) + c] = packFlags(flags + 16 * c + 8 * parity);
    }
}

// Fills just the byte columns of its own parity, so a complete 512-pixel line needs both HiRes
// pieces read.
template <int parity>
void getHiResColumns(const uint8_t* in, Screen& s, const ChunkOptions&) {
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* line = in + zxLineOffset(y);
        for (int c = 0; c < 32; ++c)
            for (int k = 0; k < 8; ++k) s.pixel(16 * c + 8 * parity + k, y) = uint8_t((line[c] >> (7 - k)) & 1);
    }
}

// The byte is a constant, so the table pairs this with getNothing, and reading steps over it
// without a check.
void putPortByte(const Screen&, const ChunkOptions&, uint8_t* out) { *out = kTimexHiResPortByte; }

// ---- Attributes ----------------------------------------------------------------------------

template <AttributeSet set, int count>
void putAttributes(const Screen& s, const ChunkOptions&, uint8_t* out) {
    // Cells are numbered row by row, 32 to a row, so 768 cells are 8 lines high, 3072 cells 2
    // lines and 6144 cells 1 line.
    for (int cell = 0; cell < count; ++cell) out[cell] = cellByte(s, set, cell);
}

template <AttributeSet set, int count>
void getAttributes(const uint8_t* in, Screen& s, const ChunkOptions&) {
    auto& ink = inkOf(s, set);
    auto& paper = paperOf(s, set);
    auto& bright = brightOf(s, set);
    // Cells from count onwards keep the values they had.
    for (size_t c = 0; c < size_t(count); ++c) splitAttribute(in[c], ink[c], paper[c], bright[c]);
}

// The 6144 cells of a multicolour screen, each byte where its bitmap byte would be.
void putAttributesZxOrder(const Screen& s, const ChunkOptions&, uint8_t* out) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int c = 0; c < 32; ++c) out[zxLineOffset(y) + c] = cellByte(s, AttributeSet::First, c + 32 * y);
}

void getAttributesZxOrder(const uint8_t* in, Screen& s, const ChunkOptions&) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int c = 0; c < 32; ++c) {
            const size_t cell = size_t(c + 32 * y);
            splitAttribute(in[zxLineOffset(y) + c], s.ink[cell], s.paper[cell], s.bright[cell]);
        }
}

// Nothing here depends on the screen, but the 2048 bytes count in the file size, and reading skips
// them.
void putZeros2048(const Screen&, const ChunkOptions&, uint8_t* out) { std::fill_n(out, 2048, uint8_t(0)); }

// ---- Chunks and blocks -----------------------------------------------------------------------

void putChunks(const Screen& s, const ChunkOptions& o, uint8_t* out) {
    // 48 rows of 32 bytes, each byte holding two neighbouring planeR levels of 0 to 15. The
    // reverse options mirror the rows or the pairs within a row; the order inside a pair is left
    // to highLow.
    for (int i = 0; i < 48; ++i) {
        const int row = o.reverseY ? 47 - i : i;
        for (int j = 0; j < 32; ++j) {
            const int pair = o.reverseX ? 31 - j : j;
            const unsigned left = unsigned(s.red(2 * pair, row)) & 15u;
            const unsigned right = unsigned(s.red(2 * pair + 1, row)) & 15u;
            // With highLow, levels 15 and 0 give 240. Unless inverted is set that becomes 15, so
            // the high nibble holds darkness 0 and the low one 15.
            unsigned b = o.highLow ? 16 * left + right : left + 16 * right;
            if (!o.inverted) b = 255 - b;  // the file holds darkness, 15 - level, unless told otherwise
            // Reversing the whole byte exchanges the two nibbles as well as the bits inside them.
            out[32 * i + j] = o.reversedBits ? reverseBits(b) : uint8_t(b);
        }
    }
}

// Brightness levels into planeR (64x48, 15 brightest), what the writer reads back; the
// pixels are drawn from them with the 4x4 order matrix.
void getChunks(const uint8_t* in, Screen& s, const ChunkOptions& o) {
    // Takes two file rows per step and undoes putChunks, given the same options. The complement
    // and the bit reversal may be undone in either order, since flipping a bit does not depend on
    // its position.
    for (int r = 0; r < 24; ++r) {
        const int pair = o.reverseY ? 23 - r : r;
        for (int j = 0; j < 32; ++j) {
            const int column = o.reverseX ? 31 - j : j;
            for (int half = 0; half < 2; ++half) {
                unsigned b = in[size_t(64 * pair + 32 * half + column)];
                if (o.inverted) b = 255 - b;
                if (o.reversedBits) b = reverseBits(b);
                // b now holds ink densities, 15 - brightness.
                const unsigned first = o.highLow ? b >> 4 : b & 15;
                const unsigned second = o.highLow ? b & 15 : b >> 4;
                // With reverseY the two rows of a pair trade places too: file row 0 is pair 0,
                // reached at r = 23 with half = 0, and lands in row 46 + 1 = 47.
                const int row = 2 * r + (half ^ int(o.reverseY));
                s.red(2 * j, row) = int16_t(15 - first);
                s.red(2 * j + 1, row) = int16_t(15 - second);
            }
        }
    }
    for (int r = 0; r < 48; ++r)
        for (int c = 0; c < 64; ++c) {
            // Each level covers a 4x4 block of pixels. A pixel becomes ink where its matrix entry
            // is below the density, so a darker level never gets less ink than a brighter one.
            const int density = 15 - s.red(c, r);
            for (int l = 0; l < 4; ++l)
                for (int k = 0; k < 4; ++k)
                    s.pixel(4 * c + k, 4 * r + l) = uint8_t(orderMatrix4[size_t(l)][size_t(k)] < density);
        }
}

// The block modes keep each cell's character code in paper3.
void putBlockCodes(const Screen& s, const ChunkOptions&, uint8_t* out) {
    // The codes come from paper3 and not from the pixels, so changes to the drawn blocks have no
    // influence on what is saved.
    for (int cell = 0; cell < 768; ++cell) out[cell] = uint8_t(s.paper3[size_t(cell)]);
}

void getBlockCodes(const uint8_t* in, Screen& s, const ChunkOptions&) {
    // Clears the full 512 columns first, because the loop below only ever sets ink and would leave
    // older pixels in the empty quarters.
    for (int y = 0; y < kScreenHeight; ++y) std::fill_n(&s.pixel(0, y), kWideWidth, uint8_t(0));
    // Bit k of the code fills one quarter: top right, top left, bottom right, bottom left.
    constexpr int kQuarterX[4] = {4, 0, 4, 0};
    // Code 1 fills the top right quarter, 6 the top left and bottom right, and 15 the whole cell.
    constexpr int kQuarterY[4] = {0, 0, 4, 4};
    for (int cell = 0; cell < 768; ++cell) {
        const uint8_t code = in[cell];
        s.paper3[size_t(cell)] = code;
        const int x0 = 8 * (cell % 32), y0 = 8 * (cell / 32);
        for (int q = 0; q < 4; ++q)
            if (code >> q & 1)
                for (int y = 0; y < 4; ++y)
                    std::fill_n(&s.pixel(x0 + kQuarterX[q], y0 + kQuarterY[q] + y), 4, uint8_t(1));
    }
}

// ---- SAM images ------------------------------------------------------------------------------

// Two palettes of 16 (A = samPalette 0..15, B = 16..31), each followed by the four
// line-interrupt colour bytes the SAM loader expects, and a closing 255.
template <bool firstIsB, bool secondIsB>
void putPaletteTail(const Screen& s, uint8_t* out) {
    // 16 colours and these 4 bytes make 20 per half, so the second half starts at 20 and the
    // closing byte sits at 40, which gives the 41 bytes of kSamPaletteTailBytes.
    constexpr uint8_t kLineColours[4] = {0, 17, 34, 127};
    auto putHalf = [&](bool paletteB, uint8_t* dst) {
        const size_t base = paletteB ? 16 : 0;
        for (size_t k = 0; k < 16; ++k) dst[k] = uint8_t(s.samPalette[base + k]);
        std::copy(std::begin(kLineColours), std::end(kLineColours), dst + 16);
    };
    putHalf(firstIsB, out);
    putHalf(secondIsB, out + 20);
    out[40] = 255;
}

void putPaletteTailAA(const Screen& s, const ChunkOptions&, uint8_t* out) { putPaletteTail<false, false>(s, out); }

// A tail's first palette goes to palette A (or B), its second, when asked, to palette B.
void getPalette(const uint8_t* tail, Screen& s, size_t base) {
    // Takes just the 16 colours; the line colour bytes behind them and the closing 255 are
    // ignored.
    for (size_t k = 0; k < 16; ++k) s.samPalette[base + k] = tail[k];
}

// Both halves of this tail hold palette A, so reading the first one is enough.
void getPaletteTailAA(const uint8_t* in, Screen& s, const ChunkOptions&) { getPalette(in, s, 0); }

// Mode 4 image of `pixels` or `planeG`, two pixels a byte.
template <bool planeG>
void putSam4Image(const Screen& s, uint8_t* out) {
    // The lambda is generic because pixels and planeG have different element types. The left pixel
    // takes the high nibble: colours 3 and 12 give 0x3C. The masks keep a larger value from
    // spilling into its neighbour.
    auto pack = [out](const auto* row, int y) {
        for (int k = 0; k < 128; ++k)
            out[128 * y + k] = uint8_t(((unsigned(row[2 * k]) & 15u) << 4) | (unsigned(row[2 * k + 1]) & 15u));
    };
    for (int y = 0; y < kScreenHeight; ++y) {
        if constexpr (planeG)
            pack(&s.planeG[size_t(y) * kScreenWidth], y);
        else
            pack(&s.pixels[size_t(y) * kPixelsStride], y);
    }
}

// Writes columns 0 to 255 of the chosen plane and leaves the other one alone.
template <bool planeG>
void getSam4Image(const uint8_t* in, Screen& s) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int k = 0; k < 128; ++k) {
            const uint8_t b = in[128 * y + k];
            if constexpr (planeG) {
                s.green(2 * k, y) = int16_t(b >> 4);
                s.green(2 * k + 1, y) = int16_t(b & 15);
            } else {
                s.pixel(2 * k, y) = uint8_t(b >> 4);
                s.pixel(2 * k + 1, y) = uint8_t(b & 15);
            }
        }
}

// The image takes 24576 bytes, and the palette tail starts right behind it.
constexpr size_t kTail = 128 * 192;

void putSam4PixelsAB(const Screen& s, const ChunkOptions&, uint8_t* out) {
    putSam4Image<false>(s, out);
    putPaletteTail<false, true>(s, out + kTail);
}
// The second palette starts 20 bytes into the tail, after the first one's 16 colours and 4 line
// colour bytes.
void getSam4PixelsAB(const uint8_t* in, Screen& s, const ChunkOptions&) {
    getSam4Image<false>(in, s);
    getPalette(in + kTail, s, 0);
    getPalette(in + kTail + 20, s, 16);
}
void putSam4PixelsAA(const Screen& s, const ChunkOptions&, uint8_t* out) {
    putSam4Image<false>(s, out);
    putPaletteTail<false, false>(s, out + kTail);
}
// This tail holds no palette B, so entries 16 to 31 stay as they were.
void getSam4PixelsAA(const uint8_t* in, Screen& s, const ChunkOptions&) {
    getSam4Image<false>(in, s);
    getPalette(in + kTail, s, 0);
}
void putSam4PlaneGBB(const Screen& s, const ChunkOptions&, uint8_t* out) {
    putSam4Image<true>(s, out);
    putPaletteTail<true, true>(s, out + kTail);
}
// Changes only planeG and palette B, while getSam4PixelsAA changes only pixels and palette A. The
// two can therefore be read into one screen in either order.
void getSam4PlaneGBB(const uint8_t* in, Screen& s, const ChunkOptions&) {
    getSam4Image<true>(in, s);
    getPalette(in + kTail, s, 16);
}

// These overloads add the options parameter that the table's function types demand. They handle
// the image alone, so samPalette is neither saved nor changed.
void putSam4Image(const Screen& s, const ChunkOptions&, uint8_t* out) { putSam4Image<false>(s, out); }
void getSam4Image(const uint8_t* in, Screen& s, const ChunkOptions&) { getSam4Image<false>(in, s); }

// Mode 3: four pixels a byte of the 512-pixel lines, each with its two bits exchanged.
constexpr uint8_t kSwapped[4] = {0, 2, 1, 3};

void putSam3Pixels(const Screen& s, const ChunkOptions&, uint8_t* out) {
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* row = &s.pixels[size_t(y) * kPixelsStride];
        for (int k = 0; k < 128; ++k) {
            unsigned b = 0;
            // Exchanging twice gives the value back, so getSam3Pixels uses the same table. Pixels
            // 1, 0, 2, 3 become 2, 0, 1, 3 and pack to 0x87, the first pixel in the top two bits.
            for (int q = 0; q < 4; ++q) b = (b << 2) | kSwapped[row[4 * k + q] & 3u];
            out[128 * y + k] = uint8_t(b);
        }
    }
    putPaletteTail<false, false>(s, out + kTail);
}
void getSam3Pixels(const uint8_t* in, Screen& s, const ChunkOptions&) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int k = 0; k < 128; ++k) {
            const uint8_t b = in[128 * y + k];
            for (int q = 0; q < 4; ++q) s.pixel(4 * k + q, y) = kSwapped[(b >> (6 - 2 * q)) & 3];
        }
    getPalette(in + kTail, s, 0);
    // The second palette goes to B here, so reading bytes that putSam3Pixels wrote leaves B as a
    // copy of A.
    getPalette(in + kTail + 20, s, 16);
}

// Stands in the table for pieces with constant bytes, so readPieces can call get without testing
// for null.
void getNothing(const uint8_t*, Screen&, const ChunkOptions&) {}

using P = Piece;
using PS = PixelSource;
using BO = BitmapOrder;
using AS = AttributeSet;

// In the order of the enumeration.
constexpr PieceInfo kPieces[] = {
    {P::PixelsZx, kBitmapBytes, putBitmap<PS::Pixels, BO::ZxLines>, getBitmap<PS::Pixels, BO::ZxLines>},
    {P::PixelsLinear, kBitmapBytes, putBitmap<PS::Pixels, BO::Linear>, getBitmap<PS::Pixels, BO::Linear>},
    {P::PixelsLinearComplemented, kBitmapBytes, putBitmap<PS::Pixels, BO::LinearComplemented>,
     getBitmap<PS::Pixels, BO::LinearComplemented>},
    {P::PlaneRZx, kBitmapBytes, putBitmap<PS::PlaneR, BO::ZxLines>, getBitmap<PS::PlaneR, BO::ZxLines>},
    {P::PlaneGZx, kBitmapBytes, putBitmap<PS::PlaneG, BO::ZxLines>, getBitmap<PS::PlaneG, BO::ZxLines>},
    {P::PlaneBZx, kBitmapBytes, putBitmap<PS::PlaneB, BO::ZxLines>, getBitmap<PS::PlaneB, BO::ZxLines>},
    {P::HiResEven, kBitmapBytes, putHiResColumns<0>, getHiResColumns<0>},
    {P::HiResOdd, kBitmapBytes, putHiResColumns<1>, getHiResColumns<1>},
    {P::HiResPortByte, 1, putPortByte, getNothing},
    {P::Attributes768, 768, putAttributes<AS::First, 768>, getAttributes<AS::First, 768>},
    {P::Attributes768Second, 768, putAttributes<AS::Second, 768>, getAttributes<AS::Second, 768>},
    {P::Attributes768Third, 768, putAttributes<AS::Third, 768>, getAttributes<AS::Third, 768>},
    {P::Attributes3072, 3072, putAttributes<AS::First, 3072>, getAttributes<AS::First, 3072>},
    {P::Attributes6144, 6144, putAttributes<AS::First, 6144>, getAttributes<AS::First, 6144>},
    {P::AttributesZxOrder, kBitmapBytes, putAttributesZxOrder, getAttributesZxOrder},
    {P::Zeros2048, 2048, putZeros2048, getNothing},
    {P::Chunks, kChunkBytes, putChunks, getChunks},
    {P::BlockCodes, 768, putBlockCodes, getBlockCodes},
    {P::PaletteTailAA, kSamPaletteTailBytes, putPaletteTailAA, getPaletteTailAA},
    {P::Sam4PixelsAB, kSamImageBytes, putSam4PixelsAB, getSam4PixelsAB},
    {P::Sam4PixelsAA, kSamImageBytes, putSam4PixelsAA, getSam4PixelsAA},
    {P::Sam4PlaneGBB, kSamImageBytes, putSam4PlaneGBB, getSam4PlaneGBB},
    {P::Sam3Pixels, kSamImageBytes, putSam3Pixels, getSam3Pixels},
    {P::Sam4Image, 128 * 192, putSam4Image, getSam4Image},
};

// pieceInfo indexes kPieces directly, so a row placed anywhere but at its Piece value must stop
// the build; otherwise a piece would get another one's size and functions.
constexpr bool piecesInOrder() {
    for (size_t i = 0; i < std::size(kPieces); ++i)
        if (size_t(kPieces[i].piece) != i) return false;
    return true;
}
static_assert(piecesInOrder(), "kPieces is indexed by Piece");

}  // namespace

// There is no range check: p must be a Piece that has a row in the table.
const PieceInfo& pieceInfo(Piece p) { return kPieces[size_t(p)]; }

int pieceSize(Piece p) { return pieceInfo(p).size; }

int PieceList::size() const {
    // An empty list gives 0, which buildPieces turns into an empty vector.
    int n = 0;
    for (Piece p : items()) n += pieceSize(p);
    return n;
}

std::vector<uint8_t> buildPieces(const Screen& s, const PieceList& list, const ChunkOptions& chunks) {
    // The buffer is sized from the same table that moves the offset, so the pieces fill it without
    // gaps. PixelsZx followed by Attributes768 gives 6912 bytes, with the attributes from 6144 on.
    std::vector<uint8_t> bytes(size_t(list.size()));
    size_t offset = 0;
    for (Piece p : list.items()) {
        pieceInfo(p).put(s, chunks, bytes.data() + offset);
        offset += size_t(pieceSize(p));
    }
    return bytes;
}

void readPieces(std::span<const uint8_t> bytes, const PieceList& list, Screen& s, const ChunkOptions& chunks) {
    // Input that is too short leaves the whole screen untouched rather than half read. Bytes
    // beyond the list are ignored.
    if (bytes.size() < size_t(list.size())) return;
    size_t offset = 0;
    // Pieces are applied in list order, so a later one overwrites what an earlier one set in the
    // same place.
    for (Piece p : list.items()) {
        pieceInfo(p).get(bytes.data() + offset, s, chunks);
        offset += size_t(pieceSize(p));
    }
}

void fillAttributeSet(Screen& s, AttributeSet set, int count, int ink, int paper, int bright) {
    // Keeps the fills inside the arrays: a negative count fills nothing, and one that is too large
    // stops at kAttributeCells.
    count = std::clamp(count, 0, kAttributeCells);
    std::fill_n(inkOf(s, set).begin(), count, int16_t(ink));
    std::fill_n(paperOf(s, set).begin(), count, int16_t(paper));
    std::fill_n(brightOf(s, set).begin(), count, int16_t(bright));
}

// 0x47 gives ink 7, paper 0 and bright 1, and 0xC7 gives the same, as no output takes bit 7.
void splitAttribute(int byte, int16_t& ink, int16_t& paper, int16_t& bright) {
    ink = int16_t(byte & 7);
    paper = int16_t((byte >> 3) & 7);
    bright = int16_t((byte >> 6) & 1);
}

}  // namespace vextor
