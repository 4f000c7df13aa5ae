#pragma once
// The ten error-diffusion kernels of "Error diffusion method", for a scan from left to right.
// A scan from right to left uses the mirrored kernel: every dx changes sign.
#include <array>
#include <cstdint>

namespace vextor {

struct KernelTarget {
    int8_t dx;  // column offset
    int8_t dy;  // line offset, below is positive
    uint8_t weight;
};

struct DiffusionKernel {
    const char* name;  // the entry of "Error diffusion method"
    int divisor;       // the weights add up to it
    int count;         // targets in use
    std::array<KernelTarget, 12> targets;  // in distribution order
};

inline constexpr int kDiffusionKernelCount = 10;
inline constexpr int kDefaultDiffusionMethod = 2;  // "Floyd-Steinberg"

// Targets reach at most three columns either side and three lines below: the planes' margins.
inline constexpr std::array<DiffusionKernel, kDiffusionKernelCount> diffusionKernels{{
    {"Simple", 2, 2, {{{1, 0, 1}, {0, 1, 1}}}},
    {"Common simple", 8, 3, {{{1, 0, 3}, {0, 1, 3}, {1, 1, 2}}}},
    {"Floyd-Steinberg", 16, 4, {{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}}},
    {"Burkes", 32, 7, {{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}}},
    {"JarvisJuNi", 48, 12,
     {{{1, 0, 7}, {2, 0, 5}, {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
       {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}}},
    {"Stucki (Stucci)", 42, 12,
     {{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
       {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}}},
    {"Sierra", 32, 10,
     {{{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
       {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}}}},
    {"Stevenson", 200, 12,
     {{{2, 0, 32}, {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16}, {-2, 2, 12},
       {0, 2, 26}, {2, 2, 12}, {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}}}},
    {"F/S Fan mod", 16, 4, {{{1, 0, 7}, {-2, 1, 1}, {-1, 1, 3}, {0, 1, 5}}}},
    // Its two quarter shares go two and one columns to the left on the next line.
    {"Sierra 2-4A", 4, 3, {{{1, 0, 2}, {-2, 1, 1}, {-1, 1, 1}}}},
}};

// Weights sum to the divisor, and no target leaves the margins.
constexpr bool kernelsConsistent() {
    for (const DiffusionKernel& k : diffusionKernels) {
        int sum = 0;
        for (int i = 0; i < k.count; ++i) {
            const KernelTarget& t = k.targets[size_t(i)];
            if (t.dx < -3 || t.dx > 3 || t.dy < 0 || t.dy > 3 || (t.dy == 0 && t.dx <= 0)) return false;
            sum += t.weight;
        }
        if (sum != k.divisor) return false;
    }
    return true;
}
static_assert(kernelsConsistent());

}  // namespace vextor
