#pragma once
// Chains of the "Best quality" modes: each cell's bright, ink and paper chosen together with its
// dithering, by the least colour difference to the picture (chains_best_search.h).
#include "base/settings.h"
#include "modes/chains_best_search.h"

namespace vextor {

struct Workspace;

// Cells of 8, 2 or 1 lines; error diffusion carried across cell edges, or an ordered threshold
// that keeps animation frames steady.
template <int CellHeight, best::Dither D> void chainBest(Workspace& ws, const Settings& s);

}  // namespace vextor
