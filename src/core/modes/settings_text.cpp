/*
 * Turns typed text into numbers and forces settings and save options into the ranges of their
 * controls. Input outside a range is pulled to the nearest limit, so nothing here reports an
 * error. normaliseSettings works on its own copy and hands it back wrapped as NormalisedSettings,
 * while normaliseSaveOptions changes the caller's record in place.
 */
#include "modes/settings_text.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace vextor {

int leadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // The sign is consumed here, so a lone "-" or "- 5" finds no digit next and gives 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        if (n > INT_MAX) {  // the rest can only make it larger
            // Stopping one past INT_MAX keeps n from overflowing however many digits follow, yet
            // leaves room for -2147483648 to come out exactly.
            n = INT_MAX + 1LL;
            break;
        }
    }
    if (negative) return int(std::max(-n, (long long)INT_MIN));
    return int(std::min(n, (long long)INT_MAX));
}

int decompressAddressOf(std::string_view text) {
    return std::clamp(leadingNumber(text), 0, kMaxDecompressAddress);
}

namespace {

void clampPair(int& a, int& b, IntRange r) {
    a = r.clamp(a);
    b = r.clamp(b);
}

void order(int& a, int& b) {
    if (a > b) std::swap(a, b);
}

}  // namespace

NormalisedSettings normaliseSettings(Settings s) {
    for (int& v : s.adjust) v = kAdjustRange.clamp(v);

    clampPair(s.area.x1, s.area.x2, kAreaColumnRange);
    clampPair(s.area.y1, s.area.y2, kAreaRowRange);
    order(s.area.x1, s.area.x2);
    order(s.area.y1, s.area.y2);

    clampPair(s.paletteArea.x1, s.paletteArea.x2, {0, 255});
    clampPair(s.paletteArea.y1, s.paletteArea.y2, {0, 191});
    // A typed x1 = 300, x2 = 20 became 255 and 20 above; the swap makes it 20 and 255.
    order(s.paletteArea.x1, s.paletteArea.x2);
    order(s.paletteArea.y1, s.paletteArea.y2);

    s.brightMethod = std::clamp(s.brightMethod, 0, 3);
    s.rainbowX = kRainbowXRange.clamp(s.rainbowX);
    // The ColourDraw window walks lines yTop..yBottom of the screen; a typed 999 must not
    // take it past line 191. Their order is the render's business.
    clampPair(s.rainbowYTop, s.rainbowYBottom, {0, 191});
    s.paletteBase = kPaletteBaseRange.clamp(s.paletteBase);
    // The index is one less than the colour count, so both limits move down by one.
    s.maxColourIndex = std::clamp(s.maxColourIndex, kMaxColoursRange.lo - 1, kMaxColoursRange.hi - 1);
    s.errorPercent = kErrorPercentRange.clamp(s.errorPercent);

    for (int& v : s.levelTable) v = std::clamp(v, 0, 4);
    for (int& v : s.range) v = std::clamp(v, 0, 4);
    s.diffusionMethod = std::clamp(s.diffusionMethod, 0, 9);
    s.pixelComputing = std::clamp(s.pixelComputing, 0, 1);
    s.clustering = std::clamp(s.clustering, 0, 2);
    return NormalisedSettings(s);
}

void normaliseSaveOptions(SaveOptions& o) {
    // Goes through int so that a stray value lands on the nearer of Raw and Jpg.
    o.format = SaveFormat(std::clamp(int(o.format), int(SaveFormat::Raw), int(SaveFormat::Jpg)));
    o.bwSize = std::clamp(o.bwSize, 0, 1);
    o.encoding = std::clamp(o.encoding, 0, 3);
    if (o.tapeName.size() > 9) o.tapeName.resize(9);
    o.jpegQuality = kJpegQualityRange.clamp(o.jpegQuality);
    o.compressionMethod = std::clamp(o.compressionMethod, 0, 4);
    o.attributeStorage = std::clamp(o.attributeStorage, 0, 2);
    o.decompressAddress = std::clamp(o.decompressAddress, 0, kMaxDecompressAddress);
    o.remLine = std::clamp(o.remLine, 0, 9999);
}

}  // namespace vextor
