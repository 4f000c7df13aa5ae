/*
 * Turns the bytes of a palette file into the screen's sixteen colour numbers and their PC colours,
 * and completes the name a palette is saved under.
 */
#include "sam/palette_file.h"

#include <algorithm>
#include <cctype>

#include "sam/palette.h"

namespace vextor {

bool loadPaletteFile(Screen& s, std::span<const uint8_t> bytes, int base) {
    if (bytes.empty()) return false;
    for (size_t i = 0; i < 16; ++i) s.samPalette[i] = i < bytes.size() ? bytes[i] & 127 : 0;
    computePaletteRgb(s, base);
    return true;
}

std::string paletteFileName(std::string_view chosen) {
    constexpr std::string_view kExtension = ".spl";
    // Strictly longer, so the bare name ".spl" counts as having no extension and becomes
    // ".spl.spl"; the size test also keeps the subtraction below inside the name.
    const bool hasIt = chosen.size() > kExtension.size() &&
                       std::equal(kExtension.begin(), kExtension.end(), chosen.end() - kExtension.size(),
                                  [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    return hasIt ? std::string(chosen) : std::string(chosen) + std::string(kExtension);
}

}  // namespace vextor
