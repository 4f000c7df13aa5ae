#include "editor/brush.h"

#include "base/screen_size.h"

namespace vextor {

void buildTexture(Brush& brush) {
    // Every copy reads from the brush's own rectangle, which the copies never overwrite, so
    // the store can be filled in place.
    const int w = brush.width, h = brush.height;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (x >= w || y >= h) brush.at(x, y) = brush.at(x % w, y % h);
}

}  // namespace vextor
