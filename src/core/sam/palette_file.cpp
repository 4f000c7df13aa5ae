/*
 * Fills palette A from raw bytes, then has computePaletteRgb derive the colours and palette B from
 * it.
 */
#include "sam/palette_file.h"

#include "sam/palette.h"

namespace vextor {

bool loadPaletteFile(Screen& s, std::span<const uint8_t> bytes, int base) {
    if (bytes.empty()) return false;
    for (size_t i = 0; i < 16; ++i) s.samPalette[i] = i < bytes.size() ? bytes[i] & 127 : 0;
    computePaletteRgb(s, base);
    return true;
}

}  // namespace vextor
