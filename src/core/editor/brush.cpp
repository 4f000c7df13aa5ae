#include "editor/brush.h"

#include "base/screen_size.h"
#include "editor/redraw.h"

namespace vextor {
namespace {

constexpr uint32_t kPreviewClear = packRgb(230, 230, 230);
constexpr uint32_t kPreviewSet = packRgb(90, 90, 90);

bool onScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

// Only the ZX kinds the editor draws keep attribute cells in the brush.
int brushCellHeight(const ScreenKind& kind) { return kind.editor.windowCellLines; }

// Where the brush's top-left pixel lands for a pointer at (x, y).
struct Offset {
    int x, y;
};
Offset handleOffset(BrushHandle h, int width, int height) {
    const bool left = h == BrushHandle::TopRight || h == BrushHandle::BottomRight;
    const bool above = h == BrushHandle::BottomRight || h == BrushHandle::BottomLeft;
    return {left ? -width : 0, above ? -height : 0};
}

std::string sizeText(const char* what, const Brush& b) {
    return std::string(what) + " stored: (" + std::to_string(b.width) + "," + std::to_string(b.height) + ")";
}

void stampPixels(const Brush& b, Screen& s, int x, int y, StampOptions o) {
    const Offset at = handleOffset(b.handle, b.width, b.height);
    for (int j = 0; j < b.height; ++j) {
        for (int i = 0; i < b.width; ++i) {
            const int tx = x + at.x + i, ty = y + at.y + j;
            if (!onScreen(tx, ty)) continue;
            const uint8_t v = b.at(i, j);
            if (!o.left) {
                if (v != 0) s.pixel(tx, ty) = 0;
            } else if (v != 0 || o.fullReplace) {
                s.pixel(tx, ty) = v;
            }
        }
    }
}

void stampAttributes(const Brush& b, Screen& s, int cellHeight, int x, int y) {
    const int rows = kScreenHeight / cellHeight;
    const int columnsLast = (b.width - 1) / 8, rowsLast = (b.height - 1) / cellHeight;
    // The handle moves whole cells, so the cells keep their place beside the stamped pixels.
    const Offset at = handleOffset(b.handle, columnsLast + 1, rowsLast + 1);
    const int cx = x / 8 + at.x, cy = y / cellHeight + at.y;
    for (int j = 0; j <= rowsLast && j < kBrushAttrRows; ++j) {
        for (int i = 0; i <= columnsLast && i < kBrushAttrColumns; ++i) {
            const int column = cx + i, row = cy + j;
            if (column < 0 || column >= kBrushAttrColumns || row < 0 || row >= rows) continue;
            const uint8_t a = b.attrAt(i, j);
            const size_t cell = size_t(row) * kBrushAttrColumns + size_t(column);
            s.ink[cell] = int16_t(a & 7);
            s.paper[cell] = int16_t((a >> 3) & 7);
            s.bright[cell] = int16_t((a >> 6) & 1);
        }
    }
}

// The turned brush reads from a copy, as old and new rectangles overlap in the store.
template <class Source>
void turnPixels(Brush& b, int newWidth, int newHeight, Source oldPixelOf) {
    const auto old = b.pixels;
    for (int y = 0; y < newHeight; ++y)
        for (int x = 0; x < newWidth; ++x) {
            const auto [ox, oy] = oldPixelOf(x, y);
            b.at(x, y) = old[size_t(oy) * kBrushStride + size_t(ox)];
        }
}

// Cells beyond the store (a mono brush wider than the screen) read as 0.
template <class Source>
void turnCells(Brush& b, int newColumns, int newRows, Source oldCellOf) {
    const auto old = b.attrs;
    for (int r = 0; r < newRows && r < kBrushAttrRows; ++r)
        for (int c = 0; c < newColumns && c < kBrushAttrColumns; ++c) {
            const auto [oc, orow] = oldCellOf(c, r);
            const bool stored = oc >= 0 && oc < kBrushAttrColumns && orow >= 0 && orow < kBrushAttrRows;
            b.attrAt(c, r) = stored ? old[size_t(orow) * kBrushAttrColumns + size_t(oc)] : 0;
        }
}

}  // namespace

void resetBrushSize(Brush& brush) {
    brush.width = 2;
    brush.height = 2;
    brush.handle = BrushHandle::TopLeft;
}

std::string grabBrush(Brush& brush, const Screen& s, const ScreenKind& kind, GrabMode mode, int x1, int y1,
                      int x2, int y2) {
    // The mono brush is the rectangle the drag showed, one column and one line past the window.
    const int extra = mode == GrabMode::Mono ? 2 : 1;
    brush.width = x2 - x1 + extra;
    brush.height = y2 - y1 + extra;
    for (int j = 0; j < brush.height; ++j)
        for (int i = 0; i < brush.width; ++i) brush.at(i, j) = s.pixel(x1 + i, y1 + j);
    if (mode == GrabMode::Mono) return sizeText("Mono brush", brush);

    if (const int ch = brushCellHeight(kind)) {
        const int firstRow = y1 / ch, firstColumn = x1 / 8;
        for (int j = 0; j <= (brush.height - 1) / ch; ++j)
            for (int i = 0; i <= (brush.width - 1) / 8; ++i) {
                const size_t cell = size_t(firstRow + j) * kBrushAttrColumns + size_t(firstColumn + i);
                brush.attrAt(i, j) = uint8_t(attributeByte(s.ink[cell], s.paper[cell], s.bright[cell]));
            }
    }
    return sizeText("Brush", brush);
}

void stampBrush(const Brush& brush, Screen& s, const ScreenKind& kind, int x, int y, StampOptions options) {
    stampPixels(brush, s, x, y, options);
    if (!options.useAttributes) return;
    if (const int ch = brushCellHeight(kind)) stampAttributes(brush, s, ch, x, y);
}

void previewBrush(const Brush& brush, Workspace& ws, const EditorState& e, int x, int y, RgbImage& overview) {
    renderEditedScreen(ws, e, overview);
    const bool sam = e.sam();
    const Offset at = handleOffset(brush.handle, brush.width, brush.height);
    for (int j = 0; j < brush.height; ++j) {
        for (int i = 0; i < brush.width; ++i) {
            const int tx = x + at.x + i, ty = y + at.y + j;
            if (!onScreen(tx, ty)) continue;
            const uint8_t v = brush.at(i, j);
            if (!sam) {
                overview.set(tx, ty, v == 0 ? kPreviewClear : kPreviewSet);
            } else if (v != 0) {
                overview.set(tx, ty, v < ws.screen.paletteRgb.size() ? ws.screen.paletteRgb[v] : 0u);
            }
        }
    }
}

void nextHandle(Brush& brush) { brush.handle = BrushHandle((int(brush.handle) + 1) % 4); }

BrushTurn brushTurn(const ScreenKind& kind) {
    if (!kind.editor.rendered) return BrushTurn::None;
    // Cells of eight lines are square, so a quarter turn keeps them whole; SAM kinds have none.
    return kind.editor.sam || kind.editor.windowCellLines == 8 ? BrushTurn::Quarter : BrushTurn::Half;
}

void rotateBrush(Brush& brush, const ScreenKind& kind) {
    const int w = brush.width, h = brush.height;
    const int ch = brushCellHeight(kind);
    const int columns = (w - 1) / 8 + 1;
    switch (brushTurn(kind)) {
    case BrushTurn::None: return;
    case BrushTurn::Quarter:
        // Counter-clockwise: the old right column becomes the top line.
        turnPixels(brush, h, w, [&](int x, int y) { return Offset{w - 1 - y, x}; });
        if (ch) turnCells(brush, (h - 1) / ch + 1, columns, [&](int c, int r) { return Offset{columns - 1 - r, c}; });
        brush.width = h;
        brush.height = w;
        return;
    case BrushTurn::Half:
        turnPixels(brush, w, h, [&](int x, int y) { return Offset{w - 1 - x, h - 1 - y}; });
        if (ch) {
            const int rows = (h - 1) / ch + 1;
            turnCells(brush, columns, rows, [&](int c, int r) { return Offset{columns - 1 - c, rows - 1 - r}; });
        }
        return;
    }
}

void buildTexture(Brush& brush) {
    // Every copy reads from the brush's own rectangle, which the copies never overwrite, so
    // the store can be filled in place.
    const int w = brush.width, h = brush.height;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (x >= w || y >= h) brush.at(x, y) = brush.at(x % w, y % h);
}

}  // namespace vextor
