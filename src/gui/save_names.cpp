/*
 * Checks the name given for a save and runs the request that lets the user choose another name and
 * folder.
 */
#include "save_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "services.h"

#include "formats/save_flow.h"

namespace vextor::gui {

QString saveNameProblem(const QString& baseName) {
    if (!baseName.isEmpty() && fileNameValid(baseName.toStdString())) return {};
    const QString what = baseName.isEmpty() ? QStringLiteral("The file name is empty.")
                                            : QStringLiteral("\"") + baseName + QStringLiteral("\" cannot be used.");
    // The constant is passed with its length, so it need not end in a null character.
    return QString::fromUtf8(kNameNotValidText.data(), int(kNameNotValidText.size())) + QStringLiteral("\n\n") +
           what + QStringLiteral(" A file name must not be empty and must not contain any of") +
           QStringLiteral(" \" \\ / : * ? < > |");
}

std::optional<QString> requestSaveAs(Services& services, QWidget* parent, SaveFolder& folder, const QString& name,
                                     const QString& extension) {
    const QString dot = extension.isEmpty() ? QString() : QStringLiteral(".") + extension;
    const QString filter = extension.isEmpty() ? QString() : QStringLiteral("*") + dot;
    const QString start = QDir(QString::fromStdString(folder.path().string())).filePath(name + dot);
    const QString chosen = services.saveFileRequest(parent, QStringLiteral("Save as"), start, filter, filter);
    // Leaving here keeps the save folder as it was.
    if (chosen.isEmpty()) return std::nullopt;
    const QFileInfo info(chosen);
    // Without an extension of its own the save adds one per button: any the user typed goes.
    QString chosenName = dot.isEmpty() ? info.completeBaseName() : info.fileName();
    // With the extension scr, pic.scr and PIC.SCR both lose four characters, and a.scr.scr becomes
    // a.scr: one ending goes, whatever its case.
    if (!dot.isEmpty() && chosenName.endsWith(dot, Qt::CaseInsensitive)) chosenName.chop(int(dot.size()));
    // Stored as an absolute path, so a later change of the working directory does not move it.
    folder.chosen = std::filesystem::path(QFile::encodeName(info.absolutePath()).toStdString());
    return chosenName;
}

}  // namespace vextor::gui
