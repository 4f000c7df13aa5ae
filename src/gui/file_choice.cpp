/*
 * Turns file names, extensions and drags into what an open request and the converter work with.
 * The filter texts are built from one table of file classes, so the separate entries and the
 * combined one offer the same patterns. Nothing is kept between calls.
 */
#include "file_choice.h"

#include <QFileInfo>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace vextor::gui {

namespace {

struct RequestFilter {
    const char* filterName;  // caption in the open request
    FileClass files;         // the extensions it offers
};

// Animations: any video the FFmpeg libraries read (an uncompressed 256x192 AVI without them).
constexpr RequestFilter kRequestFilters[] = {
    {"PC pic files", FileClass::PcPicture},
    {"Anim", FileClass::Animation},
    {"ZX files", FileClass::ScreenFile},
    {"Special", FileClass::Special},
};

QString patterns(FileClass files) {
    return fileNamePatterns(fileClassExtensions(files)).join(QLatin1Char(' '));
}

}  // namespace

QStringList fileNamePatterns(std::span<const std::string_view> extensions) {
    QStringList out;
    // A string view need not end in a zero byte, so its length is passed along.
    for (std::string_view e : extensions)
        out << QStringLiteral("*.") + QString::fromLatin1(e.data(), qsizetype(e.size()));
    return out;
}

FileClass classifyExtension(QStringView extension) {
    if (extension.isEmpty()) return FileClass::Other;
    return classifyFile(extension.toString().toStdString());
}

ChosenFile splitFileName(const QString& fileName) {
    const QFileInfo info(fileName);
    ChosenFile out;
    out.fileName = fileName;
    out.extension = info.suffix().toLower();
    // Cut at the first dot, while the suffix starts after the last: "a.b.SCR" gives base name "a"
    // and extension "scr".
    out.baseName = info.fileName().section(QLatin1Char('.'), 0, 0);
    // A bare name gives "." here; an empty one leaves the folder empty.
    out.folder = fileName.isEmpty() ? QString() : info.path();
    return out;
}

QString allSupportedFilter() {
    QStringList all;
    for (const RequestFilter& entry : kRequestFilters) all << patterns(entry.files);
    return QStringLiteral("All supported (") + all.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString openRequestFilters() {
    QStringList filters;
    for (const RequestFilter& entry : kRequestFilters)
        filters << QString::fromLatin1(entry.filterName) + QStringLiteral(" (") +
                       patterns(entry.files) + QLatin1Char(')');
    filters << allSupportedFilter();
    return filters.join(QStringLiteral(";;"));
}

QString droppedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return {};
    // URLs that are not local are passed over, and local files after the first are ignored.
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

}  // namespace vextor::gui
