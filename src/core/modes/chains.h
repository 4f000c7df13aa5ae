#pragma once
// Chains of the modes, one per mode family file; the mode table points at them.
#include "modes/settings.h"

namespace vextor {

struct Workspace;

// Black-and-white standard modes.
void chainBwSolid(Workspace& ws, const Settings& s);
void chainBwRandom(Workspace& ws, const Settings& s);
void chainBwTritone(Workspace& ws, const Settings& s);

}  // namespace vextor
