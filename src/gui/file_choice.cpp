#include "file_choice.h"

#include <QFileInfo>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace vextor::gui {

namespace {

struct RequestFilter {
    const char* filterName;        // caption in the open request
    const char* filterExtensions;  // offered by the request, blank-separated
};

// Animations: any video the FFmpeg libraries read (an uncompressed 256x192 AVI without them).
constexpr RequestFilter kRequestFilters[] = {
    {"PC pic files", "bmp jpg jpeg png iff gif"},
    {"Anim", "avi mpg mpeg wmv asf mp4 m4v mov mkv webm"},
    {"ZX files", "scr mlt mtl atr chk cck rgb lcm lce afl ifl blk blc ss4 ss3 sl4"},
    {"Special", "sp0 tl0 fns"},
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
    if (extension.isEmpty()) return FileClass::Other;
    return classifyFile(extension.toString().toStdString());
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
    for (const RequestFilter& entry : kRequestFilters) all << patterns(entry.filterExtensions);
    return QStringLiteral("All supported (") + all.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString openRequestFilters() {
    QStringList filters;
    for (const RequestFilter& entry : kRequestFilters)
        filters << QString::fromLatin1(entry.filterName) + QStringLiteral(" (") +
                       patterns(entry.filterExtensions) + QLatin1Char(')');
    filters << allSupportedFilter();
    return filters.join(QStringLiteral(";;"));
}

QString droppedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return {};
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

}  // namespace vextor::gui
