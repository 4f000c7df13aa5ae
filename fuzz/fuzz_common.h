#pragma once
// What every picture target checks of a decoder's answer, and the screen-file extensions the
// screen targets pick by their first byte (from the kind table, as the seeds are made, so a
// new kind is reached without touching the targets).
#include <cstdint>
#include <string>
#include <vector>

#include "formats/screen_kinds.h"
#include "picture/decode.h"

namespace vextor::fuzz {

// A budget far below the program's keeps every run short (a 100-byte file may ask for a canvas
// of a quarter gigabyte that must be filled); the code paths are the same.
inline constexpr PictureDecodeOptions kFuzzDecoding{.memoryBudget = int64_t(16) << 20};

// A refusal names its reason; a picture is as large as it says, every pixel readable.
inline void checkLoad(const PictureLoad& load) {
    if (!load.picture && load.error.empty()) __builtin_trap();
    if (const auto& picture = load.picture) {
        volatile uint32_t sum = 0;
        for (uint32_t p : picture->pixels) sum = sum + p;
        if (picture->pixels.size() != size_t(picture->width) * size_t(picture->height)) __builtin_trap();
    }
}

// Every recognition row's extension, in table order.
inline const std::vector<std::string>& screenExtensions() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const ScreenKind& k : screenKinds())
            for (const Recognition& r : k.recognition) out.push_back(r.extension);
        return out;
    }();
    return list;
}

}  // namespace vextor::fuzz
