/*
 * Holds one constant row per screen kind and answers questions about a kind by finding its row.
 * The rows are assembled from the smaller tables above them: piece lists for raw and tape files,
 * file sizes for recognition, attribute cells, fills, viewer controls and editor facts. For a
 * save, layoutVariant turns the options into a variant number, which ScreenKind::layout turns into
 * the pieces to write. Rows are found by their kind field, not by position, because the numbers
 * jump from 14 to 19. The tables are constant and static, so returned pointers and spans stay
 * valid while the program runs.
 */
#include "formats/screen_kinds.h"

#include "sam/sam_render.h"

namespace vextor {

namespace {

using P = Piece;
using SO = StartOrder;

// Having no pieces is the marker itself, so this list must stay empty.
constexpr PieceList kWholeRaw{};  // a tape file holding the kind's whole raw image

// Tape files, by load address. The raw image goes where the kind's viewer loads it.
constexpr TapeFile kRawAt16384[] = {{'\0', 16384, kWholeRaw}};
// 22528 is 16384 + 6144, the attribute area right behind the Spectrum's bitmap, so attributes
// alone show up at once.
constexpr TapeFile kRawAt22528[] = {{'\0', 22528, kWholeRaw}};
constexpr TapeFile kRawAt24576[] = {{'\0', 24576, kWholeRaw}};
constexpr TapeFile kRawAt38526[] = {{'\0', 38526, kWholeRaw}};
constexpr TapeFile kRawAt40000[] = {{'\0', 40000, kWholeRaw}};

// Split in two because the parts are not adjacent in memory: the bitmap ends at 16384 + 6144 =
// 22528, but the second part loads at 24576. The raw file simply joins them.
constexpr TapeFile kTimexMulticolourTape[] = {{'1', 16384, {{P::PixelsZx}, 1}},
                                               {'2', 24576, {{P::AttributesZxOrder}, 1}}};
constexpr TapeFile kLaceTape[] = {{'1', 16384, {{P::PlaneRZx}, 1}}, {'2', 49152, {{P::PlaneGZx}, 1}}};
// Each part is a bitmap with its own attributes, 6144 + 768 = 6912 bytes, which is half of the
// 13824-byte raw file.
constexpr TapeFile kLaceAttributesTape[] = {{'1', 16384, {{P::PlaneRZx, P::Attributes768Second}, 2}},
                                             {'2', 49152, {{P::PlaneGZx, P::Attributes768Third}, 2}}};
// The port byte that ends a raw hi-res file has no place in memory and is left out.
constexpr TapeFile kHiResTape[] = {{'1', 16384, {{P::HiResEven}, 1}}, {'2', 24576, {{P::HiResOdd}, 1}}};
// The attributes go straight to the screen's attribute area, while the chunk codes load above the
// display file.
constexpr TapeFile kChunksAttributesTape[] = {{'C', 24576, {{P::Chunks}, 1}}, {'A', 22528, {{P::Attributes768}, 1}}};
// All three parts load at the same address, so each replaces the one before. The attributes are
// repeated in every part, although the raw file of this kind holds only the three planes.
constexpr TapeFile kRgbTape[] = {{'R', 16384, {{P::PlaneRZx, P::Attributes768}, 2}},
                                 {'G', 16384, {{P::PlaneGZx, P::Attributes768}, 2}},
                                 {'B', 16384, {{P::PlaneBZx, P::Attributes768}, 2}}};
constexpr TapeFile kIfliTape[] = {{'B', 49152, {{P::PixelsZx}, 1}}, {'A', 38526, {{P::Attributes3072}, 1}}};
constexpr TapeFile kBlocksAttributesTape[] = {{'B', 24576, {{P::BlockCodes}, 1}},
                                               {'A', 22528, {{P::Attributes768}, 1}}};
constexpr TapeFile kSamLaceTape[] = {{'1', 40000, {{P::Sam4PixelsAA}, 1}}, {'2', 40000, {{P::Sam4PlaneGBB}, 1}}};
// An animation frame of kind 11 is one colour screen: the frame's own bitmap and attributes.
constexpr TapeFile kRgbFrameScreens[] = {{'R', 16384, {{P::PixelsZx, P::Attributes768}, 2}},
                                         {'G', 16384, {{P::PixelsZx, P::Attributes768}, 2}},
                                         {'B', 16384, {{P::PixelsZx, P::Attributes768}, 2}}};

// The leading number is the variant that layoutVariant returns, here chosen by the B/W size; both
// variants load at 16384.
constexpr KindLayout kKind0[] = {{0, {{P::PixelsZx, P::Attributes768}, 2}, kRawAt16384},  // "6912 Bytes"
                                 {1, {{P::PixelsZx}, 1}, kRawAt16384}};                    // "6144 Bytes"
constexpr KindLayout kKind1[] = {{0, {{P::PixelsZx, P::Attributes768}, 2}, kRawAt16384}};
// Variant numbers here are encoding numbers, so a changed encoding value needs the same change in
// this table. In variant 3 the 2048 zeros pad the 6144 bitmap bytes to 8192, which puts the
// attributes at 16384 + 8192 = 24576 once loaded.
constexpr KindLayout kKind2[] = {
    {0, {{P::PixelsZx, P::Attributes6144}, 2}, kRawAt16384},                  // MLT - Progressive
    {1, {{P::PixelsZx, P::AttributesZxOrder}, 2}, kTimexMulticolourTape},     // SCR - Timex/Pentagon
    {2, {{P::PixelsLinearComplemented, P::Attributes6144}, 2}, kRawAt16384},  // MLT - Glory v.2.0
    {3, {{P::PixelsLinear, P::Zeros2048, P::Attributes6144, P::PaletteTailAA}, 4}, kRawAt16384},  // SM2
};
// Has only variants 0 and 1; other encodings fall back to 0 in layoutVariant.
constexpr KindLayout kKind3[] = {{0, {{P::Attributes6144}, 1}, kRawAt24576},
                                 {1, {{P::AttributesZxOrder}, 1}, kRawAt24576}};  // SCR - Timex/Pentagon
constexpr KindLayout kKind4[] = {{0, {{P::Attributes768}, 1}, kRawAt22528}};
constexpr KindLayout kKind5[] = {{0, {{P::Chunks}, 1}, kRawAt24576}};
constexpr KindLayout kKind6[] = {{0, {{P::PlaneRZx, P::PlaneGZx}, 2}, kLaceTape}};
constexpr KindLayout kKind7[] = {
    {0, {{P::PlaneRZx, P::Attributes768Second, P::PlaneGZx, P::Attributes768Third}, 4}, kLaceAttributesTape}};
// 6144 + 6144 + 1 = 12289 bytes. That last byte is what tells the file from a 12288-byte
// multicolour one with the same extension.
constexpr KindLayout kKind8[] = {{0, {{P::HiResEven, P::HiResOdd, P::HiResPortByte}, 3}, kHiResTape}};
constexpr KindLayout kKind9[] = {{0, {{P::Chunks, P::Attributes768}, 2}, kChunksAttributesTape}};
constexpr KindLayout kKind10[] = {{0, {{P::Attributes3072}, 1}, kRawAt38526}};
constexpr KindLayout kKind11[] = {{0, {{P::PlaneRZx, P::PlaneGZx, P::PlaneBZx}, 3}, kRgbTape}};
constexpr KindLayout kKind12[] = {{0, {{P::PixelsZx, P::Attributes3072}, 2}, kIfliTape}};
constexpr KindLayout kKind13[] = {{0, {{P::BlockCodes}, 1}, kRawAt24576}};
constexpr KindLayout kKind14[] = {{0, {{P::BlockCodes, P::Attributes768}, 2}, kBlocksAttributesTape}};
// Shared by kinds 19 and 20. Kind 19 has no recognition entry, so an "ss4" file is recognised as
// kind 20.
constexpr KindLayout kKindSam4[] = {{0, {{P::Sam4PixelsAB}, 1}, kRawAt40000}};
constexpr KindLayout kKind21[] = {{0, {{P::Sam3Pixels}, 1}, kRawAt40000}};
constexpr KindLayout kKind22[] = {{0, {{P::Sam4PixelsAA, P::Sam4PlaneGBB}, 2}, kSamLaceTape}};

// Each entry gives an extension, the smallest and largest size, and the layout variant the bytes
// follow. Four kinds share "scr", so their sizes 6144, 6912, 12288 and 12289 must stay distinct.
constexpr Recognition kScr6144[] = {{"scr", 6144, 6144, 1}};
constexpr Recognition kScr6912[] = {{"scr", 6912, 6912, 0}};
// Both files have 12288 bytes, so only the extension tells the attribute order: "scr" follows
// variant 1 and "mlt" variant 0.
constexpr Recognition kMulticolourFiles[] = {{"scr", 12288, 12288, 1, SO::ZxLines},
                                             {"mlt", 12288, 12288, 0, SO::Cells}};
constexpr Recognition kMtl[] = {{"mtl", 6144, 6144, 0, SO::Cells}};
constexpr Recognition kAtr[] = {{"atr", 768, 768, 0}};
constexpr Recognition kChk[] = {{"chk", 1536, 1536, 0}};
constexpr Recognition kLcm[] = {{"lcm", 12288, 12288, 0}};
constexpr Recognition kLce[] = {{"lce", 13824, 13824, 0}};
constexpr Recognition kHiResScr[] = {{"scr", 12289, 12289, 0}};
constexpr Recognition kCck[] = {{"cck", 2304, 2304, 0}};
// The sizes have to equal the sum of the pieces in the kind's layout: 3072 here, 6144 + 3072 =
// 9216 for "ifl", and 768 + 768 = 1536 for "blc".
constexpr Recognition kAfl[] = {{"afl", 3072, 3072, 0}};
constexpr Recognition kRgb[] = {{"rgb", 18432, 18432, 0}};
constexpr Recognition kIfl[] = {{"ifl", 9216, 9216, 0}};
constexpr Recognition kBlk[] = {{"blk", 768, 768, 0}};
constexpr Recognition kBlc[] = {{"blc", 1536, 1536, 0}};
// A mode 4 file may stop short of its tail; without the second palette, B repeats A.
constexpr Recognition kSs4[] = {{"ss4", 24593, 24617, 0}, {"ss4", 24576, 24592, 0, SO::Keep, true}};
// One entry covers the same 24576 to 24617 bytes that mode 4 splits in two, since no length in
// that range is handled differently here.
constexpr Recognition kSs3[] = {{"ss3", 24576, 24617, 0}};
constexpr Recognition kSl4[] = {{"sl4", 49234, 49234, 0}};

// The first number counts the attributes and the second is the cell height in lines. With 32 cells
// across, 192 / 8 * 32 = 768, 192 / 2 * 32 = 3072 and 192 * 32 = 6144.
constexpr AttributeCells kCells8{768, 8, false};
constexpr AttributeCells kCells2{3072, 2, false};
constexpr AttributeCells kCells1{6144, 1, false};
constexpr AttributeCells kLaceCells{0, 8, true};
constexpr AttributeCells kNoCells{0, 0, false};

// Fills belong to kinds whose recognised files bring no attributes: 0 and 5 take the plain one, 13
// the bright one and 6 the lace one. 768 is one value for each 8-line cell.
constexpr AttributeFill kNoFill{0, false, 0, 0, 0};
constexpr AttributeFill kPlainFill{768, false, 0, 7, 0};
constexpr AttributeFill kBrightFill{768, false, 0, 7, 1};
constexpr AttributeFill kLaceFill{768, true, 0, 7, 1};

// Shared by kinds 0 and 1, as the chunk set below is by kinds 5 and 9, so a flag added here
// changes both viewers.
constexpr unsigned kStandardViewer = kFourToggles | kResaving | kConvToScr | kCompression | kChunkEncoding | kPainter;
constexpr unsigned kChunkViewer = kFourToggles | kChunkDecoding | kChunkEncoding | kResaving | kConvToScr;

constexpr EditorFacts kNotEdited{false, false, false, 0, 0, 1, {}};
constexpr EditorFacts kSam3NotEdited{false, true, false, 0, 0, 4, {}};
constexpr EditorFacts kSamLaceNotEdited{false, true, false, 0, 0, 16, {}};
// The editor's list names PixelsLinear where the files of these kinds hold PixelsZx, so its bytes
// are not interchangeable with a raw file.
constexpr EditorFacts kEdited8{true, false, false, 8, 8, 1, {{P::PixelsLinear, P::Attributes768}, 2}};
constexpr EditorFacts kEdited1{true, false, false, 1, 1, 1, {{P::PixelsLinear, P::Attributes6144}, 2}};
constexpr EditorFacts kEditedMask{true, false, false, 0, 1, 1, {{P::PixelsLinear, P::Attributes6144}, 2}};
constexpr EditorFacts kEditedFliMask{true, false, false, 0, 2, 1, {{P::PixelsLinear, P::Attributes3072}, 2}};
constexpr EditorFacts kEdited2{true, false, false, 2, 2, 1, {{P::PixelsLinear, P::Attributes3072}, 2}};
// Kind 19 holds fastink greys: its colour rows are the ZX ones and its palette is fixed.
constexpr EditorFacts kEditedSamGreys{true, true, false, 0, 0, 1, {{P::Sam4Image}, 1}};
constexpr EditorFacts kEditedSam4{true, true, true, 0, 0, 16, {{P::Sam4Image}, 1}};

using R = Render;
using B = Background;
using C = ColoursAfterReading;

// kind, extension, description, reads, render, cells, layouts, frame screens, frame kind,
// viewer controls, recognition, fill, background, colours, editor
const ScreenKind kKinds[] = {
    {0, "scr", "SCR, no attribute", kReadsBwSize, R::Cells8, kCells8, kKind0, {}, 0,
     kStandardViewer, kScr6144, kPlainFill, B::None, C::None, kEdited8},
    {1, "scr", "SCR, 32x24 attribute", kReadsNothing, R::Cells8, kCells8, kKind1, {}, 1,
     kStandardViewer, kScr6912, kNoFill, B::None, C::None, kEdited8},
    {2, "", "Multicol, 32x192 attribute", kReadsEncoding | kReadsColourDraw, R::Cells1, kCells1, kKind2, {}, 2,
     kFourToggles | kAttributeDecoding | kAttributeEncoding | kResaving | kPainter, kMulticolourFiles, kNoFill,
     B::None, C::None, kEdited1},
    {3, "mtl", "Multicol, 32x192 attribute mask", kReadsEncoding | kReadsColourDraw, R::Cells1, kCells1, kKind3,
     {}, 3, kFourToggles | kAttributeDecoding | kAttributeEncoding | kResaving, kMtl, kNoFill, B::Vertical,
     C::None, kEditedMask},
    {4, "atr", "32x24 Attribute mask", kReadsNothing, R::Cells8, kCells8, kKind4, {}, 4,
     kFourToggles | kBitmapBackground | kResaving | kConvToScr, kAtr, kNoFill, B::Chosen, C::None, kNotEdited},
    {5, "chk", "64x48 Chunks, no attribute", kReadsChunkOptions, R::Cells8, kCells8, kKind5, {}, 5,
     kChunkViewer, kChk, kPlainFill, B::None, C::None, kNotEdited},
    {6, "lcm", "2xSCR, no attribute, lace", kReadsNothing, R::TwoScreens, kLaceCells, kKind6, kLaceTape, 6,
     kSize | kResaving, kLcm, kLaceFill, B::None, C::None, kNotEdited},
    {7, "lce", "2xSCR, 2x32x24 attribute, lace", kReadsNothing, R::TwoScreens, kLaceCells, kKind7,
     kLaceAttributesTape, 7, kSize | kNegativeAttr | kInvertAttr | kResaving, kLce, kNoFill, B::None, C::None, kNotEdited},
    {8, "scr", "512x192 Timex Hires", kReadsNothing, R::HiRes, kNoCells, kKind8, {}, 8,
     kSize | kResaving, kHiResScr, kNoFill, B::None, C::None, kNotEdited},
    {9, "cck", "64x48 Chunks, 32x192 attribute", kReadsChunkOptions, R::Cells8, kCells8, kKind9, {}, 9,
     kChunkViewer, kCck, kNoFill, B::None, C::None, kNotEdited},
    {10, "afl", "FLI, 32x96 Attribute mask", kReadsNothing, R::Cells2, kCells2, kKind10, {}, 10,
     kResaving, kAfl, kNoFill, B::Vertical, C::None, kEditedFliMask},
    {11, "rgb", "3xSCR RGB", kReadsNothing, R::RgbPlanes, kNoCells, kKind11, kRgbFrameScreens, 1,
     kSize | kResaving, kRgb, kNoFill, B::None, C::None, kNotEdited},
    {12, "ifl", "IFLI, 32x24 attribute", kReadsNothing, R::Cells2, kCells2, kKind12, {}, 12,
     kFourToggles | kResaving | kPainter, kIfl, kNoFill, B::None, C::None, kEdited2},
    {13, "blk", "64x48 Block GFX, no attribute", kReadsNothing, R::Cells8, kNoCells, kKind13, {}, 13,
     kResaving | kConvToScr, kBlk, kBrightFill, B::None, C::None, kNotEdited},
    {14, "blc", "64x48 Block GFX, 32x24 attribute", kReadsNothing, R::Cells8, kCells8, kKind14, {}, 14,
     kResaving | kConvToScr, kBlc, kNoFill, B::None, C::None, kNotEdited},
    {19, "ss4", "Sam Coupe mode 4", kReadsNothing, R::Palette256, kNoCells, kKindSam4, {}, 19,
     0, {}, kNoFill, B::None, C::None, kEditedSamGreys},
    {20, "ss4", "Sam Coupe mode 4", kReadsNothing, R::Palette256, kNoCells, kKindSam4, {}, 20,
     kSize | kResaving | kPainter, kSs4, kNoFill, B::None, C::FastinkMeans, kEditedSam4},
    {21, "ss3", "Sam Coupe mode 3", kReadsNothing, R::Palette512, kNoCells, kKind21, {}, 21,
     kSize | kResaving, kSs3, kNoFill, B::None, C::PaletteBase36, kSam3NotEdited},
    {22, "sl4", "Sam mode 4 Laced", kReadsNothing, R::PaletteLace, kNoCells, kKind22, {}, 22,
     kSize | kResaving | kPainter, kSl4, kNoFill, B::None, C::PaletteBase36, kSamLaceNotEdited},
};

}  // namespace

// Must agree with the widths renderScreen draws at; buildScreenFile relies on it for the size of a
// saved picture, so kinds 8 and 21 come out wide.
int ScreenKind::previewWidth() const {
    return render == Render::HiRes || render == Render::Palette512 ? kWideWidth : kScreenWidth;
}

// The null result is used as a test: layoutVariant calls this to learn whether a kind has a layout
// for an encoding.
const KindLayout* ScreenKind::layout(int variant) const {
    for (const KindLayout& l : layouts)
        if (l.variant == variant) return &l;
    return nullptr;
}

std::span<const ScreenKind> screenKinds() { return kKinds; }

// Null for a number without a row, such as 15 to 18, so callers test the pointer before reading
// the row.
const ScreenKind* findScreenKind(int kind) {
    for (const ScreenKind& k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// The setting alone is not enough: the kind must also read it, which only the rows of kinds 2 and
// 3 do. For other kinds the switch has no effect on the file.
bool savesAsColourDraw(int kind, const RawOptions& o) {
    const ScreenKind* k = findScreenKind(kind);
    return o.colourDraw && k && (k->reads & kReadsColourDraw) != 0;
}

std::string_view kindExtension(int kind, const RawOptions& o) {
    const ScreenKind* k = findScreenKind(kind);
    if (!k) return {};
    // Tested before the kind's own extension; otherwise kind 3 would keep "mtl" for a file saved
    // as ColourDraw.
    if (savesAsColourDraw(kind, o)) return kColourDrawExtension;
    // The multicolour kind's extension follows its encoding.
    if (*k->extension == '\0') return encodingInfo(o.encoding).kind2Extension;
    return k->extension;
}

// The default of 0 is a variant every row has, so a kind that reads neither option still finds its
// layout.
int layoutVariant(int kind, const RawOptions& o) {
    const ScreenKind* k = findScreenKind(kind);
    if (!k) return 0;
    if (k->reads & kReadsBwSize) return o.bwSize == BwSize::Bitmap6144 ? 1 : 0;
    // Encoding 2 shows the fallback: kind 2 has a layout with that number and returns 2, while
    // kind 3 has none and returns 0.
    if (k->reads & kReadsEncoding) {
        const int e = static_cast<int>(encodingInfo(o.encoding).encoding);
        // The attribute mask has only the two orders; every other encoding keeps cell order.
        return k->layout(e) ? e : 0;
    }
    return 0;
}

// The number passed to renderCells is the cell height in lines and matches the second field of the
// kind's AttributeCells. A render mode without a case here would leave the image as it was.
void renderScreen(Screen& s, Render render, RgbImage& image, RenderOptions opt) {
    switch (render) {
    case Render::Cells8: renderCells(s, image, 8, opt); break;
    case Render::Cells2: renderCells(s, image, 2, opt); break;
    case Render::Cells1: renderCells(s, image, 1, opt); break;
    case Render::TwoScreens: renderTwoScreens(s, image, opt); break;
    case Render::RgbPlanes: renderRgbPlanes(s, image, opt); break;
    case Render::HiRes: renderHiRes(s, image, opt); break;
    // Both palette modes share one routine and differ only in width, the same split that
    // previewWidth makes.
    case Render::Palette256: renderPalettePixels(s, image, kScreenWidth, opt); break;
    case Render::Palette512: renderPalettePixels(s, image, kWideWidth, opt); break;
    case Render::PaletteLace: renderPaletteLace(s, image, opt); break;
    }
}

}  // namespace vextor
