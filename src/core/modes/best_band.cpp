/*
 * Fills a CellInput for one screen cell. Pixels with the carried error added go to in.value, while
 * the Lab values and the block means come from the picture without that error.
 */
#include "modes/best_band.h"

namespace vextor::best {

void readCell(const std::vector<Linear>& picture, CarriedError& carried, int cellHeight, int left, int top, int bandTop,
              CellInput& in) {
    in.top = top;
    in.left = left;
    const int n = kCellWidth * cellHeight;
    std::array<std::array<float, kMaxCellPixels>, 3> own;  // the picture's pixels, channel by channel
    for (int y = 0; y < cellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x) {
            const Linear p = picture[size_t(top + y) * kScreenWidth + size_t(left + x)];
            // The carried error is indexed by row within the band, the picture by row on the
            // screen.
            const Linear& e = carried.at(left + x, top + y - bandTop);
            const size_t i = size_t(kCellWidth * y + x);
            in.value[i] = {p.r + e.r, p.g + e.g, p.b + e.b};
            own[0][i] = p.r, own[1][i] = p.g, own[2][i] = p.b;
        }
    std::array<std::array<float, kMaxCellPixels>, 3> lab;
    labOfLinearBatch(own[0].data(), own[1].data(), own[2].data(), lab[0].data(), lab[1].data(), lab[2].data(), size_t(n));
    for (size_t i = 0; i < size_t(n); ++i) in.pixelLab[i] = {lab[0][i], lab[1][i], lab[2][i]};
    // Each block has four pixels, hence the division by 4 below: 4 by 1 in one-row cells,
    // otherwise 2 by 2. With cells 8 pixels wide, height 8 gives 16 blocks, and block 5 starts 2
    // right and 2 down.
    const int h = cellHeight == 1 ? 1 : 2, w = 4 / h, blocks = cellHeight == 1 ? 2 : 2 * cellHeight;
    for (int b = 0; b < blocks; ++b) {
        const int bx = left + w * (b % (kCellWidth / w)), by = top + h * (b / (kCellWidth / w));
        Linear sum{0, 0, 0};
        for (int y = by; y < by + h; ++y)
            for (int x = bx; x < bx + w; ++x) {
                const Linear& p = picture[size_t(y) * kScreenWidth + size_t(x)];
                sum.r += p.r, sum.g += p.g, sum.b += p.b;
            }
        in.blockMean[size_t(b)] = {sum.r / 4, sum.g / 4, sum.b / 4};
        in.target[size_t(b)] = appearanceOf(in.blockMean[size_t(b)]);
    }
}

}  // namespace vextor::best
