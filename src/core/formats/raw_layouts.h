#pragma once
// Raw screen files: the byte layout of every screen kind, assembled from a few byte builders
// that the tape writers, the compressor and the editor's block export use as well.
// Everything here is a pure function of the screen (SM2's palette reset aside) and returns
// or fills bytes; nothing touches the disk.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/screen_kinds.h"
#include "sam/palette.h"
#include "zx/screen.h"

namespace vextor {

constexpr int kBitmapBytes = 6144;
constexpr int kChunkBytes = 1536;
constexpr int kSamPaletteTailBytes = 41;
constexpr int kSamImageBytes = 128 * 192 + kSamPaletteTailBytes;  // 24617

// The final byte of a Timex hi-res file is the value its loader sends to port 255: screen
// mode 6 (512x192) with hi-res colour 0, black ink on white paper, which is how the screen
// is drawn here. Emulators store and restore their own hi-res screenshots the same way.
constexpr uint8_t kTimexHiResPortByte = 6;


enum class PixelSource : uint8_t { Pixels, PlaneR, PlaneG, PlaneB };
enum class BitmapOrder : uint8_t { ZxLines, Linear, LinearComplemented };
enum class AttributeSet : uint8_t { First, Second, Third };  // (ink..), (ink2..), (ink3..)
enum class SamPaletteHalf : uint8_t { A, B };                  // samPalette 0..15 or 16..31

// Byte builders. Each writes its fixed number of bytes into `buffer` from `offset`; the
// caller provides the room (checked by assertion only: these sit on every save's path).
void putBitmap(const Screen& s, PixelSource plane, BitmapOrder order, std::span<uint8_t> buffer,
               size_t offset);                                                      // 6144
void putAttributes(const Screen& s, AttributeSet set, int count, std::span<uint8_t> buffer,
                   size_t offset);                                                  // count
void putAttributesZxOrder(const Screen& s, std::span<uint8_t> buffer, size_t offset);  // 6144
void putChunks(const Screen& s, const ChunkOptions& o, std::span<uint8_t> buffer,
               size_t offset);                                                      // 1536
void putBlockCodes(const Screen& s, std::span<uint8_t> buffer, size_t offset);       // 768
// One of the two bitmaps of a 512-pixel line: parity 0 takes byte columns 0, 2, 4 .. of the
// line, parity 1 columns 1, 3, 5 ..; ZX line order.
void putHiResColumns(const Screen& s, int parity, std::span<uint8_t> buffer, size_t offset);  // 6144
void putSamPaletteTail(const Screen& s, SamPaletteHalf first, SamPaletteHalf second,
                       std::span<uint8_t> buffer, size_t offset);                   // 41
// SAM mode 4 image of `pixels` or `planeG` (two pixels a byte) with its palette tail.
void putSam4(const Screen& s, PixelSource plane, SamPaletteHalf first, SamPaletteHalf second,
             std::span<uint8_t> buffer, size_t offset);                             // 24617
// SAM mode 3 image of the 512-pixel `pixels` lines (four pixels a byte), palette A twice.
void putSam3(const Screen& s, std::span<uint8_t> buffer, size_t offset);             // 24617

// The pieces raw files and tape files are made of, each one builder call.
enum class Piece : uint8_t {
    PixelsZx, PixelsLinear, PixelsLinearComplemented, PlaneRZx, PlaneGZx, PlaneBZx,
    HiResEven, HiResOdd, HiResPortByte,
    Attributes768, Attributes768Second, Attributes768Third, Attributes3072, Attributes6144,
    AttributesZxOrder, Zeros2048, Chunks, BlockCodes,
    PaletteTailAA, Sam4PixelsAB, Sam4PixelsAA, Sam4PlaneGBB, Sam3Pixels,
};

constexpr int pieceSize(Piece p) {
    switch (p) {
    case Piece::HiResPortByte: return 1;
    case Piece::Attributes768:
    case Piece::Attributes768Second:
    case Piece::Attributes768Third:
    case Piece::BlockCodes: return 768;
    case Piece::Attributes3072: return 3072;
    case Piece::Zeros2048: return 2048;
    case Piece::Chunks: return kChunkBytes;
    case Piece::PaletteTailAA: return kSamPaletteTailBytes;
    case Piece::Sam4PixelsAB:
    case Piece::Sam4PixelsAA:
    case Piece::Sam4PlaneGBB:
    case Piece::Sam3Pixels: return kSamImageBytes;
    default: return kBitmapBytes;
    }
}

void putPiece(const Screen& s, Piece p, const ChunkOptions& chunks, std::span<uint8_t> buffer,
              size_t offset);

// A run of pieces written one after the other: a raw file, or one tape file.
struct PieceList {
    std::array<Piece, 4> pieces{};
    int count = 0;

    constexpr std::span<const Piece> items() const { return {pieces.data(), size_t(count)}; }
    constexpr int size() const {
        int n = 0;
        for (Piece p : items()) n += pieceSize(p);
        return n;
    }
};

// Builds the bytes of a piece list in one allocation.
std::vector<uint8_t> buildPieces(const Screen& s, const PieceList& list, const ChunkOptions& chunks);

// One row of the raw layout table. `variant` tells the layouts of one kind apart: the
// "B/W scr size" index for kind 0, the encoding index for kind 2, 0 (cell order) or
// 1 (ZX line order) for kind 3, 0 elsewhere.
struct RawLayout {
    int kind;
    int variant;
    PieceList layout;
};

std::span<const RawLayout> rawLayouts();

// The B/W test: a kind-0 screen whose 768 attribute bytes are not all the first one's is
// saved as kind 1. Any other kind comes back unchanged; the screen is not touched.
int bwTestKind(const Screen& s, int kind);

// The layout a save uses for the kind and options (after the B/W test); nullptr for a kind
// that does not exist. ColourDraw files are not a piece layout and are not covered here.
const RawLayout* rawLayoutOf(const Screen& s, int kind, const RawOptions& o);

// The raw file of the kind: the layout above, or the ColourDraw file for kinds 2 and 3 with
// "Enable ColourDraw". Empty when the kind does not exist or its file cannot be built.
// The SM2 encoding first sets samPalette 0..15 to kSpectrumPaletteMode4, and that stays.
std::vector<uint8_t> buildRawImage(Screen& s, int kind, const RawOptions& o);

// The ColourDraw file of a multicolour screen (formats/colourdraw.h builds it).
std::optional<std::vector<uint8_t>> buildColourDrawFile(const Screen& s, const ColourDrawWindow& w);

// The "Y top:" / "Y Bottom:" values as a save uses them: each clamped to 0..191, in order.
ColourDrawWindow normalisedColourDrawWindow(ColourDrawWindow w);

}  // namespace vextor
