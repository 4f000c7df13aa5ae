/*
 * Writes the outcome of one input as a JSON object on a single line. jsonRecord lays out the
 * fields and puts null where there is no output, error or figure; jsonString escapes the text,
 * using utf8Length to find bytes that are not valid sequences.
 */
#include "cli/item_result.h"

#include <cstdio>

namespace vextor::cli {

namespace {

// Length of the UTF-8 sequence at text[i], or 0 when it is not one.
size_t utf8Length(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    // The top bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A continuation
    // byte in first place matches nothing and gives 0.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Must come before the loop, which would otherwise read past the end of a cut-off sequence.
    if (n == 0 || i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) >> 6) != 2) return 0;
    return n;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

// Indexed by the numeric value of the status, so the words must stay in the order of that enum.
constexpr const char* kStatusWords[] = {"ok", "failed", "skipped"};

}  // namespace

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = utf8Length(text, i);
        if (n == 0) {
            // Replaces a single byte and resumes at the next, so valid text after a broken byte
            // survives.
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\', out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out.append(text, i, n);
        }
        i += n;
    }
    return out + "\"";
}

std::string jsonRecord(const std::string& input, const ItemResult& r) {
    const auto& f = r.figures;
    const std::string null = "null";
    return "{\"input\": " + jsonString(input) + ", \"output\": " + (r.output.empty() ? null : jsonString(r.output)) +
           ", \"status\": \"" + kStatusWords[int(r.status)] + "\", \"error\": " +
           (r.error.empty() ? null : jsonString(r.error)) + ", \"mode\": " + (f ? std::to_string(f->mode) : null) +
           ", \"mean\": " + (f ? number(f->figure.mean) : null) + ", \"p95\": " + (f ? number(f->figure.p95) : null) +
           ", \"blurred\": " + (f ? number(f->figure.blurred) : null) + ", \"time_ms\": " + (f ? number(f->ms) : null) + "}";
}

}  // namespace vextor::cli
