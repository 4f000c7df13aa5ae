/*
 * Converts a 16-column window of a screen to a packed ColourDraw file and back. Building lays
 * attributes and bitmap out as two halves, picks a flag byte from them and packs them behind the
 * header; reading checks the header, unpacks and runs the same loops in reverse, so both
 * directions must keep the same layout.
 */
#include "formats/colourdraw.h"

#include "formats/compression.h"
#include "formats/raw_layouts.h"

namespace vextor {

std::array<uint8_t, kColourDrawSourceBytes> buildColourDrawSource(const Screen& s, ColourDrawWindow w) {
    w = normalisedColourDrawWindow(w);
    std::array<uint8_t, kColourDrawSourceBytes> out{};
    std::array<uint8_t, kBitmapBytes> linear;
    pieceInfo(Piece::PixelsLinear).put(s, {}, linear.data());
    // k never restarts, so window line n begins at 16 * n in each half wherever the window lies;
    // 192 lines fill the 3072 bytes exactly.
    size_t k = 0;
    for (int y = w.yTop; y <= w.yBottom; ++y) {
        for (int c = w.x; c < w.x + kColourDrawColumns; ++c, ++k) {
            const auto cell = size_t(c + 32 * y);
            out[k] = uint8_t(attributeByte(s.ink[cell], s.paper[cell], s.bright[cell]));
            out[kColourDrawHalfBytes + k] = linear[size_t(32 * y + c)];
        }
    }
    return out;
}

std::vector<uint8_t> buildColourDraw(const Screen& s, ColourDrawWindow w) {
    // The header bytes below are taken from w, so it must be normalised here too, not only inside
    // buildColourDrawSource.
    w = normalisedColourDrawWindow(w);
    const auto source = buildColourDrawSource(s, w);
    const uint8_t flag = leastUsedByte(source);
    std::vector<uint8_t> file{uint8_t(w.yTop), uint8_t(w.x), uint8_t(w.yBottom - w.yTop + 1), flag};
    const std::vector<uint8_t> packed = packRuns(source, flag);
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

std::optional<ColourDrawHeader> readColourDrawHeader(std::span<const uint8_t> file) {
    if (file.size() < size_t(kColourDrawHeaderBytes)) return std::nullopt;
    const ColourDrawHeader h{file[0], file[1], file[2], file[3]};
    if (h.x > 32 - kColourDrawColumns || h.lines < 1 || h.firstLine + h.lines > kScreenHeight) return std::nullopt;
    return h;
}

std::optional<ColourDrawHeader> readColourDraw(std::span<const uint8_t> file, Screen& s) {
    s = Screen{};
    const auto h = readColourDrawHeader(file);
    if (!h) return std::nullopt;
    const auto source = unpackRuns(file.subspan(kColourDrawHeaderBytes), h->flag, kColourDrawSourceBytes);
    if (!source) return std::nullopt;
    // Must start zeroed: the whole bitmap is stored below, while the loops fill only the window's
    // bytes.
    std::array<uint8_t, kBitmapBytes> linear{};
    size_t k = 0;
    for (int y = h->firstLine; y < h->firstLine + h->lines; ++y) {
        for (int c = h->x; c < h->x + kColourDrawColumns; ++c, ++k) {
            const auto cell = size_t(c + 32 * y);
            splitAttribute((*source)[k], s.ink[cell], s.paper[cell], s.bright[cell]);
            linear[size_t(32 * y + c)] = (*source)[kColourDrawHalfBytes + k];
        }
    }
    pieceInfo(Piece::PixelsLinear).get(linear.data(), s, {});
    return h;
}

}  // namespace vextor
