#pragma once
// What the converter does with a chosen file is decided by its extension alone.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>
#include <string_view>

#include "viewer/screen_file.h"

class QMimeData;

namespace vextor::gui {

// `extension` in lower case, without the dot; the core's classification table decides.
FileClass classifyExtension(QStringView extension);

// The parts of a chosen file name the converter keeps.
struct ChosenFile {
    QString fileName;   // as chosen
    QString extension;  // after the last ".", lower case
    QString baseName;   // file part up to its first "."
    QString folder;     // where the next open request starts
};
ChosenFile splitFileName(const QString& fileName);

// The first local file of a drag, empty when it carries none.
QString droppedFile(const QMimeData* mime);

// "*.ext" for each extension, as Qt name filters take them.
QStringList fileNamePatterns(std::span<const std::string_view> extensions);

// The open request's filter list as Qt name filters joined by ";;", and the one preselected.
QString openRequestFilters();
QString allSupportedFilter();

}  // namespace vextor::gui
