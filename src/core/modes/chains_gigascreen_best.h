#pragma once
// The chain of the best-quality two-screen mode: both screens' bright, ink and paper chosen per
// cell together with both patterns, by the least colour difference between the two screens'
// mix and the picture (gigascreen_best_search.h).
#include "base/settings.h"

namespace vextor {

struct Workspace;

void chainGigascreenBest(Workspace& ws, const Settings& s);

}  // namespace vextor
