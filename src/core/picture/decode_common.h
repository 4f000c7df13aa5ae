#pragma once
// What the decoders share beside their public face: building their answers.
#include <string>
#include <utility>

#include "picture/decode.h"

namespace vextor {

inline PictureLoad refused(std::string reason) {
    PictureLoad load;
    load.error = std::move(reason);
    return load;
}

inline PictureLoad decoded(RgbImage picture, std::string warning = {}) {
    PictureLoad load;
    load.picture = std::move(picture);
    load.warning = std::move(warning);
    return load;
}

constexpr const char* kOutOfMemoryText = "not enough memory for this picture";

}  // namespace vextor
