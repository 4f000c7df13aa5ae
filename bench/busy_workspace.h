#pragma once
// A busy screen, as after a dithered mode, so the render takes its usual path.
#include <memory>
#include <random>

#include "zx/workspace.h"

namespace vextor {

inline std::unique_ptr<Workspace> busyWorkspace() {
    auto ws = std::make_unique<Workspace>();
    std::mt19937 random(1234);
    for (auto& p : ws->screen.pixels) p = uint8_t(random() & 1);
    for (auto* a : {&ws->screen.ink, &ws->screen.paper})
        for (auto& v : *a) v = int16_t(random() % 8);
    for (auto& v : ws->screen.bright) v = int16_t(random() & 1);
    for (int i = 0; i < 16; ++i) ws->screen.paletteRgb[size_t(i)] = uint32_t(random() & 0xFFFFFF);
    return ws;
}

}  // namespace vextor
