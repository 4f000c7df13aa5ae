#pragma once
// Chains of the "Best quality" modes: each cell's bright, ink and paper chosen together with its
// dithering, by the least colour difference to the picture (chains_best_search.h).
#include <vector>

#include "base/settings.h"
#include "modes/chains_best_search.h"

namespace vextor {

struct Workspace;

// Cells of 8, 2 or 1 lines; error diffusion carried across cell edges, or an ordered threshold
// that keeps animation frames steady.
template <int CellHeight, best::Dither D> void chainBest(Workspace& ws, const Settings& s);

// What the best-quality chains search against: the work picture shifted by the red, green and
// blue rows, in linear light, 256 x 192 row by row; and the metric chosen in the settings.
std::vector<best::Linear> bestLinearPicture(const Workspace& ws, const Settings& s);
best::Metric bestMetric(const Settings& s);

}  // namespace vextor
