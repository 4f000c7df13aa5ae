#pragma once
// The two-screen search's guess of every pair's error (how far the means of a cell's four
// quarters lie from what the pair can mix), four pairs to a vector, or eight where the
// processor has AVX2: the same bits either way, since it picks the pairs that are dithered.
#include <array>

#include "modes/chains_best_search.h"

namespace vextor::best {

// The pairs' base colour and two directions, channel by channel, and the directions' inverse
// squared lengths (0 for none); padded to whole vectors of eight.
struct GuessPlanes {
    const float *baseR, *baseG, *baseB, *firstR, *firstG, *firstB, *secondR, *secondG, *secondB, *inverseFirst,
        *inverseSecond;
};
void guessPairsFours(const GuessPlanes& q, const std::array<Linear, 4>& quarters, int count, float* guess);
void guessPairsEights(const GuessPlanes& q, const std::array<Linear, 4>& quarters, int count, float* guess);

}  // namespace vextor::best
