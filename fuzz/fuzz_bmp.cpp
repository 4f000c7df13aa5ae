// libFuzzer target: any bytes through decodeBmp; it must decode or refuse with a reason, never crash.
#include <cstddef>
#include <cstdint>

#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vextor::fuzz::checkLoad(vextor::decodeBmp({data, size}, vextor::fuzz::kFuzzDecoding));
    return 0;
}
