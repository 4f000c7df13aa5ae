#pragma once
// The tools' fixed control places were made for a narrow dialog font; with a wider desktop
// font a text would be cut off, so the font of that one control shrinks until it fits.
#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace vextor::tools {

inline QFont fontToFit(QFont font, const QString& text, int width) {
    if (font.pixelSize() <= 0) font.setPixelSize(QFontMetrics(font).height());
    while (font.pixelSize() > 7 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

}  // namespace vextor::tools
