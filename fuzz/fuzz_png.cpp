// libFuzzer target: any bytes through decodePng; it must decode or refuse with a reason, never
// crash. Every chunk's CRC is set right first, so mutations reach past the CRC check into the
// chunks themselves.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <zlib.h>

#include "fuzz_common.h"

namespace {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

void fixCrcs(std::vector<uint8_t>& png) {
    for (size_t pos = 8; pos + 12 <= png.size();) {
        const size_t length = be32(&png[pos]);
        if (length > png.size() - pos - 12) break;
        const uint32_t crc = uint32_t(crc32(0, &png[pos + 4], uInt(length + 4)));
        for (int i = 0; i < 4; ++i) png[pos + 8 + length + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
        pos += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> png(data, data + size);
    fixCrcs(png);
    vextor::fuzz::checkLoad(vextor::decodePng(png, vextor::fuzz::kFuzzDecoding));
    return 0;
}
