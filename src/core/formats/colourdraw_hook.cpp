// Where buildRawImage (and through it the tape writer) gets the ColourDraw file of kinds 2 and 3.
#include "formats/colourdraw.h"
#include "formats/raw_layouts.h"

namespace vextor {

std::optional<std::vector<uint8_t>> buildColourDrawFile(const Screen& s, const ColourDrawWindow& w) {
    return buildColourDraw(s, w);
}

}  // namespace vextor
