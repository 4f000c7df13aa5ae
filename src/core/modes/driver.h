#pragma once
// The conversion driver: runs a mode's chain over the work picture and renders the result.
#include <string>

#include "modes/mode_table.h"
#include "modes/settings_text.h"
#include "base/settings.h"
#include "zx/workspace.h"

namespace vextor {

// The level map: greyPlane(x + 4, y) = clamp(map(workGrey(x, y)), 0, 255) for the whole plane.
void fillGreyPlane(Workspace& ws, int contrast, int brightness, int width);

// Runs the chain of `mode` and its render into ws.resultView (the settings checked by
// normaliseSettings, so nothing here checks them again); returns the elapsed
// milliseconds. A mode without a chain leaves a black result and says so in ws.report.
int convertScreen(Workspace& ws, const NormalisedSettings& s, int mode);

// The animation driver: one frame of `mode` without timing and without ink/paper separation,
// drawn by the renders' animation variants (which leave `preview` alone). Recomputes workGrey
// from the work channels first for the modes that read it. `channel` 1..3 asks modes 203 and
// 204 for that colour channel alone (the run's per-frame RGB-3 cycle); 0 converts all three.
// Returns false, keeping the previous screen, for the groups frames are not converted in
// ("IFLI (for ZX 128)", "Timex HiRes", "SAM Coupé Mode 3", "SAM Mode 4 Interlace").
bool convertFrame(Workspace& ws, const NormalisedSettings& s, int mode, int channel = 0);
// Whether frames of `mode` are converted (and so whether the animation offers it).
bool convertsFrames(int mode);

// Whether `mode` shows its result in greys (its grey render with the preview "as Grey scale").
bool shownInGrey(const ModeEntry& mode, const Settings& s);

// Draws the screen as `mode` renders it (the driver's render step) into ws.resultView.
void renderMode(Workspace& ws, const Settings& s, const ModeEntry& mode);

// "Conversion Time:" followed by the milliseconds and "ms".
std::string conversionTimeText(int ms);

}  // namespace vextor
