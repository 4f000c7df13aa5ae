#pragma once
// The program's own name, version and notice, shown in titles and the About box.
#include <QString>

namespace vextor::gui {

inline const QString kProgramName = QStringLiteral("Vextor");
inline const QString kVersion = QStringLiteral("2.11a");
inline const QString kMakerNotice = QStringLiteral("(c) the Vextor developers");

}  // namespace vextor::gui
