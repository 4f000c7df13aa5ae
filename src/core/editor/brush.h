#pragma once
// The brush: a rectangle of pixels, and on ZX kinds of attribute bytes, taken from the screen
// and stamped elsewhere. It outlives the editor, and the fill and shape tools lay the brush
// over the whole screen in its pixel store as their `texture`.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/editor_state.h"
#include "formats/screen_kinds.h"
#include "picture/image.h"
#include "zx/screen.h"
#include "zx/workspace.h"

namespace vextor {

// A mono brush grabbed at the right or bottom edge takes one column and one line beyond the
// 256 x 192 screen.
constexpr int kBrushStride = 257;
constexpr int kBrushLines = 257;
constexpr int kBrushAttrColumns = 32;
constexpr int kBrushAttrRows = 192;

// Which corner of the brush the pointer holds.
enum class BrushHandle : int {
    TopLeft = 0,      // the brush lies right of and below the pointer
    TopRight = 1,     // left of and below it
    BottomRight = 2,  // left of and above it
    BottomLeft = 3,   // right of and above it
};

struct Brush {
    std::array<uint8_t, size_t(kBrushStride) * kBrushLines> pixels{};  // pixel values, (x, y)
    std::array<uint8_t, size_t(kBrushAttrColumns) * kBrushAttrRows> attrs{};  // ink + 8 paper + 64 bright
    int width = 2;
    int height = 2;
    BrushHandle handle = BrushHandle::TopLeft;

    uint8_t& at(int x, int y) { return pixels[size_t(y) * kBrushStride + size_t(x)]; }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * kBrushStride + size_t(x)]; }
    uint8_t& attrAt(int column, int row) { return attrs[size_t(row) * kBrushAttrColumns + size_t(column)]; }
    uint8_t attrAt(int column, int row) const { return attrs[size_t(row) * kBrushAttrColumns + size_t(column)]; }
};

// Opening the editor or swapping screens: a 2 x 2 brush held at its top-left corner. The
// contents stay.
void resetBrushSize(Brush& brush);

// "Grab as brush" of window mode 1 (pixels only, the window plus the column right of it and
// the line below it) or mode 2 (exactly the window, with its attribute cells on the ZX kinds
// that have them). Returns the status text.
enum class GrabMode { Mono = 1, WithAttributes = 2 };
std::string grabBrush(Brush& brush, const Screen& s, const ScreenKind& kind, GrabMode mode, int x1, int y1,
                      int x2, int y2);

// What a stamp does besides laying the pixels.
struct StampOptions {
    bool left = true;          // the button: the right one erases with the brush's shape
    bool fullReplace = false;  // brush pixels of 0 clear the screen too
    bool useAttributes = false;  // "Snap X/Y and use attr": the brush's cells are stamped as well
};

// One stamp with the brush's handle at screen position (x, y); what falls off the screen is
// skipped.
void stampBrush(const Brush& brush, Screen& s, const ScreenKind& kind, int x, int y, StampOptions options);

// Renders the overview afresh and draws the brush over it with its handle at (x, y): on ZX
// kinds every pixel in light or dark grey, on SAM kinds the pixels other than 0 in their
// palette colour. The zoom view is left alone.
void previewBrush(const Brush& brush, Workspace& ws, const EditorState& e, int x, int y, RgbImage& overview);

void nextHandle(Brush& brush);

// A quarter turn on kinds whose cells are square in screen pixels (or that have none), a half
// turn on the kinds with cells of one or two lines. Kinds the editor does not draw keep the
// brush as it is.
enum class BrushTurn { None, Quarter, Half };
BrushTurn brushTurn(const ScreenKind& kind);
void rotateBrush(Brush& brush, const ScreenKind& kind);

// Lays copies of the brush from (0, 0) across the screen, right and down, in the brush's own
// store: `texture` (x, y) is then `brush.at(x, y)`, and the brush itself is unchanged inside
// its width and height.
void buildTexture(Brush& brush);

}  // namespace vextor
