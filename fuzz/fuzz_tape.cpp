// libFuzzer target: any bytes as a TAP or TZX image. Reading must list blocks, notes and
// problems without a crash, and every screen found must decode and render.
#include <cstddef>
#include <cstdint>
#include <span>

#include "viewer/screen_file.h"
#include "viewer/tape_screens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vextor::TapeScreens tape = vextor::findTapeScreens(std::span<const uint8_t>(data, size));
    (void)vextor::describeTapeBlocks(tape);
    for (const vextor::TapeScreen& t : tape.screens)
        for (const vextor::ScreenFile& file : t.readings) {
            if (file.bytes.size() != size_t(file.layout().pieces.size())) __builtin_trap();
            vextor::Screen s;
            vextor::decodeScreenFile(file, vextor::optionsOnLoading(file, {}), s);
            vextor::RgbImage image;
            vextor::renderViewedScreen(s, file, image, false);
        }
    return 0;
}
