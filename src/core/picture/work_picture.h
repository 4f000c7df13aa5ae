/*
 * Four planes of int16 samples, each in its own buffer, reached by (x, y) through accessors that
 * work out a row-major index. The const overloads return a copy and the others a reference, so
 * writes go straight into the plane. No index is checked: the caller keeps x and y inside the
 * plane.
 */
#pragma once
// The work picture every mode reads: channel intensities 0..255 held in int16.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/zeroed_buffer.h"

namespace vextor {

constexpr int kWorkStride = 512;      // workRed/Green/Blue are 512 x 384
constexpr int kWorkLines = 384;
// One sample wider than the colour planes, so an index made for one does not fit the other: red(3,
// 2) is element 1027, grey(3, 2) element 1029.
constexpr int kWorkGreyStride = 513;  // workGrey is 513 x 192
constexpr int kWorkGreyLines = 192;

struct WorkPicture {
    ZeroedBuffer<int16_t> workRed = ZeroedBuffer<int16_t>(kWorkStride * kWorkLines);
    ZeroedBuffer<int16_t> workGreen = ZeroedBuffer<int16_t>(kWorkStride * kWorkLines);
    ZeroedBuffer<int16_t> workBlue = ZeroedBuffer<int16_t>(kWorkStride * kWorkLines);
    ZeroedBuffer<int16_t> workGrey = ZeroedBuffer<int16_t>(kWorkGreyStride * kWorkGreyLines);

    int16_t& red(int x, int y) { return workRed[size_t(y) * kWorkStride + size_t(x)]; }
    int16_t red(int x, int y) const { return workRed[size_t(y) * kWorkStride + size_t(x)]; }
    int16_t& green(int x, int y) { return workGreen[size_t(y) * kWorkStride + size_t(x)]; }
    int16_t green(int x, int y) const { return workGreen[size_t(y) * kWorkStride + size_t(x)]; }
    int16_t& blue(int x, int y) { return workBlue[size_t(y) * kWorkStride + size_t(x)]; }
    int16_t blue(int x, int y) const { return workBlue[size_t(y) * kWorkStride + size_t(x)]; }
    int16_t& grey(int x, int y) { return workGrey[size_t(y) * kWorkGreyStride + size_t(x)]; }
    int16_t grey(int x, int y) const { return workGrey[size_t(y) * kWorkGreyStride + size_t(x)]; }
};

}  // namespace vextor
