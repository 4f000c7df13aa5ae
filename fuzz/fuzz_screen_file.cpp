// libFuzzer target: the first byte picks a screen-file extension, the rest is the file.
// Recognition must accept or refuse, and every accepted file must decode and render under
// every option set.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_common.h"
#include "viewer/screen_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto& extensions = vextor::fuzz::screenExtensions();
    const std::string& extension = extensions[data[0] % extensions.size()];
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    const auto file = vextor::recogniseScreenBytes(bytes, extension);
    if (!file) return 0;
    if (file->bytes.size() != size_t(file->layout().pieces.size())) __builtin_trap();
    vextor::DecodeOptions o = vextor::optionsOnLoading(*file, {});
    // The option bits come from the file itself so that the fuzzer can reach them.
    const uint8_t bits = bytes.empty() ? 0 : bytes[bytes.size() / 2];
    o.negativeAttr = bits & 1;
    o.invertAttr = bits & 2;
    o.glory = bits & 4;
    o.chunks = {bool(bits & 8), bool(bits & 16), bool(bits & 32), bool(bits & 64), bool(bits & 128)};
    o.background = vextor::BitmapBackground(bits % 3);
    vextor::Screen s;
    vextor::decodeScreenFile(*file, o, s);
    vextor::RgbImage image;
    vextor::renderViewedScreen(s, *file, image, bits & 1);
    return 0;
}
