/*
 * Paints the tool panel as one picture for a given screen kind. drawToolPanel goes through the
 * tool numbers and, for each, paints a raised button, the drawing from kIcons and a title if there
 * is one; a second pass then covers the tools that toolAllowed refuses. The buttons are placed by
 * buttonRect, so the panel's layout lives in that one function. The helpers share one QPainter and
 * may leave its pen changed, but they restore its brush, which the outline drawings rely on.
 */
#include "editor_tool_panel.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>


namespace vextor::gui {

namespace {

// What each button shows: a drawing and, for most, a short title below it.
enum class Glyph {
    Crosshair, DottedCurve, InverseBlock, AttributeHide, Wave, Checkerboard, HalfBox, PenAndSquare,
    Line, PaintCan, HalfCircle, Brush, Blank, Magnifier, DottedFrame, DottedGrid, ThreeSquares,
    LightPicture, ColourChart, Cassette, Cls, ArrowLeft, ArrowBack,
};

struct Icon {
    Glyph glyph;
    const char* title;
};

// Indexed by tool number, so the order has to follow Tool, two entries per panel row. All 26
// places must be filled: a missing one would get a null title, which drawToolPanel dereferences.
constexpr Icon kIcons[kToolCount] = {
    {Glyph::Crosshair, ""},         {Glyph::DottedCurve, "Pixel"},   {Glyph::InverseBlock, ""},
    {Glyph::AttributeHide, ""},     {Glyph::Wave, "Cont.Line"},      {Glyph::Checkerboard, "ATTR"},
    {Glyph::HalfBox, "BOX"},        {Glyph::PenAndSquare, "COL"},    {Glyph::Line, "LINE"},
    {Glyph::PaintCan, ""},          {Glyph::HalfCircle, "CIRCL."},   {Glyph::Brush, ""},
    {Glyph::Blank, ""},             {Glyph::Blank, ""},              {Glyph::Blank, ""},
    {Glyph::Magnifier, "Zoom"},     {Glyph::DottedFrame, "Win"},     {Glyph::DottedFrame, "Win 2"},
    {Glyph::DottedGrid, "Grid"},    {Glyph::ThreeSquares, "OPTIM"},  {Glyph::LightPicture, ""},
    {Glyph::ColourChart, "Palet"},  {Glyph::Cassette, "SAVE"},       {Glyph::Cls, ""},
    {Glyph::ArrowLeft, "UNDO"},     {Glyph::ArrowBack, "BACK"},
};

const QColor kFace(212, 208, 200);
const QColor kLight(255, 255, 255);
const QColor kShadow(128, 128, 128);
const QColor kInk(0, 0, 0);

// The button under tool n, in panel pixels: the hit rectangles less their exclusive bounds.
QRect buttonRect(int tool) {
    // Even tools go left and odd ones right, 30 pixels a row with 28 used. Tool 7 is in row 3: top
    // is 3 * 30 + 2 = 92, so it covers x 26 to 51 and y 92 to 119.
    const int row = tool / 2;
    const int top = 30 * row + 2;
    return tool % 2 == 0 ? QRect(1, top, 23, 28) : QRect(26, top, 26, 28);
}

void dotted(QPainter& p, QRect r) {
    p.setPen(QPen(kInk, 1, Qt::DotLine));
    p.drawRect(r);
    p.setPen(kInk);
}

// Draws the picture part of an icon into `r` (the area above the title).
void drawGlyph(QPainter& p, Glyph g, QRect r) {
    const QPoint c = r.center();
    // drawButton leaves the shadow pen set, so each drawing starts from ink.
    p.setPen(kInk);
    switch (g) {
    case Glyph::Crosshair:
        p.drawLine(c.x(), r.top() + 2, c.x(), r.bottom() - 2);
        p.drawLine(r.left() + 2, c.y(), r.right() - 2, c.y());
        p.drawEllipse(c, 5, 5);
        break;
    case Glyph::DottedCurve:
        // Eight dots two pixels apart follow nearly one sine wave; int() cuts towards zero, so the
        // offsets are 0, 2, 3, 2, 0, -3, -3, -2, positive being down.
        for (int i = 0; i < 8; ++i) p.drawPoint(r.left() + 3 + 2 * i, c.y() + int(4 * std::sin(i * 0.8)));
        break;
    case Glyph::InverseBlock:
        p.fillRect(r.adjusted(2, 4, -2, -4), kInk);
        p.setPen(kLight);
        p.drawText(r.adjusted(2, 4, -2, -4), Qt::AlignCenter, QStringLiteral("INV"));
        break;
    case Glyph::AttributeHide:
        p.fillRect(r.left() + 2, r.top() + 2, 5, 5, Qt::red);
        p.fillRect(r.left() + 8, r.top() + 2, 5, 5, Qt::green);
        p.fillRect(r.left() + 14, r.top() + 2, 5, 5, Qt::blue);
        p.drawLine(r.left() + 3, r.bottom() - 4, r.right() - 3, r.bottom() - 4);
        p.drawLine(r.right() - 3, r.bottom() - 4, r.right() - 6, r.bottom() - 7);
        p.drawLine(r.left() + 3, r.bottom() - 4, r.left() + 6, r.bottom() - 1);
        break;
    case Glyph::Wave: {
        QPainterPath path(QPointF(r.left() + 2, c.y()));
        // The first control point pulls the curve up and the second pulls it down, which gives the
        // S shape.
        path.cubicTo(QPointF(r.left() + 7, r.top()), QPointF(r.right() - 7, r.bottom()), QPointF(r.right() - 2, c.y()));
        p.drawPath(path);
        break;
    }
    case Glyph::Checkerboard:
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if ((x + y) % 2 == 0) p.fillRect(r.left() + 3 + 4 * x, r.top() + 2 + 3 * y, 4, 3, kInk);
        break;
    case Glyph::HalfBox: {
        const QRect box = r.adjusted(3, 2, -3, -2);
        p.drawRect(box);
        p.fillRect(box.left(), box.top(), box.width() / 2, box.height(), kInk);
        break;
    }
    case Glyph::PenAndSquare:
        p.fillRect(r.right() - 9, r.bottom() - 8, 7, 7, Qt::red);
        p.drawLine(r.left() + 3, r.top() + 2, r.right() - 8, r.bottom() - 6);
        // A second line one pixel to the right makes the pen two pixels thick.
        p.drawLine(r.left() + 4, r.top() + 2, r.right() - 7, r.bottom() - 6);
        break;
    case Glyph::Line:
        p.drawLine(r.left() + 3, r.bottom() - 2, r.right() - 3, r.top() + 2);
        break;
    case Glyph::PaintCan: {
        QPolygon can;
        can << QPoint(c.x() - 6, c.y() - 2) << QPoint(c.x() + 1, c.y() - 8) << QPoint(c.x() + 7, c.y() - 1)
            << QPoint(c.x(), c.y() + 6);
        p.setBrush(kShadow);
        p.drawPolygon(can);
        // Without this the next outline, such as a drawRect or drawEllipse, would come out filled.
        p.setBrush(Qt::NoBrush);
        p.fillRect(c.x() - 8, c.y() + 1, 2, 5, Qt::blue);
        break;
    }
    case Glyph::HalfCircle: {
        const QRect disc = QRect(c.x() - 7, c.y() - 7, 14, 14);
        p.setBrush(kInk);
        // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock:
        // starting at 90 and spanning 180 fills the left half.
        p.drawPie(disc, 90 * 16, 180 * 16);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(disc);
        break;
    }
    case Glyph::Brush:
        p.drawLine(r.right() - 3, r.top() + 2, c.x(), c.y());
        p.setBrush(kInk);
        p.drawEllipse(QPoint(c.x() - 2, c.y() + 3), 3, 4);
        p.setBrush(Qt::NoBrush);
        break;
    case Glyph::Blank:
        break;
    case Glyph::Magnifier:
        p.drawEllipse(QPoint(c.x() - 2, c.y() - 2), 5, 5);
        p.drawLine(c.x() + 2, c.y() + 2, c.x() + 6, c.y() + 6);
        p.drawLine(c.x() + 3, c.y() + 2, c.x() + 7, c.y() + 6);
        break;
    case Glyph::DottedFrame:
        dotted(p, r.adjusted(3, 2, -4, -2));
        break;
    case Glyph::DottedGrid:
        dotted(p, r.adjusted(3, 2, -4, -2));
        p.setPen(QPen(kInk, 1, Qt::DotLine));
        p.drawLine(c.x(), r.top() + 2, c.x(), r.bottom() - 2);
        p.drawLine(r.left() + 3, c.y(), r.right() - 4, c.y());
        p.setPen(kInk);
        break;
    case Glyph::ThreeSquares:
        p.fillRect(r.left() + 2, c.y() - 3, 6, 6, Qt::red);
        p.fillRect(r.left() + 8, c.y() - 3, 6, 6, Qt::green);
        p.fillRect(r.left() + 14, c.y() - 3, 6, 6, Qt::blue);
        break;
    case Glyph::LightPicture: {
        const QRect pic = r.adjusted(3, 3, -3, -3);
        p.fillRect(pic, QColor(0, 128, 192));
        p.fillRect(pic.left(), pic.bottom() - 4, pic.width(), 5, QColor(0, 160, 0));
        QPolygon corner;
        corner << pic.topRight() << QPoint(pic.right() - 8, pic.top()) << QPoint(pic.right(), pic.top() + 8);
        p.setBrush(kLight);
        p.drawPolygon(corner);
        p.setBrush(Qt::NoBrush);
        p.drawRect(pic);
        break;
    }
    case Glyph::ColourChart: {
        const QColor chart[] = {Qt::black, Qt::blue, Qt::red, Qt::magenta, Qt::green, Qt::cyan, Qt::yellow, Qt::white};
        // Four columns by two rows: colour 5, cyan, has 5 % 4 = 1 and 5 / 4 = 1, so it lands at
        // left + 8, top + 8.
        for (int i = 0; i < 8; ++i) p.fillRect(r.left() + 3 + 5 * (i % 4), r.top() + 3 + 5 * (i / 4), 5, 5, chart[i]);
        break;
    }
    case Glyph::Cassette: {
        const QRect tape = r.adjusted(3, 3, -3, -3);
        p.drawRect(tape);
        p.drawEllipse(QPoint(tape.left() + 6, tape.center().y()), 2, 2);
        p.drawEllipse(QPoint(tape.right() - 5, tape.center().y()), 2, 2);
        break;
    }
    case Glyph::Cls:
        p.drawText(r, Qt::AlignCenter, QStringLiteral("CLS"));
        break;
    case Glyph::ArrowLeft:
    case Glyph::ArrowBack: {
        const int y = c.y();
        p.drawLine(r.left() + 4, y, r.right() - 4, y);
        p.drawLine(r.left() + 4, y, r.left() + 8, y - 4);
        p.drawLine(r.left() + 4, y, r.left() + 8, y + 4);
        // The return arrow differs only by this short upright at its tail.
        if (g == Glyph::ArrowBack) p.drawLine(r.right() - 4, y, r.right() - 4, y - 6);
        break;
    }
    }
}

// Light top and left edges and dark bottom and right ones make the button look raised. The dark
// lines come second and so own the two corners both share.
void drawButton(QPainter& p, QRect r) {
    p.fillRect(r, kFace);
    p.setPen(kLight);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(kShadow);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// A tool the kind does not allow: every other pixel of its button turns black.
void greyOut(QImage& image, QRect r) {
    // bottom() and right() of a QRect are the last pixels inside it, hence the inclusive loops.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((x + y) % 2 == 0) image.setPixel(x, y, qRgb(0, 0, 0));
}

}  // namespace

// The panel's dots and the window's click check both go through here, so a dotted tool is also one
// that cannot be clicked.
bool toolAllowed(Tool tool, const ScreenKind& kind) {
    return toolAvailable(toolEntry(tool), kind.editor);
}

QImage drawToolPanel(const ScreenKind& kind) {
    QImage image(kToolPanelWidth, kToolPanelHeight, QImage::Format_RGB32);
    image.fill(kShadow);
    QPainter p(&image);
    QFont font = p.font();
    font.setPixelSize(7);
    font.setStretch(QFont::Condensed);
    p.setFont(font);
    for (int tool = 0; tool < kToolCount; ++tool) {
        const QRect r = buttonRect(tool);
        drawButton(p, r);
        const Icon& icon = kIcons[tool];
        // With a title the drawing gives up the lower part: for a button at y 92 to 119 it gets 93
        // to 110 and the text the nine rows from 110. Without one it gets 94 to 117.
        const bool titled = *icon.title != '\0';
        drawGlyph(p, icon.glyph, titled ? r.adjusted(0, 1, 0, -9) : r.adjusted(0, 2, 0, -2));
        if (titled) {
            p.setPen(kInk);
            p.drawText(QRect(r.left(), r.bottom() - 9, r.width(), 9), Qt::AlignCenter, QString::fromLatin1(icon.title));
        }
    }
    // The painter has to be finished before greyOut writes pixels straight into its image.
    p.end();
    for (int tool = 0; tool < kToolCount; ++tool)
        if (!toolAllowed(Tool(tool), kind)) greyOut(image, buttonRect(tool));
    return image;
}

}  // namespace vextor::gui
