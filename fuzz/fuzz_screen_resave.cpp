// libFuzzer target: a screen file read, saved again as its kind's raw file, and read back. The
// viewer must recognise what the writer wrote (as a kind of the same size: a black-and-white
// screen saved whole reads as a colour one), and saving that as the first kind must give the
// same bytes again (the writer and the reader use one layout).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/raw_layouts.h"
#include "fuzz_common.h"
#include "viewer/screen_file.h"

namespace {

// The file decoded and written again as `kind`; empty when the kind has no raw file.
std::vector<uint8_t> resaved(const vextor::ScreenFile& file, int kind) {
    vextor::Screen s;
    vextor::decodeScreenFile(file, vextor::optionsOnLoading(file, {}), s);
    return vextor::buildRawImage(s, kind, vextor::RawOptions{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto& extensions = vextor::fuzz::screenExtensions();
    const auto file = vextor::recogniseScreenBytes({data + 1, size - 1}, extensions[data[0] % extensions.size()]);
    if (!file) return 0;
    const std::vector<uint8_t> first = resaved(*file, file->kind());
    if (first.empty()) return 0;
    const std::string_view extension = vextor::kindExtension(file->kind(), vextor::RawOptions{});
    const auto again = vextor::recogniseScreenBytes(first, extension.substr(extension.starts_with('.') ? 1 : 0));
    if (!again) __builtin_trap();
    if (resaved(*again, file->kind()) != first) __builtin_trap();
    return 0;
}
