/*
 * Copies text byte by byte, replacing control codes with four-character \xNN escapes and leaving
 * other UTF-8 intact.
 */
#include "base/printable_text.h"

#include <cstdint>
#include <cstdio>

namespace vextor {

std::string withControlsEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto escape = [&out](uint8_t b) {
        char code[5];
        std::snprintf(code, sizeof code, "\\x%02x", b);
        out += code;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = uint8_t(text[i]);
        // C1 codes are the pairs C2 80 to C2 9F: C2 9B becomes \xc2\x9b, while C2 A0 passes
        // unchanged.
        const bool c1 = b == 0xC2 && i + 1 < text.size() && uint8_t(text[i + 1]) >= 0x80 && uint8_t(text[i + 1]) < 0xA0;
        if (c1) {
            escape(b), escape(uint8_t(text[++i]));
        } else if ((b < 0x20 && b != '\n') || b == 0x7F) {
            escape(b);
        } else {
            out += char(b);
        }
    }
    return out;
}

}  // namespace vextor
