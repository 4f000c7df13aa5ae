#pragma once
// Rounding helpers for the hot loops: the library calls they replace would dominate them.

namespace vextor {

// std::nearbyint under the default rounding mode (ties to even), without the library call that
// would dominate the diffusion loops: adding and removing 1.5 x 2^52 leaves no fraction bits, so
// the addition itself rounds. Exact for |v| < 2^51, far beyond any plane value.
inline double roundHalfEven(double v) {
    constexpr double kShifter = 6755399441055744.0;  // 1.5 x 2^52
    return (v + kShifter) - kShifter;
}

// min(v, 255) without a branch: bright areas hit the cap at random, which a branch would
// mispredict. Written so (v first) the comparison is exactly one SSE minimum instruction.
inline double capAt255(double v) { return v < 255.0 ? v : 255.0; }

}  // namespace vextor
