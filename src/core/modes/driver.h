#pragma once
// The conversion driver: runs a mode's chain over the work picture and renders the result.
#include <string>

#include "modes/mode_table.h"
#include "modes/settings.h"
#include "workspace.h"

namespace vextor {

// The level map: greyPlane(x + 4, y) = clamp(map(workGrey(x, y)), 0, 255) for the whole plane.
void fillGreyPlane(Workspace& ws, int contrast, int brightness, int width);

// Runs the chain of `mode` and its render into ws.resultView; returns the elapsed
// milliseconds. A mode without a chain leaves a black result and says so in ws.report.
int convertScreen(Workspace& ws, const Settings& s, int mode);

// Draws the screen as `mode` renders it (the driver's render step) into ws.resultView.
void renderMode(Workspace& ws, const Settings& s, const ModeEntry& mode);

// "Conversion Time:" followed by the milliseconds and "ms".
std::string conversionTimeText(int ms);

}  // namespace vextor
