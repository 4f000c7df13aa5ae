#pragma once
// The screen kinds: the layout numbers under which a screen is saved, viewed, edited and
// taped. One row per kind answers everything about it: extension, description, how a file of
// it is recognised, the pieces of each of its layouts (which the writer puts and the viewer
// gets), its tape files, how many screens an animation frame of it holds, its attribute
// cells, its render and what the viewer offers for it. Read by the save flow, the tapes, the
// viewer, the animation run, the driver, the GUI and the CLI.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/settings.h"  // ChunkOptions, the "Chunk encoding" boxes
#include "formats/pieces.h"
#include "picture/image.h"
#include "zx/render.h"

namespace vextor {

// "Multitech encoding format", in the order of the list.
enum class Encoding : uint8_t { Progressive = 0, TimexPentagon = 1, Glory = 2, Sm2 = 3 };

struct EncodingInfo {
    Encoding encoding;
    const char* label;
    const char* kind2Extension;
};

inline constexpr EncodingInfo kEncodings[] = {
    {Encoding::Progressive, "MLT - Progressive", "mlt"},
    {Encoding::TimexPentagon, "SCR - Timex/Pentagon", "scr"},
    {Encoding::Glory, "MLT - Glory v.2.0", "mlt"},
    {Encoding::Sm2, "SM2 - Sam Coupe mode 2", "ss2"},
};

// "B/W scr size", in the order of the list.
enum class BwSize : uint8_t { Full6912 = 0, Bitmap6144 = 1 };

// The Rainbow Processor window of a ColourDraw file: 16 cell columns from `x`, lines yTop..yBottom.
struct ColourDrawWindow {
    int x = 0;
    int yTop = 0;
    int yBottom = 191;
};

// Everything a raw layout reads besides the screen itself.
struct RawOptions {
    BwSize bwSize = BwSize::Full6912;
    Encoding encoding = Encoding::Progressive;
    ChunkOptions chunks;
    bool colourDraw = false;  // "Enable ColourDraw": kinds 2 and 3 become the ColourDraw file
    ColourDrawWindow colourDrawWindow;
};

// The settings a kind's layout depends on (bit set).
enum KindReads : unsigned {
    kReadsNothing = 0,
    kReadsBwSize = 1,
    kReadsEncoding = 2,
    kReadsChunkOptions = 4,
    kReadsColourDraw = 8,
};

// How a screen of the kind is drawn.
enum class Render : uint8_t {
    Cells8,       // renderCells, 8-line cells
    Cells2,       // renderCells, 2-line cells
    Cells1,       // renderCells, 1-line cells
    TwoScreens,   // renderTwoScreens
    RgbPlanes,    // renderRgbPlanes
    HiRes,        // renderHiRes, 512 wide
    Palette256,   // renderPalettePixels, 256 wide
    Palette512,   // renderPalettePixels, 512 wide
    PaletteLace,  // renderPaletteLace
};

// The viewer's controls, grouped as they are enabled.
enum ViewerControl : unsigned {
    kGreyScale = 1u << 0,
    kSize = 1u << 1,
    kNegativeAttr = 1u << 2,
    kInvertAttr = 1u << 3,
    kChunkDecoding = 1u << 4,
    kAttributeDecoding = 1u << 5,  // the two radios and "Multitech Glory (TM)"
    kBitmapBackground = 1u << 6,
    kPainter = 1u << 7,
    kResaving = 1u << 8,           // "Conversion and Re-saving" except "Conv. to SCR"
    kConvToScr = 1u << 9,
    kCompression = 1u << 10,
    kChunkEncoding = 1u << 11,
    kAttributeEncoding = 1u << 12,
    kFourToggles = kGreyScale | kSize | kNegativeAttr | kInvertAttr,
};

// Order of the 6144 attribute bytes of a multicolour file: "Timex/Pentagon" keeps each where
// its bitmap byte would be, "Multitech Progressive" keeps them cell after cell.
enum class AttributeOrder : uint8_t { ZxLines = 0, Cells = 1 };
// What a file without a bitmap shows behind its attributes.
enum class BitmapBackground : uint8_t { Vertical = 0, Horizontal = 1, Checkboard = 2 };

// One tape file of a kind: name suffix ('\0' for none), load address and content.
// An empty piece list stands for the kind's whole raw image.
struct TapeFile {
    char suffix = '\0';
    int start = 0;
    PieceList content{};
};

// One layout of a kind. `variant` tells the layouts of one kind apart: the "B/W scr size"
// index for kind 0, the encoding index for kind 2, 0 (cell order) or 1 (ZX line order) for
// kind 3, 0 elsewhere.
struct KindLayout {
    int variant = 0;
    PieceList pieces;                // the raw file
    std::span<const TapeFile> tape;  // its tape files
};

// A file of the kind the viewer recognises: extension and size (inclusive), the layout it is
// read with, and the attribute order it starts the viewer's toggle at.
enum class StartOrder : uint8_t { Keep, ZxLines, Cells };
struct Recognition {
    const char* extension;
    size_t minSize, maxSize;
    int variant = 0;
    StartOrder order = StartOrder::Keep;
    bool paletteBFromA = false;  // the file ends before its second palette
    bool colourDraw = false;     // a ColourDraw file, unpacked into the layout before decoding
};

// The attribute cells a kind keeps: the first `count` cells of the first set with lines of
// `cellHeight`, and/or the 768 cells of the second and third sets of the two-screen kinds.
// The cell height is also what the editor's window operations and block export snap to.
struct AttributeCells {
    int count = 0;
    int cellHeight = 0;  // 8, 2 or 1; 0 when the kind keeps none
    bool laceSets = false;
};

// What the viewer puts in place of what a file leaves out.
enum class Background : uint8_t { None, Vertical, Chosen };  // bitmap behind an attribute-only file
struct AttributeFill {
    int count = 0;  // first-set cells, or 768 of each of the second and third sets with `laceSets`
    bool laceSets = false;
    int ink = 0, paper = 0, bright = 0;
};
enum class ColoursAfterReading : uint8_t { None, FastinkMeans, PaletteBase36 };

// What the screen editor knows of a kind.
struct EditorFacts {
    bool rendered = false;         // the editor draws it (overview, zoom view, `preview`)
    bool sam = false;              // pixels are palette indices; the ZX-only tools do not apply
    bool paletteEditable = false;  // the Palette tool opens the palette editor on it
    int drawCellLines = 0;         // lines per attribute cell for the drawing tools; 0: they change pixels only
    int windowCellLines = 0;       // lines per cell for window operations, the brush and block export; 0: none
    int paletteEntries = 1;        // entries of palette A the palette editor offers
    PieceList snapshot{};          // one undo step; empty: undo does nothing
};

// A row names each field it sets (`.render = ...`); a field left out keeps the default here.
struct ScreenKind {
    int kind;
    const char* extension;     // empty for kind 2, whose extension follows the encoding
    const char* description;   // what the viewer shows for a file of this kind
    unsigned reads = kReadsNothing;  // KindReads
    Render render;
    AttributeCells cells;
    std::span<const KindLayout> layouts;
    // Animation frames: the tape file of each screen a frame of the kind is split into, one
    // frame after the other (empty: every frame writes all its files), and the kind each
    // frame's raw file is saved as.
    std::span<const TapeFile> frameScreens{};
    int frameKind;
    // The viewer: the controls it enables (0 when it never shows the kind), the files it
    // recognises and what it fills in.
    unsigned viewer = 0;
    std::span<const Recognition> recognition{};
    AttributeFill fill{};
    Background background = Background::None;
    ColoursAfterReading colours = ColoursAfterReading::None;
    EditorFacts editor{};

