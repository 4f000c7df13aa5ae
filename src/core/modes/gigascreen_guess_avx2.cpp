// The two-screen guess eight pairs to a vector; this file alone is built for AVX2 (without fused
// multiply-adds), and is called only where the processor has it.
#include "modes/gigascreen_guess_kernel.h"

namespace vextor::best {

void guessPairsEights(const GuessPlanes& q, const std::array<Linear, 4>& quarters, int count, float* guess) {
    PairGuessKernel<float __attribute__((vector_size(32)))>::run(q, quarters, count, guess);
}

}  // namespace vextor::best
