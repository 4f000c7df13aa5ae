// GIF through giflib: the first frame, composed onto a canvas of the logical screen size that is
// filled with the background colour (black when there is none). Transparent pixels show the
// canvas.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "picture/decode.h"

namespace vextor {
namespace {

struct GifSource {
    std::span<const uint8_t> input;
    size_t pos = 0;
};

int onRead(GifFileType* gif, GifByteType* buffer, int length) {
    auto& source = *static_cast<GifSource*>(gif->UserData);
    const size_t count = std::min(size_t(std::max(length, 0)), source.input.size() - source.pos);
    std::memcpy(buffer, source.input.data() + source.pos, count);
    source.pos += count;
    return int(count);  // a short count makes giflib fail the call
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

std::array<uint32_t, 256> paletteOf(const ColorMapObject* map) {
    std::array<uint32_t, 256> palette{};  // indices past the map show black
    const int count = std::clamp(map->ColorCount, 0, 256);
    for (int i = 0; i < count; ++i) {
        const GifColorType& c = map->Colors[i];
        palette[size_t(i)] = packRgb(c.Red, c.Green, c.Blue);
    }
    return palette;
}

// Rows of an interlaced frame arrive in four passes; the row index of the n-th one received.
int interlacedRow(int n, int height) {
    constexpr int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        const int rows = start[pass] < height ? (height - start[pass] + step[pass] - 1) / step[pass] : 0;
        if (n < rows) return start[pass] + n * step[pass];
        n -= rows;
    }
    return -1;
}

std::optional<RgbImage> readFirstFrame(GifFileType* gif) {
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return std::nullopt;
        if (type == TERMINATE_RECORD_TYPE) return std::nullopt;  // no frame at all
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return std::nullopt;
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
                GraphicsControlBlock control;
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
                    transparent = control.TransparentColor;
                }
            }
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return std::nullopt;
            }
            continue;
        }
        if (type == IMAGE_DESC_RECORD_TYPE) break;
    }

    if (DGifGetImageDesc(gif) == GIF_ERROR) return std::nullopt;
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (map == nullptr) return std::nullopt;
    const int64_t left = frame.Left, top = frame.Top, width = frame.Width, height = frame.Height;
    // A frame reaching past the logical screen widens the canvas rather than losing pixels.
    const int64_t canvasWidth = std::max<int64_t>(gif->SWidth, left + width);
    const int64_t canvasHeight = std::max<int64_t>(gif->SHeight, top + height);
    if (!pictureSizeAllowed(width, height) || !pictureSizeAllowed(canvasWidth, canvasHeight)) {
        return std::nullopt;
    }

    // Rows are kept in the order they arrive; the store grows with the data actually decoded,
    // so a lying header on a truncated file costs no more memory than its data.
    std::vector<GifPixelType> rows;
    const size_t total = size_t(width) * size_t(height);
    for (int64_t n = 0; n < height; ++n) {
        if (rows.capacity() < rows.size() + size_t(width)) {
            rows.reserve(std::min(total, std::max(rows.capacity() * 2, rows.size() + size_t(width))));
        }
        rows.resize(rows.size() + size_t(width));
        if (DGifGetLine(gif, rows.data() + rows.size() - size_t(width), int(width)) == GIF_ERROR) {
            return std::nullopt;
        }
    }

    const auto palette = paletteOf(map);
    uint32_t background = 0;
    if (gif->SColorMap != nullptr && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
        background = paletteOf(gif->SColorMap)[size_t(gif->SBackGroundColor)];
    }
    RgbImage out;
    out.width = int(canvasWidth);
    out.height = int(canvasHeight);
    out.pixels.assign(size_t(canvasWidth) * size_t(canvasHeight), background);
    for (int n = 0; n < int(height); ++n) {
        const int y = frame.Interlace ? interlacedRow(n, int(height)) : n;
        const GifPixelType* src = rows.data() + size_t(n) * size_t(width);
        for (int x = 0; x < int(width); ++x) {
            if (src[x] == transparent) continue;
            out.set(int(left) + x, int(top) + y, palette[src[x]]);
        }
    }
    return out;
}

}  // namespace

std::optional<RgbImage> decodeGif(std::span<const uint8_t> bytes) {
    GifSource source{bytes};
    int error = 0;
    GifHandle gif(DGifOpen(&source, onRead, &error));
    if (!gif) return std::nullopt;
    try {
        return readFirstFrame(gif.get());
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace vextor
