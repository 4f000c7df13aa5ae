#pragma once
// The program's own name, version and notice, shown in titles and the About box.
#include <QString>

#include "base/version.h"

namespace vextor::gui {

inline const QString kProgramName = QStringLiteral("Vextor");
inline const QString kVersion = QString::fromLatin1(kProgramVersion);
inline const QString kMakerNotice = QStringLiteral("(c) the Vextor developers");

}  // namespace vextor::gui
