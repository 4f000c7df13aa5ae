#include "file_choice.h"

#include <QFileInfo>
#include <QStringList>

namespace vextor::gui {

namespace {

struct FileClassEntry {
    FileClass fileClass;
    const char* filterName;        // caption in the open request
    const char* filterExtensions;  // offered by the request, blank-separated
    const char* extensions;        // recognised when classifying, blank-separated
};

// The animation class recognises more extensions than the request offers: only AVI can be
// read, but a video file picked through "All files" must not end up in the converter.
constexpr FileClassEntry kFileClasses[] = {
    {FileClass::PcPicture, "PC pic files", "bmp jpg jpeg png iff gif", "bmp jpg jpeg png iff gif"},
    {FileClass::Animation, "Anim", "avi", "avi mpg mpeg wmv asf"},
    {FileClass::ScreenFile, "ZX files",
     "scr mlt mtl atr chk cck rgb lcm lce afl ifl blk blc ss4 ss3 sl4",
     "scr mlt mtl atr chk cck rgb lcm lce afl ifl blk blc ss4 ss3 sl4"},
    {FileClass::Special, "Special", "sp0 tl0 fns", "sp0 tl0 fns"},
};

QStringList words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString patterns(const char* extensions) {
    QStringList out;
    for (const QString& e : words(extensions)) out << QStringLiteral("*.") + e;
    return out.join(QLatin1Char(' '));
}

}  // namespace

FileClass classifyExtension(QStringView extension) {
    for (const FileClassEntry& entry : kFileClasses)
        if (!extension.isEmpty() && words(entry.extensions).contains(extension.toString()))
            return entry.fileClass;
    return FileClass::Other;
}

ChosenFile splitFileName(const QString& fileName) {
    const QFileInfo info(fileName);
    ChosenFile out;
    out.fileName = fileName;
    out.extension = info.suffix().toLower();
    out.baseName = info.fileName().section(QLatin1Char('.'), 0, 0);
    out.folder = fileName.isEmpty() ? QString() : info.path();
    return out;
}

QString allSupportedFilter() {
    QStringList all;
    for (const FileClassEntry& entry : kFileClasses) all << patterns(entry.filterExtensions);
    return QStringLiteral("All supported (") + all.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString openRequestFilters() {
    QStringList filters;
    for (const FileClassEntry& entry : kFileClasses)
        filters << QString::fromLatin1(entry.filterName) + QStringLiteral(" (") +
                       patterns(entry.filterExtensions) + QLatin1Char(')');
    filters << allSupportedFilter();
    return filters.join(QStringLiteral(";;"));
}

}  // namespace vextor::gui
