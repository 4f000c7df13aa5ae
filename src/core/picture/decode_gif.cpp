// GIF through giflib: the first frame, composed onto a canvas of the logical screen size that is
// filled with the background colour (black when there is none). Transparent pixels show the
// canvas. A frame reaching past the screen widens the canvas, but one placed beyond the screen's
// edge is drawn at the edge: a tiny file cannot ask for a vast empty canvas that way.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "picture/decode_common.h"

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

std::string giflibReason(int code) {
    if (code == D_GIF_ERR_NOT_GIF_FILE) return "not a GIF file";
    if (code == D_GIF_ERR_READ_FAILED) return "GIF data ends early";
    const char* text = GifErrorString(code);
    return std::string("GIF: ") + (text != nullptr ? text : "unreadable data");
}

PictureLoad failed(const GifFileType* gif) { return refused(giflibReason(gif->Error)); }

// One side of the canvas: the screen's, widened for a frame that reaches past it. Returns the
// frame's start on the canvas.
int64_t placeFrame(int64_t screen, int64_t start, int64_t length, int64_t& canvas) {
    start = std::min(start, std::max<int64_t>(screen, 0));
    canvas = std::max<int64_t>(screen, start + length);
    return start;
}

PictureLoad readFirstFrame(GifFileType* gif, const PictureDecodeOptions& options) {
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return failed(gif);
        if (type == TERMINATE_RECORD_TYPE) return refused("the GIF holds no picture");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return failed(gif);
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
                GraphicsControlBlock control;
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
                    transparent = control.TransparentColor;
                }
            }
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return failed(gif);
            }
            continue;
        }
        if (type == IMAGE_DESC_RECORD_TYPE) break;
    }

    if (DGifGetImageDesc(gif) == GIF_ERROR) return failed(gif);
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (map == nullptr) return refused("the GIF has no colour map");
    const int64_t width = frame.Width, height = frame.Height;
    if (width <= 0 || height <= 0) return refused("the GIF's picture has no pixels");
    int64_t canvasWidth = 0, canvasHeight = 0;
    const int64_t left = placeFrame(gif->SWidth, frame.Left, width, canvasWidth);
    const int64_t top = placeFrame(gif->SHeight, frame.Top, height, canvasHeight);
    // The frame's indices are kept beside the canvas until it is composed.
    if (auto refusal = pictureSizeRefusal(canvasWidth, canvasHeight, options, width * height); !refusal.empty()) {
        return refused(refusal);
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
            return failed(gif);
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
    return decoded(std::move(out));
}

}  // namespace

PictureLoad decodeGif(std::span<const uint8_t> bytes, const PictureDecodeOptions& options) {
    GifSource source{bytes};
    int error = 0;
    GifHandle gif(DGifOpen(&source, onRead, &error));
    if (!gif) return refused(giflibReason(error));
    try {
        return readFirstFrame(gif.get(), options);
    } catch (const std::bad_alloc&) {
        return refused(kOutOfMemoryText);
    }
}

int gifImageCount(std::span<const uint8_t> bytes, int limit) {
    GifSource source{bytes};
    int error = 0;
    GifHandle gif(DGifOpen(&source, onRead, &error));
    if (!gif) return 0;
    // Walks the records without decoding: image data and extensions are skipped block by block.
    int count = 0;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    while (count < limit && DGifGetRecordType(gif.get(), &type) != GIF_ERROR && type != TERMINATE_RECORD_TYPE) {
        GifByteType* block = nullptr;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            int codeSize = 0;
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR || DGifGetCode(gif.get(), &codeSize, &block) == GIF_ERROR) break;
            ++count;
            while (block && DGifGetCodeNext(gif.get(), &block) != GIF_ERROR) {}
            if (block) break;  // the image data ended in an error
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) break;
            while (block && DGifGetExtensionNext(gif.get(), &block) != GIF_ERROR) {}
            if (block) break;
        }
    }
    return count;
}

}  // namespace vextor
