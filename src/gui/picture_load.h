#pragma once
// Reading a PC picture for a window: the picture, or the text of the box that says why not.
#include <QString>
#include <optional>

#include "picture/image.h"

namespace vextor::gui {

struct LoadedPicture {
    std::optional<RgbImage> picture;
    QString error;    // with no picture: the box text, naming the file and the reason
    QString warning;  // with a picture: what was wrong but recovered
};

LoadedPicture loadPicture(const QString& fileName, const QString& extension);

// "name: reason" followed by the program's own text for an unreadable picture.
QString pictureLoadErrorText(const QString& fileName, const QString& reason);

}  // namespace vextor::gui