    int previewWidth() const;  // width of the rendered result: 512 for the 512-pixel screens
    bool has(ViewerControl c) const { return (viewer & c) != 0; }
    const KindLayout* layout(int variant) const;
};

std::span<const ScreenKind> screenKinds();
// The row of a kind, or nullptr.
const ScreenKind* findScreenKind(int kind);

// Every extension a screen file is recognised by, in the order the file requesters list them.
// screen_kinds.cpp checks at build time that these are exactly the extensions of the rows'
// recognition entries, so a kind's files cannot be left out of a list.
inline constexpr std::string_view kScreenFileExtensions[] = {"scr", "mlt", "mtl", "atr", "chk", "cck",
                                                             "rgb", "lcm", "lce", "afl", "ifl", "blk",
                                                             "blc", "ss4", "ss3", "sl4", "ss2", "cdi"};

// ColourDraw files keep their own extension whatever the encoding.
inline constexpr std::string_view kColourDrawExtension = "cdi";

// A value outside the list (a cast from a bad index) reads as the first entry, never past the table.
constexpr const EncodingInfo& encodingInfo(Encoding e) {
    const auto i = static_cast<unsigned>(e);
    return kEncodings[i < std::size(kEncodings) ? i : 0];
}

// Kinds whose layout reads "Enable ColourDraw" turn into the ColourDraw file when it is on.
bool savesAsColourDraw(int kind, const RawOptions& o);

// The extension (no dot) a raw file of the kind takes; empty for a kind that does not exist.
std::string_view kindExtension(int kind, const RawOptions& o);

// The layout variant a save of the kind uses with these options.
int layoutVariant(int kind, const RawOptions& o);

// Draws the screen as the kind is drawn: `image` comes back 256 or 512 wide.
void renderScreen(Screen& s, Render render, RgbImage& image, RenderOptions opt);

}  // namespace vextor
