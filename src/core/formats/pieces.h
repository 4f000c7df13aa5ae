#pragma once
// The pieces every screen file is made of: a bitmap, a run of attribute bytes, chunk levels,
// a SAM image with its palette tail. Each piece can put its bytes from the screen and get
// them back into it, so the writer and the viewer read the same layout rows.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/settings.h"  // ChunkOptions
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

enum class Piece : uint8_t {
    PixelsZx, PixelsLinear, PixelsLinearComplemented, PlaneRZx, PlaneGZx, PlaneBZx,
    HiResEven, HiResOdd, HiResPortByte,
    Attributes768, Attributes768Second, Attributes768Third, Attributes3072, Attributes6144,
    AttributesZxOrder, Zeros2048, Chunks, BlockCodes,
    PaletteTailAA, Sam4PixelsAB, Sam4PixelsAA, Sam4PlaneGBB, Sam3Pixels,
    Sam4Image,  // the mode 4 pixels alone, without a palette tail
};

using PutPiece = void (*)(const Screen& s, const ChunkOptions& chunks, uint8_t* out);
using GetPiece = void (*)(const uint8_t* in, Screen& s, const ChunkOptions& chunks);

struct PieceInfo {
    Piece piece;
    int size;      // bytes
    PutPiece put;  // writes `size` bytes from the screen
    GetPiece get;  // reads them back; the pieces a file may leave out read nothing
};

// The row of a piece.
const PieceInfo& pieceInfo(Piece p);
int pieceSize(Piece p);

// A run of pieces written one after the other: a raw file, or one tape file.
struct PieceList {
    std::array<Piece, 4> pieces{};
    int count = 0;

    constexpr std::span<const Piece> items() const { return {pieces.data(), size_t(count)}; }
    int size() const;
};

// A piece list written as its pieces, so that no row counts them by hand.
template <std::same_as<Piece>... Ps>
constexpr PieceList piecesOf(Ps... p) {
    static_assert(sizeof...(Ps) <= std::tuple_size_v<decltype(PieceList::pieces)>);
    return {{p...}, int(sizeof...(Ps))};
}

// The bytes of a piece list, in one allocation.
std::vector<uint8_t> buildPieces(const Screen& s, const PieceList& list, const ChunkOptions& chunks);
// Reads a piece list back; `bytes` holds at least list.size() bytes.
void readPieces(std::span<const uint8_t> bytes, const PieceList& list, Screen& s, const ChunkOptions& chunks);

// Attribute sets of the screen: (ink, paper, bright), (ink2 ..), (ink3 ..).
enum class AttributeSet : uint8_t { First, Second, Third };
// The first `count` cells of a set, all to one attribute.
void fillAttributeSet(Screen& s, AttributeSet set, int count, int ink, int paper, int bright);
// Splits one attribute byte; FLASH (bit 7) is dropped.
void splitAttribute(int byte, int16_t& ink, int16_t& paper, int16_t& bright);

}  // namespace vextor
