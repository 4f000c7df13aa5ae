// libFuzzer target: any bytes as a .spl palette file; loading must take or refuse it, and a
// taken palette must hold 7-bit colour numbers whatever the bytes were.
#include <cstddef>
#include <cstdint>

#include "sam/palette_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vextor::Screen s;
    if (!vextor::loadPaletteFile(s, {data, size})) {
        if (size != 0) __builtin_trap();  // only an empty file is refused
        return 0;
    }
    for (auto colour : s.samPalette)
        if (int(colour) > 127 || int(colour) < 0) __builtin_trap();
    return 0;
}
