#pragma once
// The program's own name, version and notice, shown in titles and the About box, and the keys
// its windows share.
#include <QKeySequence>
#include <QString>

#include "base/version.h"

namespace vextor::gui {

inline const QString kProgramName = QStringLiteral("Vextor");
inline const QString kVersion = QString::fromLatin1(kProgramVersion);
inline const QString kMakerNotice = QStringLiteral("(c) the Vextor developers");

// "Quit" of every window: the desktop's standard key for it is empty under some themes.
inline const QKeySequence kQuitKeys{Qt::CTRL | Qt::Key_Q};

}  // namespace vextor::gui
