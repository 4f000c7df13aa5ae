/*
 * Checks a proposed file name and explains a refusal in the text it returns.
 */
#include "save_names.h"

#include "formats/save_flow.h"

namespace vextor::gui {

QString saveNameProblem(const QString& baseName) {
    // The empty name is tested separately, so it is refused whatever fileNameValid says and gets
    // its own wording below.
    if (!baseName.isEmpty() && fileNameValid(baseName.toStdString())) return {};
    const QString what = baseName.isEmpty() ? QStringLiteral("The file name is empty.")
                                            : QStringLiteral("\"") + baseName + QStringLiteral("\" cannot be used.");
    return QString::fromUtf8(kNameNotValidText.data(), int(kNameNotValidText.size())) + QStringLiteral("\n\n") +
           what + QStringLiteral(" A file name must not be empty and must not contain any of") +
           QStringLiteral(" \" \\ / : * ? < > |");
}

}  // namespace vextor::gui
