// The animation reader on arbitrary bytes: the header check and every frame the header
// promises must stay inside the buffer, whatever the fields say.
#include <cstddef>
#include <cstdint>
#include <span>

#include "anim/avi_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    const vextor::AnimHeader header = vextor::readAnimHeader(file);
    (void)vextor::animErrorText(header);
    if (header.error != vextor::AnimError::None) return 0;
    static vextor::WorkPicture work;
    // The count may claim millions of frames; the reader refuses the first one past the end.
    for (int n = 1; n <= header.frameCount && vextor::readAnimFrame(file, header, n, work); ++n) {
    }
    return 0;
}
