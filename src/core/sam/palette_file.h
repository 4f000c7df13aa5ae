#pragma once
// .spl palette files: no header, one SAM colour number per byte, palette A first.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "zx/screen.h"

namespace vextor {

// Loads palette A (entries 0..15) from the first 16 bytes of a .spl file, whatever its length
// beyond (the fade steps of a 64-byte file are ignored), and derives the plain colours for
// `base`, so palette B becomes a copy of A. Each byte is taken as a 7-bit colour number. Entries
// a short file does not reach become 0 (black); an empty file is refused (returns false) and
// leaves the palette as it was.
bool loadPaletteFile(Screen& s, std::span<const uint8_t> bytes, int base = 36);

// The file a chosen name saves to: ".spl" is added unless the name ends in it already, in any case.
std::string paletteFileName(std::string_view chosen);

}  // namespace vextor
