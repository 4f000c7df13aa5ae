#include "sam/palette.h"

#include "picture/image.h"

namespace vextor {

uint32_t samToRgb(int value, int base) {
    const int b = clampBase(base);
    const int bright = (value >> 3) & 1;
    auto channel = [&](int highBit, int lowBit) {
        const int level = ((value >> lowBit) & 1) + 2 * ((value >> highBit) & 1);
        return level * 2 * b + bright * b;
    };
    return packRgb(channel(5, 1), channel(6, 2), channel(4, 0));
}

void computePaletteRgb(Screen& s, int base) {
    for (int k = 0; k < 16; ++k) {
        s.paletteRgb[size_t(k)] = samToRgb(s.samPalette[size_t(k)] & 127, base);
        s.samPalette[size_t(k + 16)] = s.samPalette[size_t(k)];
        s.paletteRgb[size_t(k + 16)] = s.paletteRgb[size_t(k)];
    }
}

}  // namespace vextor
