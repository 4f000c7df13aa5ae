// libFuzzer target: any bytes through decodePng; it must decode or refuse with a reason, never crash.
#include <cstddef>
#include <cstdint>

#include "picture/decode.h"

// A budget far below the program's keeps every run short (a 100-byte file may ask for a canvas
// of a quarter gigabyte that must be filled); the code paths are the same.
constexpr vextor::PictureDecodeOptions kOptions{.memoryBudget = int64_t(16) << 20};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vextor::PictureLoad load = vextor::decodePng({data, size}, kOptions);
    if (!load.picture && load.error.empty()) __builtin_trap();  // every refusal names its reason
    if (const auto& picture = load.picture) {
        // Touch every pixel so that a wrong size shows up under the address checker.
        volatile uint32_t sum = 0;
        for (uint32_t p : picture->pixels) sum = sum + p;
        if (picture->pixels.size() != size_t(picture->width) * size_t(picture->height)) __builtin_trap();
    }
    return 0;
}
