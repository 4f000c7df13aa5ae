#pragma once
// Small pieces every render shares: the image it draws into, and the preview it leaves behind.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/numbers.h"
#include "picture/image.h"
#include "picture/work_picture.h"
#include "zx/screen.h"

namespace vextor {

// Renders paint every pixel, so an image that already has the right size is reused as is;
// only the ColourDraw window, which leaves most of its image black, asks for a clear.
inline void prepareImage(RgbImage& image, int width, int height, bool clear = false) {
    if (image.width != width || image.height != height ||
        image.pixels.size() != size_t(width) * size_t(height))
        image = RgbImage(width, height);
    else if (clear)
        std::fill(image.pixels.begin(), image.pixels.end(), 0u);
}

inline uint32_t* imageLine(RgbImage& image, int y) { return image.pixels.data() + size_t(y) * size_t(image.width); }

inline void copyToPreview(Screen& s, const RgbImage& image) {
    for (int y = 0; y < kScreenHeight; ++y)
        std::memcpy(&s.previewAt(0, y), image.pixels.data() + size_t(y) * size_t(image.width),
                    size_t(image.width) * sizeof(uint32_t));
}

inline uint32_t workColour(const WorkPicture& work, int x, int y) {
    return packRgb(clampInt(work.red(x, y), 0, 255), clampInt(work.green(x, y), 0, 255),
                   clampInt(work.blue(x, y), 0, 255));
}

}  // namespace vextor
