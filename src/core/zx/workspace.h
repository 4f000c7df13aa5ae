#pragma once
// The records a conversion works on in place. The GUI keeps one for the program's life;
// the CLI, every test and every batch worker make their own.
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "picture/image.h"
#include "picture/work_picture.h"
#include "zx/screen.h"
#include "zx/work_planes.h"

namespace vextor {

// Uniform integers for the random dither; seedable so that tests and scripts repeat.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed = std::random_device{}()) : engine_(seed) {}
    void seed(uint32_t s) { engine_.seed(s); }
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

private:
    std::mt19937 engine_;
};

struct Workspace {
    Screen screen;
    WorkPicture work;
    WorkPlanes planes;
    RandomSource random;
    RgbImage resultView{256, 192};  // the rendered result shown right of the source picture
    std::string report;             // the "Log" text; modes that report replace it
    // Told the line (0..191) a slow search has reached, so a window can move a progress bar.
    std::function<void(int line)> progress;
    // Off while an animation frame is converted: frames keep equal ink and paper as they came.
    bool separateInkPaper = true;
};

}  // namespace vextor
