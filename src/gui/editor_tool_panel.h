#pragma once
// The editor's tool panel picture: 13 rows of two buttons at the right of the surface, each
// with its own icon; tools the edited kind does not allow are covered with black dots.
#include <QImage>

#include "editor/tools.h"
#include "formats/screen_kinds.h"

namespace vextor::gui {

constexpr int kToolPanelX = 728;  // on the drawing surface
constexpr int kToolPanelWidth = 52;
constexpr int kToolPanelHeight = 389;

// Whether a tool works on a screen of this kind.
bool toolAllowed(Tool tool, const ScreenKind& kind);

QImage drawToolPanel(const ScreenKind& kind);

}  // namespace vextor::gui
