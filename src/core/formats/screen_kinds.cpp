/*
 * Holds one constant row for each screen kind, together with the lookups that answer questions
 * from those rows. The tables are built from the bottom up: tape files go into layouts, and the
 * rows of kKinds refer to layouts and recognition entries by span while holding cell shapes, fills
 * and editor facts by value. For a save, layoutVariant turns a kind and its options into a number,
 * ScreenKind::layout turns that number into pieces and tape files, and kindExtension gives the
 * file's extension. The tables are constexpr with static storage, so returned pointers and spans
 * stay valid for the whole run. A compile-time check ties the public extension list to the rows.
 */
#include "formats/screen_kinds.h"

#include <algorithm>

#include "formats/colourdraw.h"
#include "sam/sam_render.h"

namespace vextor {

namespace {

using P = Piece;
using SO = StartOrder;

// As the list names no pieces, one tape entry can serve layouts of different lengths: kRawAt16384
// carries 6912 bytes for kind 1 but 14377 for variant 3 of kind 2.
constexpr PieceList kWholeRaw{};  // a tape file holding the kind's whole raw image

// Tape files, by load address. The raw image goes where the kind's viewer loads it.
constexpr TapeFile kRawAt16384[] = {{.start = 16384, .content = kWholeRaw}};
// 22528 is 16384 + 6144, the start of ZX attribute memory, so an attribute-only file colours the
// screen and leaves the bitmap alone.
constexpr TapeFile kRawAt22528[] = {{.start = 22528, .content = kWholeRaw}};
// The standard ZX screen ends at 16384 + 6912 - 1 = 23295, so data loaded at 24576 does not
// overwrite it.
constexpr TapeFile kRawAt24576[] = {{.start = 24576, .content = kWholeRaw}};
// kIfliTape gives the same address to the attributes of kind 12.
constexpr TapeFile kRawAt38526[] = {{.start = 38526, .content = kWholeRaw}};
constexpr TapeFile kRawAt40000[] = {{.start = 40000, .content = kWholeRaw}};

// The bitmap fills 16384 to 22527 and the attributes begin at 24576. The gap of 2048 bytes is why
// the raw file, which has the two back to back, is split in two on tape.
constexpr TapeFile kTimexMulticolourTape[] = {
    {.suffix = '1', .start = 16384, .content = piecesOf(P::PixelsZx)},
    {.suffix = '2', .start = 24576, .content = piecesOf(P::AttributesZxOrder)},
};
constexpr TapeFile kLaceTape[] = {
    {.suffix = '1', .start = 16384, .content = piecesOf(P::PlaneRZx)},
    {.suffix = '2', .start = 49152, .content = piecesOf(P::PlaneGZx)},
};
// Each file is one complete screen, 6144 + 768 = 6912 bytes. The two in sequence have the same
// pieces in the same order as the 13824-byte raw file of kKind7.
constexpr TapeFile kLaceAttributesTape[] = {
    {.suffix = '1', .start = 16384, .content = piecesOf(P::PlaneRZx, P::Attributes768Second)},
    {.suffix = '2', .start = 49152, .content = piecesOf(P::PlaneGZx, P::Attributes768Third)},
};
// The port byte that ends a raw hi-res file has no place in memory and is left out.
constexpr TapeFile kHiResTape[] = {
    {.suffix = '1', .start = 16384, .content = piecesOf(P::HiResEven)},
    {.suffix = '2', .start = 24576, .content = piecesOf(P::HiResOdd)},
};
constexpr TapeFile kChunksAttributesTape[] = {
    {.suffix = 'C', .start = 24576, .content = piecesOf(P::Chunks)},
    {.suffix = 'A', .start = 22528, .content = piecesOf(P::Attributes768)},
};
// All three files load at the same address, so each one replaces the one before it in memory. The
// attributes exist only on tape: the raw file of kKind11 is the three bitmaps alone, 3 x 6144 =
// 18432 bytes.
constexpr TapeFile kRgbTape[] = {
    {.suffix = 'R', .start = 16384, .content = piecesOf(P::PlaneRZx, P::Attributes768)},
    {.suffix = 'G', .start = 16384, .content = piecesOf(P::PlaneGZx, P::Attributes768)},
    {.suffix = 'B', .start = 16384, .content = piecesOf(P::PlaneBZx, P::Attributes768)},
};
// The pieces follow each other in the raw file but load far apart, the bitmap at 49152 and the
// attributes below it at 38526.
constexpr TapeFile kIfliTape[] = {
    {.suffix = 'B', .start = 49152, .content = piecesOf(P::PixelsZx)},
    {.suffix = 'A', .start = 38526, .content = piecesOf(P::Attributes3072)},
};
constexpr TapeFile kBlocksAttributesTape[] = {
    {.suffix = 'B', .start = 24576, .content = piecesOf(P::BlockCodes)},
    {.suffix = 'A', .start = 22528, .content = piecesOf(P::Attributes768)},
};
// Both images use the same load address, so they cannot stay there together; loading the second
// overwrites the first.
constexpr TapeFile kSamLaceTape[] = {
    {.suffix = '1', .start = 40000, .content = piecesOf(P::Sam4PixelsAA)},
    {.suffix = '2', .start = 40000, .content = piecesOf(P::Sam4PlaneGBB)},
};
// An animation frame of kind 11 is one colour screen: the frame's own bitmap and attributes.
constexpr TapeFile kRgbFrameScreens[] = {
    {.suffix = 'R', .start = 16384, .content = piecesOf(P::PixelsZx, P::Attributes768)},
    {.suffix = 'G', .start = 16384, .content = piecesOf(P::PixelsZx, P::Attributes768)},
    {.suffix = 'B', .start = 16384, .content = piecesOf(P::PixelsZx, P::Attributes768)},
};

// The variant numbers must stay in step with layoutVariant, which returns 1 for Bitmap6144 and 0
// otherwise, and with kScr6144, which reads a 6144-byte file as variant 1.
constexpr KindLayout kKind0[] = {
    {.variant = 0, .pieces = piecesOf(P::PixelsZx, P::Attributes768), .tape = kRawAt16384},  // "6912 Bytes"
    {.variant = 1, .pieces = piecesOf(P::PixelsZx), .tape = kRawAt16384},                    // "6144 Bytes"
};
// The pieces equal variant 0 of kind 0, but this kind reads no options and so needs a single
// layout.
constexpr KindLayout kKind1[] = {
    {.variant = 0, .pieces = piecesOf(P::PixelsZx, P::Attributes768), .tape = kRawAt16384}};
// One layout per "Multitech encoding format".
constexpr KindLayout kKind2[] = {
    // MLT - Progressive
    {.variant = 0, .pieces = piecesOf(P::PixelsZx, P::Attributes6144), .tape = kRawAt16384},
    // SCR - Timex/Pentagon
    {.variant = 1, .pieces = piecesOf(P::PixelsZx, P::AttributesZxOrder), .tape = kTimexMulticolourTape},
    // MLT - Glory v.2.0
    {.variant = 2, .pieces = piecesOf(P::PixelsLinearComplemented, P::Attributes6144), .tape = kRawAt16384},
    // SM2
    {.variant = 3,
     .pieces = piecesOf(P::PixelsLinear, P::Zeros2048, P::Attributes6144, P::PaletteTailAA),
     .tape = kRawAt16384},
};
// Variants 2 and 3 are absent on purpose of the lookup: layoutVariant tests for them and falls
// back to 0 when the encoding is Glory or Sm2.
constexpr KindLayout kKind3[] = {
    {.variant = 0, .pieces = piecesOf(P::Attributes6144), .tape = kRawAt24576},
    {.variant = 1, .pieces = piecesOf(P::AttributesZxOrder), .tape = kRawAt24576},  // SCR - Timex/Pentagon
};
constexpr KindLayout kKind4[] = {{.variant = 0, .pieces = piecesOf(P::Attributes768), .tape = kRawAt22528}};
constexpr KindLayout kKind5[] = {{.variant = 0, .pieces = piecesOf(P::Chunks), .tape = kRawAt24576}};
constexpr KindLayout kKind6[] = {{.variant = 0, .pieces = piecesOf(P::PlaneRZx, P::PlaneGZx), .tape = kLaceTape}};
constexpr KindLayout kKind7[] = {
    {.variant = 0,
     .pieces = piecesOf(P::PlaneRZx, P::Attributes768Second, P::PlaneGZx, P::Attributes768Third),
     .tape = kLaceAttributesTape},
};
constexpr KindLayout kKind8[] = {
    {.variant = 0, .pieces = piecesOf(P::HiResEven, P::HiResOdd, P::HiResPortByte), .tape = kHiResTape}};
constexpr KindLayout kKind9[] = {
    {.variant = 0, .pieces = piecesOf(P::Chunks, P::Attributes768), .tape = kChunksAttributesTape}};
constexpr KindLayout kKind10[] = {{.variant = 0, .pieces = piecesOf(P::Attributes3072), .tape = kRawAt38526}};
constexpr KindLayout kKind11[] = {
    {.variant = 0, .pieces = piecesOf(P::PlaneRZx, P::PlaneGZx, P::PlaneBZx), .tape = kRgbTape}};
constexpr KindLayout kKind12[] = {
    {.variant = 0, .pieces = piecesOf(P::PixelsZx, P::Attributes3072), .tape = kIfliTape}};
constexpr KindLayout kKind13[] = {{.variant = 0, .pieces = piecesOf(P::BlockCodes), .tape = kRawAt24576}};
constexpr KindLayout kKind14[] = {
    {.variant = 0, .pieces = piecesOf(P::BlockCodes, P::Attributes768), .tape = kBlocksAttributesTape}};
// Kinds 19 and 20 share this layout; their rows differ in what the viewer and the editor offer.
constexpr KindLayout kKindSam4[] = {{.variant = 0, .pieces = piecesOf(P::Sam4PixelsAB), .tape = kRawAt40000}};
constexpr KindLayout kKind21[] = {{.variant = 0, .pieces = piecesOf(P::Sam3Pixels), .tape = kRawAt40000}};
constexpr KindLayout kKind22[] = {
    {.variant = 0, .pieces = piecesOf(P::Sam4PixelsAA, P::Sam4PlaneGBB), .tape = kSamLaceTape}};

// Four kinds recognise "scr" and only the size tells them apart: 6144 is kind 0, 6912 kind 1,
// 12288 kind 2 and 12289 kind 8. A new "scr" entry must not overlap these sizes.
constexpr Recognition kScr6144[] = {{.extension = "scr", .minSize = 6144, .maxSize = 6144, .variant = 1}};
// Kind 0 can also produce a 6912-byte file, but has no entry for that size, so such a file is
// recognised as kind 1.
constexpr Recognition kScr6912[] = {{.extension = "scr", .minSize = 6912, .maxSize = 6912}};
// A ColourDraw file holds a 16-column window of a multicolour screen, of any packed length.
constexpr Recognition kMulticolourFiles[] = {
    {.extension = "scr", .minSize = 12288, .maxSize = 12288, .variant = 1, .order = SO::ZxLines},
    {.extension = "mlt", .minSize = 12288, .maxSize = 12288, .order = SO::Cells},
    {.extension = "ss2", .minSize = 14377, .maxSize = 14377, .variant = 3, .order = SO::Cells},
    {.extension = "cdi", .minSize = kColourDrawHeaderBytes + 1, .maxSize = kColourDrawMaxFileBytes,
     .order = SO::Cells, .colourDraw = true},
};
// Both layouts of kind 3 are 6144 bytes long, so the size cannot reveal the attribute order. The
// entry therefore settles on variant 0, cell order.
constexpr Recognition kMtl[] = {{.extension = "mtl", .minSize = 6144, .maxSize = 6144, .order = SO::Cells}};
constexpr Recognition kAtr[] = {{.extension = "atr", .minSize = 768, .maxSize = 768}};
constexpr Recognition kChk[] = {{.extension = "chk", .minSize = 1536, .maxSize = 1536}};
constexpr Recognition kLcm[] = {{.extension = "lcm", .minSize = 12288, .maxSize = 12288}};
constexpr Recognition kLce[] = {{.extension = "lce", .minSize = 13824, .maxSize = 13824}};
// Two bitmaps of 6144 bytes and the port byte make 12289. That last byte is all that separates
// this size from a 12288-byte multicolour file.
constexpr Recognition kHiResScr[] = {{.extension = "scr", .minSize = 12289, .maxSize = 12289}};
// 1536 bytes of chunks followed by 768 of attributes, as in kKind9.
constexpr Recognition kCck[] = {{.extension = "cck", .minSize = 2304, .maxSize = 2304}};
constexpr Recognition kAfl[] = {{.extension = "afl", .minSize = 3072, .maxSize = 3072}};
constexpr Recognition kRgb[] = {{.extension = "rgb", .minSize = 18432, .maxSize = 18432}};
// 6144 bitmap bytes followed by 3072 attribute bytes, as in kKind12.
constexpr Recognition kIfl[] = {{.extension = "ifl", .minSize = 9216, .maxSize = 9216}};
constexpr Recognition kBlk[] = {{.extension = "blk", .minSize = 768, .maxSize = 768}};
constexpr Recognition kBlc[] = {{.extension = "blc", .minSize = 1536, .maxSize = 1536}};
// A mode 4 file may stop short of its tail; without the second palette, B repeats A.
constexpr Recognition kSs4[] = {
    {.extension = "ss4", .minSize = 24593, .maxSize = 24617},
    {.extension = "ss4", .minSize = 24576, .maxSize = 24592, .paletteBFromA = true},
};
// One entry spans the whole range, so unlike kSs4 no length sets paletteBFromA.
constexpr Recognition kSs3[] = {{.extension = "ss3", .minSize = 24576, .maxSize = 24617}};
// 49234 is 2 x 24617, twice the longest size in kSs4. Minimum and maximum are equal, so a
// shortened file does not match.
constexpr Recognition kSl4[] = {{.extension = "sl4", .minSize = 49234, .maxSize = 49234}};

// Count and height change together: 32 cells across by 192 / cellHeight rows gives 32 x 24 = 768
// here, 32 x 96 = 3072 for two lines and 32 x 192 = 6144 for one.
constexpr AttributeCells kCells8{.count = 768, .cellHeight = 8};
constexpr AttributeCells kCells2{.count = 3072, .cellHeight = 2};
constexpr AttributeCells kCells1{.count = 6144, .cellHeight = 1};
// The count stays 0 because the two-screen kinds keep nothing in the first set; their colours are
// in the second and third.
constexpr AttributeCells kLaceCells{.cellHeight = 8, .laceSets = true};
constexpr AttributeCells kNoCells{};

// Ink keeps its default of 0, so the filled cells show black on white. The fills belong to kinds
// whose files carry no attributes.
constexpr AttributeFill kPlainFill{.count = 768, .paper = 7};
constexpr AttributeFill kBrightFill{.count = 768, .paper = 7, .bright = 1};
// Used by kind 6 only; kind 7 has the same cells but reads both attribute sets from its file.
constexpr AttributeFill kLaceFill{.count = 768, .laceSets = true, .paper = 7, .bright = 1};

constexpr unsigned kStandardViewer = kFourToggles | kResaving | kConvToScr | kCompression | kChunkEncoding | kPainter;
// Compared with kStandardViewer this adds chunk decoding and drops compression and the painter.
constexpr unsigned kChunkViewer = kFourToggles | kChunkDecoding | kChunkEncoding | kResaving | kConvToScr;

// All defaults: the editor does not draw the kind, and the empty snapshot leaves undo with nothing
// to do.
constexpr EditorFacts kNotEdited{};
// The editor does not draw this kind either, but its pixels are still marked as palette indices,
// with four colours to choose from.
constexpr EditorFacts kSam3NotEdited{.sam = true, .paletteEntries = 4};
// The snapshot has to cover whatever an edit can change. With 8-line cells that is the bitmap and
// 768 attributes; a finer cell height needs a larger attribute piece, as in the entries below.
constexpr EditorFacts kEdited8{.rendered = true,
                               .drawCellLines = 8,
                               .windowCellLines = 8,
                               .snapshot = piecesOf(P::PixelsLinear, P::Attributes768)};
constexpr EditorFacts kEdited1{.rendered = true,
                               .drawCellLines = 1,
                               .windowCellLines = 1,
                               .snapshot = piecesOf(P::PixelsLinear, P::Attributes6144)};
// drawCellLines stays 0, so the drawing tools change pixels only, while window operations still
// work on one-line cells. The snapshot includes the bitmap although the raw file of kind 3 holds
// attributes alone.
constexpr EditorFacts kEditedMask{
    .rendered = true, .windowCellLines = 1, .snapshot = piecesOf(P::PixelsLinear, P::Attributes6144)};
// The two-line counterpart of kEditedMask, which is why its snapshot takes 3072 attributes instead
// of 6144.
constexpr EditorFacts kEditedFliMask{
    .rendered = true, .windowCellLines = 2, .snapshot = piecesOf(P::PixelsLinear, P::Attributes3072)};
// Kind 12 saves its bitmap along with its colours, so here drawCellLines is set and the drawing
// tools reach the attributes too.
constexpr EditorFacts kEdited2{.rendered = true,
                               .drawCellLines = 2,
                               .windowCellLines = 2,
                               .snapshot = piecesOf(P::PixelsLinear, P::Attributes3072)};
// Kind 19 holds fastink greys: its colour rows are the ZX ones and its palette is fixed.
constexpr EditorFacts kEditedSamGreys{.rendered = true, .sam = true, .snapshot = piecesOf(P::Sam4Image)};
constexpr EditorFacts kEditedSam4{
    .rendered = true, .sam = true, .paletteEditable = true, .paletteEntries = 16, .snapshot = piecesOf(P::Sam4Image)};
// The laced screen is drawn as its two images mixed; the tools edit the first, `pixels`.
constexpr EditorFacts kEditedSamLace{.rendered = true,
                                     .sam = true,
                                     .paletteEditable = true,
                                     .paletteEntries = 16,
                                     .snapshot = piecesOf(P::Sam4Image)};

using R = Render;
using B = Background;
using C = ColoursAfterReading;

// Fields a row leaves out keep the defaults of ScreenKind: reads nothing, one screen per
// animation frame, no viewer, nothing filled in, no background, colours as read.
constexpr ScreenKind kKinds[] = {
    {.kind = 0, .extension = "scr", .description = "SCR, no attribute", .reads = kReadsBwSize,
     .render = R::Cells8, .cells = kCells8, .layouts = kKind0, .frameKind = 0,
     .viewer = kStandardViewer, .recognition = kScr6144, .fill = kPlainFill, .editor = kEdited8},
    {.kind = 1, .extension = "scr", .description = "SCR, 32x24 attribute",
     .render = R::Cells8, .cells = kCells8, .layouts = kKind1, .frameKind = 1,
     .viewer = kStandardViewer, .recognition = kScr6912, .editor = kEdited8},
    {.kind = 2, .extension = "", .description = "Multicol, 32x192 attribute",
     .reads = kReadsEncoding | kReadsColourDraw,
     .render = R::Cells1, .cells = kCells1, .layouts = kKind2, .frameKind = 2,
     .viewer = kFourToggles | kAttributeDecoding | kAttributeEncoding | kResaving | kPainter,
     .recognition = kMulticolourFiles, .editor = kEdited1},
    {.kind = 3, .extension = "mtl", .description = "Multicol, 32x192 attribute mask",
     .reads = kReadsEncoding | kReadsColourDraw,
     .render = R::Cells1, .cells = kCells1, .layouts = kKind3, .frameKind = 3,
     .viewer = kFourToggles | kAttributeDecoding | kAttributeEncoding | kResaving,
     .recognition = kMtl, .background = B::Vertical, .editor = kEditedMask},
    {.kind = 4, .extension = "atr", .description = "32x24 Attribute mask",
     .render = R::Cells8, .cells = kCells8, .layouts = kKind4, .frameKind = 4,
     .viewer = kFourToggles | kBitmapBackground | kResaving | kConvToScr,
     .recognition = kAtr, .background = B::Chosen, .editor = kNotEdited},
    {.kind = 5, .extension = "chk", .description = "64x48 Chunks, no attribute", .reads = kReadsChunkOptions,
     .render = R::Cells8, .cells = kCells8, .layouts = kKind5, .frameKind = 5,
     .viewer = kChunkViewer, .recognition = kChk, .fill = kPlainFill, .editor = kNotEdited},
    {.kind = 6, .extension = "lcm", .description = "2xSCR, no attribute, lace",
     .render = R::TwoScreens, .cells = kLaceCells, .layouts = kKind6, .frameScreens = kLaceTape, .frameKind = 6,
     .viewer = kSize | kResaving, .recognition = kLcm, .fill = kLaceFill, .editor = kNotEdited},
    {.kind = 7, .extension = "lce", .description = "2xSCR, 2x32x24 attribute, lace",
     .render = R::TwoScreens, .cells = kLaceCells, .layouts = kKind7, .frameScreens = kLaceAttributesTape,
     .frameKind = 7, .viewer = kSize | kNegativeAttr | kInvertAttr | kResaving, .recognition = kLce,
     .editor = kNotEdited},
    {.kind = 8, .extension = "scr", .description = "512x192 Timex Hires",
     .render = R::HiRes, .cells = kNoCells, .layouts = kKind8, .frameKind = 8,
     .viewer = kSize | kResaving, .recognition = kHiResScr, .editor = kNotEdited},
    {.kind = 9, .extension = "cck", .description = "64x48 Chunks, 32x192 attribute", .reads = kReadsChunkOptions,
     .render = R::Cells8, .cells = kCells8, .layouts = kKind9, .frameKind = 9,
     .viewer = kChunkViewer, .recognition = kCck, .editor = kNotEdited},
    {.kind = 10, .extension = "afl", .description = "FLI, 32x96 Attribute mask",
     .render = R::Cells2, .cells = kCells2, .layouts = kKind10, .frameKind = 10,
     .viewer = kResaving, .recognition = kAfl, .background = B::Vertical, .editor = kEditedFliMask},
    {.kind = 11, .extension = "rgb", .description = "3xSCR RGB",
     .render = R::RgbPlanes, .cells = kNoCells, .layouts = kKind11, .frameScreens = kRgbFrameScreens, .frameKind = 1,
     .viewer = kSize | kResaving, .recognition = kRgb, .editor = kNotEdited},
    {.kind = 12, .extension = "ifl", .description = "IFLI, 32x24 attribute",
     .render = R::Cells2, .cells = kCells2, .layouts = kKind12, .frameKind = 12,
     .viewer = kFourToggles | kResaving | kPainter, .recognition = kIfl, .editor = kEdited2},
    {.kind = 13, .extension = "blk", .description = "64x48 Block GFX, no attribute",
     .render = R::Cells8, .cells = kNoCells, .layouts = kKind13, .frameKind = 13,
     .viewer = kResaving | kConvToScr, .recognition = kBlk, .fill = kBrightFill, .editor = kNotEdited},
    {.kind = 14, .extension = "blc", .description = "64x48 Block GFX, 32x24 attribute",
     .render = R::Cells8, .cells = kCells8, .layouts = kKind14, .frameKind = 14,
     .viewer = kResaving | kConvToScr, .recognition = kBlc, .editor = kNotEdited},
    {.kind = 19, .extension = "ss4", .description = "Sam Coupe mode 4",
     .render = R::Palette256, .cells = kNoCells, .layouts = kKindSam4, .frameKind = 19,
     .editor = kEditedSamGreys},
    {.kind = 20, .extension = "ss4", .description = "Sam Coupe mode 4",
     .render = R::Palette256, .cells = kNoCells, .layouts = kKindSam4, .frameKind = 20,
     .viewer = kSize | kResaving | kPainter, .recognition = kSs4, .colours = C::FastinkMeans, .editor = kEditedSam4},
    {.kind = 21, .extension = "ss3", .description = "Sam Coupe mode 3",
     .render = R::Palette512, .cells = kNoCells, .layouts = kKind21, .frameKind = 21,
     .viewer = kSize | kResaving, .recognition = kSs3, .colours = C::PaletteBase36, .editor = kSam3NotEdited},
    {.kind = 22, .extension = "sl4", .description = "Sam mode 4 Laced",
     .render = R::PaletteLace, .cells = kNoCells, .layouts = kKind22, .frameKind = 22,
     .viewer = kSize | kResaving | kPainter, .recognition = kSl4, .colours = C::PaletteBase36,
     .editor = kEditedSamLace},
};

// Compares text, not pointers, because the left side is a string_view. It looks at recognition
// entries and not at a row's own extension, so kind 19, which has none, contributes nothing.
constexpr bool recognised(std::string_view extension) {
    for (const ScreenKind& k : kKinds)
        for (const Recognition& r : k.recognition)
            if (extension == r.extension) return true;
    return false;
}

// Asking for exactly one match rejects a repeated extension as well as a missing one.
constexpr bool listed(std::string_view extension) {
    return std::ranges::count(kScreenFileExtensions, extension) == 1;
}

// Checks both directions: first that each extension a row recognises is listed, then that each
// listed one is recognised by some row. Several rows may share an extension; "scr" occurs in four
// of them and once in the list.
constexpr bool extensionsMatchTheRows() {
    for (const ScreenKind& k : kKinds)
        for (const Recognition& r : k.recognition)
            if (!listed(r.extension)) return false;
    // Catches the opposite mistake, an entry left in the list after the last row using it has
    // gone.
    return std::ranges::all_of(kScreenFileExtensions, [](std::string_view e) { return listed(e) && recognised(e); });
}
// Being evaluated at compile time, this stops the build when a row gains an extension that
// kScreenFileExtensions lacks.
static_assert(extensionsMatchTheRows(),
              "kScreenFileExtensions lists each recognised extension once and nothing else");

}  // namespace

// The width follows from the render alone. It must agree with what renderScreen draws, so a new
// 512-pixel render has to be added here as well.
int ScreenKind::previewWidth() const {
    return render == Render::HiRes || render == Render::Palette512 ? kWideWidth : kScreenWidth;
}

// Searches by variant number, not by position, and returns the first match. Null means the kind
// has no such layout, which layoutVariant uses as its test.
const KindLayout* ScreenKind::layout(int variant) const {
    for (const KindLayout& l : layouts)
        if (l.variant == variant) return &l;
    return nullptr;
}

std::span<const ScreenKind> screenKinds() { return kKinds; }

// The kind number is not an index into the table: numbers jump from 14 to 19, so kind 19 sits at
// position 15. Hence the search, and null for a number such as 16.
const ScreenKind* findScreenKind(int kind) {
    for (const ScreenKind& k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// The option alone is not enough: the kind must exist and have kReadsColourDraw among its
// settings. With the option on, kind 2 gives true and kind 0 still gives false.
bool savesAsColourDraw(int kind, const RawOptions& o) {
    const ScreenKind* k = findScreenKind(kind);
    return o.colourDraw && k && (k->reads & kReadsColourDraw) != 0;
}

// The order of the tests matters. The row must be known to exist before its extension is read, and
// ColourDraw is decided before the encoding.
std::string_view kindExtension(int kind, const RawOptions& o) {
    const ScreenKind* k = findScreenKind(kind);
    if (!k) return {};
    // Overrides both later answers: with ColourDraw on, kind 2 in Sm2 encoding gives "cdi" instead
    // of "ss2", and kind 3 gives "cdi" instead of "mtl".
    if (savesAsColourDraw(kind, o)) return kColourDrawExtension;
    // The multicolour kind's extension follows its encoding.
    if (*k->extension == '\0') return encodingInfo(o.encoding).kind2Extension;
    return k->extension;
}

// An unknown kind yields 0, the same number as an ordinary first layout, so the result does not
// tell whether the kind exists. The ColourDraw option has no influence on the variant.
int layoutVariant(int kind, const RawOptions& o) {
    const ScreenKind* k = findScreenKind(kind);
    if (!k) return 0;
    if (k->reads & kReadsBwSize) return o.bwSize == BwSize::Bitmap6144 ? 1 : 0;
    // For kind 2 each encoding has its own layout, so Sm2 gives 3. For kind 3 TimexPentagon gives
    // 1, while Sm2 finds no layout 3 and gives 0.
    if (k->reads & kReadsEncoding) {
        // Going through encodingInfo brings a value outside the list back to the first entry, so e
        // is always 0 to 3.
        const int e = static_cast<int>(encodingInfo(o.encoding).encoding);
        // The attribute mask has only the two orders; every other encoding keeps cell order.
        return k->layout(e) ? e : 0;
    }
    // Reached by kinds with a single layout, including those that read chunk options: these do not
    // select another layout.
    return 0;
}

// Dispatches on the render, not the kind, so several kinds share a case. There is no default: a
// value outside the enumeration would draw nothing and leave the image as it was.
void renderScreen(Screen& s, Render render, RgbImage& image, RenderOptions opt) {
    switch (render) {
    // The three cell renders differ only in the number of lines that share one attribute.
    case Render::Cells8: renderCells(s, image, 8, opt); break;
    case Render::Cells2: renderCells(s, image, 2, opt); break;
    case Render::Cells1: renderCells(s, image, 1, opt); break;
    case Render::TwoScreens: renderTwoScreens(s, image, opt); break;
    case Render::RgbPlanes: renderRgbPlanes(s, image, opt); break;
    case Render::HiRes: renderHiRes(s, image, opt); break;
    // The two palette renders share one function and differ in width; 338 must stay the wide one,
    // as previewWidth reports 512 for Palette512.
    case Render::Palette256: renderPalettePixels(s, image, kScreenWidth, opt); break;
    case Render::Palette512: renderPalettePixels(s, image, kWideWidth, opt); break;
    case Render::PaletteLace: renderPaletteLace(s, image, opt); break;
    }
}

}  // namespace vextor
