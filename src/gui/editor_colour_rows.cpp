/*
 * Paints the pen's colour rows into an image, marks below them the colours found at the pointer,
 * and turns clicks on the rows into new pen or lighttable values in EditorState. Drawing, marking
 * and clicking all take their geometry from the same row tables and pitchOf, so a box is hit
 * exactly where it is painted. drawColourRows clears the area from y 196 down, mark strips
 * included, so drawPointerMarks has to run after it for the marks to show.
 */
#include "editor_colour_rows.h"

#include <QPainter>

#include "editor_session.h"
#include "zx/render.h"

namespace vextor::gui {

namespace {

enum class Target { Light, Paper, Ink, Bright, Pixel };

struct ColourRow {
    Target target;
    const char* title;
    int titleY, boxY;
    int count;         // boxes, the last one the "keep" or "none" box
    const char* last;  // its letter
};

// drawPointerMarks picks rows by index (1 paper, 2 ink, 3 bright), so the order here is fixed. The
// vertical gaps matter too: the Paper marks fill y 293 and 294, just above the Ink title at 296.
constexpr ColourRow kZxRows[] = {
    {Target::Light, "Transparency light table colour", 200, 220, 9, "N"},
    {Target::Paper, "Paper", 249, 270, 9, "T"},
    {Target::Ink, "Ink", 296, 314, 9, "T"},
    {Target::Bright, "Bright", 340, 358, 3, "T"},
};
constexpr ColourRow kPaletteRows[] = {
    {Target::Light, "Transparency lighttable colour", 200, 220, 16, nullptr},
    {Target::Pixel, "Pixel colour", 249, 270, 16, nullptr},
};

constexpr int kBoxHeight = 22;
constexpr int kRowsRight = 273;
constexpr int kMarkGap = 1;  // between a row's boxes and its mark
constexpr int kMarkHeight = 2;

struct Pitch {
    int step, width;
};
// Nine boxes at this pitch end at 8 * 30 + 28 = 268, inside kRowsRight; sixteen palette boxes end
// at 15 * 16 + 14 = 254.
constexpr Pitch kZxPitch{30, 28};
constexpr Pitch kPalettePitch{16, 14};

bool paletteRows(const EditorState& e) { return editablePalette(e.row()); }
std::span<const ColourRow> rowsOf(const EditorState& e) {
    return paletteRows(e) ? std::span<const ColourRow>(kPaletteRows) : std::span<const ColourRow>(kZxRows);
}
Pitch pitchOf(const EditorState& e) { return paletteRows(e) ? kPalettePitch : kZxPitch; }

QColor qColour(uint32_t c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

int selectedBox(const EditorState& e, Target t) {
    switch (t) {
    case Target::Light: return e.lightColour;
    case Target::Paper: return e.penPaper;
    case Target::Ink:
    case Target::Pixel: return e.penInk;
    case Target::Bright: return e.penBright;
    }
    return -1;
}

// The pixel row serves both pens at once: blue frames the ink box, red the paper box, and magenta
// a box that holds both.
QColor frameColour(const EditorState& e, const ColourRow& row, int box) {
    if (row.target != Target::Pixel) return box == selectedBox(e, row.target) ? Qt::white : Qt::gray;
    const bool left = box == e.penInk, right = box == e.penPaper;
    return left && right ? Qt::magenta : left ? Qt::blue : right ? Qt::red : Qt::gray;
}

QColor patchColour(const EditorState& e, const Screen& s, const ColourRow& row, int box) {
    if (paletteRows(e)) return qColour(s.paletteRgb[size_t(box)]);
    if (row.target == Target::Bright) return box == 0 ? Qt::gray : Qt::white;
    return qColour(zxColour(box, 1));
}

void drawRow(QPainter& p, const EditorState& e, const Screen& s, const ColourRow& row) {
    const Pitch pitch = pitchOf(e);
    p.setPen(Qt::black);
    p.drawText(QRect(0, row.titleY, kRowsRight, 16), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(row.title));
    for (int i = 0; i < row.count; ++i) {
        const QRect box(i * pitch.step, row.boxY, pitch.width, kBoxHeight);
        p.fillRect(box, frameColour(e, row, i));
        const QRect patch = box.adjusted(2, 2, -2, -2);
        // The lettered box has no colour of its own, so patchColour is not asked for its index.
        if (row.last && i == row.count - 1) {
            p.fillRect(patch, QColor(64, 64, 64));
            p.setPen(Qt::white);
            p.drawText(patch, Qt::AlignCenter, QString::fromUtf8(row.last));
        } else {
            p.fillRect(patch, patchColour(e, s, row, i));
        }
    }
}

// A drawCellLines of zero falls back to the cell height of the screen kind.
int cellLinesForMarks(const ScreenKind& k) { return k.editor.drawCellLines ? k.editor.drawCellLines : k.cells.cellHeight; }

}  // namespace

bool editablePalette(const ScreenKind& kind) { return kind.editor.sam && kind.editor.paletteEditable; }

void drawColourRows(QImage& surface, const EditorState& e, const Screen& s, QColor background) {
    QPainter p(&surface);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    p.fillRect(0, 196, kRowsRight + 3, surface.height() - 196, background);
    for (const ColourRow& row : rowsOf(e)) drawRow(p, e, s, row);
}

void drawPointerMarks(QImage& surface, const EditorState& e, const Screen& s, std::optional<ScreenPoint> at,
                      QColor background) {
    QPainter p(&surface);
    const Pitch pitch = pitchOf(e);
    auto markUnder = [&](int boxY, int box, QColor colour) {
        p.fillRect(box * pitch.step, boxY + kBoxHeight + kMarkGap, pitch.width, kMarkHeight, colour);
    };
    // The strips are wiped before the test for a position, so old marks vanish when the pointer
    // leaves the canvas.
    for (const ColourRow& row : rowsOf(e)) p.fillRect(0, row.boxY + kBoxHeight + kMarkGap, kRowsRight, kMarkHeight, background);
    if (!at) return;
    const int pixel = s.pixel(at->x, at->y);
    if (e.sam()) {
        // One mark under the box of the pixel's colour: the pen row that paints pixels.
        const ColourRow& row = paletteRows(e) ? kPaletteRows[1] : kZxRows[2];
        // A pixel value past the end of the row, such as 12 with the nine ZX boxes, gets no mark.
        if (pixel < row.count) markUnder(row.boxY, pixel, Qt::white);
        return;
    }
    const int lines = cellLinesForMarks(e.row());
    if (lines == 0) return;
    const size_t cell = size_t(cellIndex(at->x, at->y, lines));
    // Both colours of the cell are marked, and the white mark tells which of them the pixel itself
    // shows.
    markUnder(kZxRows[1].boxY, s.paper[cell], pixel == 0 ? Qt::white : Qt::gray);
    markUnder(kZxRows[2].boxY, s.ink[cell], pixel == 1 ? Qt::white : Qt::gray);
    markUnder(kZxRows[3].boxY, s.bright[cell], Qt::white);
}

unsigned clickColourRows(EditorState& e, int px, int py, int buttons) {
    const Pitch pitch = pitchOf(e);
    for (const ColourRow& row : rowsOf(e)) {
        if (py < row.boxY || py >= row.boxY + kBoxHeight) continue;
        // Division truncates towards zero, so a px of -5 also gives box 0 and needs the sign test
        // below. With a step of 30, px 95 is 5 pixels into box 3, while px 58 falls in the gap
        // after box 1.
        const int box = px / pitch.step;
        const bool onBox = px >= 0 && box < row.count && px - box * pitch.step < pitch.width;
        const bool left = buttons & 1, right = buttons & 2;
        switch (row.target) {
        case Target::Light:
            // A right click anywhere on the palette row means no lighttable colour.
            if (right && paletteRows(e)) e.lightColour = 16;
            else if (left && onBox) e.lightColour = box;
            else return kNothingChanged;
            // The value 16 lies past palette boxes 0 to 15, so no box is framed as selected. In
            // the ZX rows the ninth box stores 8 instead.
            return kPenChanged | kScreenChanged;
        case Target::Pixel:
            if (!onBox) return kNothingChanged;
            // With both buttons down the left one wins, and the paper pen stays as it was.
            if (left) e.penInk = box;
            else if (right) e.penPaper = box;
            return kPenChanged;
        case Target::Paper:
        case Target::Ink:
        case Target::Bright:
            if (!left || !onBox) return kNothingChanged;
            (row.target == Target::Paper ? e.penPaper : row.target == Target::Ink ? e.penInk : e.penBright) = box;
            return kPenChanged;
        }
    }
    return kNothingChanged;
}

}  // namespace vextor::gui
