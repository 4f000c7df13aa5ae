#pragma once
// Reading a PC picture for a window: the picture, or the text of the box that says why not.
#include <QString>
#include <cstdint>
#include <optional>

#include "picture/decode.h"
#include "picture/image.h"

namespace vextor::gui {

struct LoadedPicture {
    std::optional<RgbImage> picture;
    QString error;    // with no picture: the box text, naming the file and the reason
    QString warning;  // with a picture: what was wrong but recovered
    int64_t neededMemory = 0;  // with no picture: what the picture needs when the budget refused it
};

LoadedPicture loadPicture(const QString& fileName, const QString& extension,
                          int64_t memoryBudget = kDefaultMemoryBudget);

// "name: reason" followed by the program's own text for an unreadable picture.
QString pictureLoadErrorText(const QString& fileName, const QString& reason);

}  // namespace vextor::gui
