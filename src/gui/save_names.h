#pragma once
// The windows' rule for the name a save is given: checked before anything is written, so a
// missing name never becomes a hidden file such as ".scr".
#include <QString>

namespace vextor::gui {

// Empty when `baseName` (the name before the extension the save adds) may be used; otherwise
// the box text saying what was refused and what a name must be.
QString saveNameProblem(const QString& baseName);

}  // namespace vextor::gui
