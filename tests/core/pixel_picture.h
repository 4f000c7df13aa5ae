#pragma once
// Parts of a screen's pixels as text, one string per line: '#' for pixel 1, '.' for anything
// else, so a test can state a drawing as a picture.
#include <string>
#include <vector>

#include "zx/screen.h"

namespace vextor {

using Picture = std::vector<std::string>;

// The w x h part of the screen at (x0, y0).
inline Picture pictureOf(const Screen& s, int x0, int y0, int w, int h) {
    Picture p;
    for (int y = y0; y < y0 + h; ++y) {
        std::string line;
        for (int x = x0; x < x0 + w; ++x) line += s.pixel(x, y) == 1 ? '#' : '.';
        p.push_back(line);
    }
    return p;
}

// Sets the pixels under the picture at (x0, y0): 1 for '#', 0 otherwise.
inline void drawPicture(Screen& s, const Picture& p, int x0, int y0) {
    for (size_t y = 0; y < p.size(); ++y)
        for (size_t x = 0; x < p[y].size(); ++x) s.pixel(x0 + int(x), y0 + int(y)) = p[y][x] == '#' ? 1 : 0;
}

}  // namespace vextor
