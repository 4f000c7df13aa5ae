#pragma once
// The best-quality SAM Coupé mode 4 screen: sixteen of the 128 colours chosen for the picture in
// Lab, then every pixel dithered to the nearest of them in Lab, the error carried on in linear
// light (as the eye mixes neighbouring pixels).
#include "base/settings.h"

namespace vextor {

struct Workspace;

// Converts the work picture (shifted by adjust rows 1..3) over the conversion area; palette A
// (and B, a copy) holds the chosen colours, paletteRgb their PC colours for "Palette base:".
// Reports the entries as the other mode 4 colour modes do.
void convertSamBest(Workspace& ws, const Settings& s);

}  // namespace vextor
