/*
 * Decodes a picture file and turns the outcome into either a picture or a ready box text, never
 * both.
 */
#include "picture_load.h"

#include <QFile>
#include <QFileInfo>


namespace vextor::gui {

LoadedPicture loadPicture(const QString& fileName, const QString& extension, int64_t memoryBudget) {
    LoadedPicture result;
    PictureDecodeOptions options;
    options.memoryBudget = memoryBudget;
    // The decoder reports through this pointer into result, so a successful load sets the figure
    // back to 0.
    options.neededMemory = &result.neededMemory;
    PictureLoad load = loadPictureFile(QFile::encodeName(fileName).toStdString(), extension.toStdString(), options);
    result.warning = QString::fromStdString(load.warning);
    // A picture without pixels counts as a failure; if load.error is empty too, the text says
    // "cannot be read".
    if (load.picture && !load.picture->empty()) {
        result.picture = std::move(load.picture);
        result.neededMemory = 0;
        return result;
    }
    result.error = pictureLoadErrorText(fileName, QString::fromStdString(load.error));
    return result;
}

QString pictureLoadErrorText(const QString& fileName, const QString& reason) {
    const QString name = QFileInfo(fileName).fileName();
    const QString why = reason.isEmpty() ? QStringLiteral("cannot be read") : reason;
    return name + QStringLiteral(": ") + why + QStringLiteral("\n\nError occured at reading this file");
}

}  // namespace vextor::gui
