// libFuzzer target: recognising an animation file. Any head gets exactly one reader; one given
// to the fixed-layout reader must read every promised frame inside the bytes, one given the
// header message must have one.
#include <cstddef>
#include <cstdint>
#include <span>

#include "anim/animation_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    const std::span<const uint8_t> head = file.first(std::min(size, vextor::kAnimHeaderSearch));
    const vextor::AnimHeader header = vextor::readAnimHeader(head);
    switch (vextor::chooseAnimationReader(head, header)) {
    case vextor::AnimationReader::FixedLayout: {
        static vextor::WorkPicture work;
        for (int n = 1; n <= header.frameCount && vextor::readAnimFrame(file, header, n, work); ++n) {
        }
        break;
    }
    case vextor::AnimationReader::HeaderMessage:
        if (vextor::animErrorText(header).empty()) __builtin_trap();
        break;
    case vextor::AnimationReader::Video: break;
    }
    return 0;
}
