#pragma once
// Single-precision working planes with margins, so that error diffusion can push error to
// neighbours without bounds checks: pixel (x, y) lives at column x + 4.
#include <cstddef>
#include <vector>

#include "base/zeroed_buffer.h"

namespace vextor {

constexpr int kPlaneMargin = 4;
constexpr int kPlaneStride = 521;
constexpr int kGreyPlaneLines = 195;
constexpr int kColourPlaneLines = 388;

struct WorkPlanes {
    ZeroedBuffer<float> greyPlane = ZeroedBuffer<float>(kPlaneStride * kGreyPlaneLines);
    ZeroedBuffer<float> redPlane = ZeroedBuffer<float>(kPlaneStride * kColourPlaneLines);
    ZeroedBuffer<float> greenPlane = ZeroedBuffer<float>(kPlaneStride * kColourPlaneLines);
    ZeroedBuffer<float> bluePlane = ZeroedBuffer<float>(kPlaneStride * kColourPlaneLines);

    float& grey(int x, int y) { return greyPlane[size_t(y) * kPlaneStride + size_t(x + kPlaneMargin)]; }
    float grey(int x, int y) const { return greyPlane[size_t(y) * kPlaneStride + size_t(x + kPlaneMargin)]; }
};

// Index of pixel (x, y) in any of the planes.
constexpr size_t planeIndex(int x, int y) { return size_t(y) * kPlaneStride + size_t(x + kPlaneMargin); }

}  // namespace vextor
