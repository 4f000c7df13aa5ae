/*
 * Turns a screen's preview into a picture, and pictures into BMP, PNG or JPEG bytes in memory. PNG
 * and JPEG first flatten the pixels to packed RGB, while BMP lays out its own headers and rows
 * straight from the image. A picture without width or height ends as an empty vector for BMP and
 * as nullopt for the other two. The libjpeg calls sit in a function of their own, because its
 * errors come back by longjmp.
 */
#include "formats/picture_writers.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace vextor {

namespace {

// Both helpers store the low byte first, as BMP fields need whatever the machine's byte order:
// 2835 (0x0B13) goes out as 13 0B. The caller makes sure the bytes exist.
void putLe16(std::vector<uint8_t>& out, size_t at, unsigned v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}
void putLe32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + size_t(k)] = uint8_t(v >> (8 * k));
}

// The picture as packed R, G, B bytes, top row first.
std::vector<uint8_t> rgbBytes(const RgbImage& p) {
    // Rows follow each other without padding, which the zero stride in encodePng and the width * 3
    // row step in compressJpeg rely on.
    std::vector<uint8_t> out(p.pixels.size() * 3);
    size_t i = 0;
    for (uint32_t c : p.pixels) {
        out[i++] = uint8_t(redOf(c));
        out[i++] = uint8_t(greenOf(c));
        out[i++] = uint8_t(blueOf(c));
    }
    return out;
}

// libjpeg reports failures by calling error_exit, which must not return; we jump back out.
// Only plain C data live in the frame that calls setjmp.
struct JpegError {
    // Must stay the first member: jpegFail gets only the manager's address and casts it back to
    // the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }
void jpegQuiet(j_common_ptr) {}  // warnings would go to stderr; the core never prints

bool compressJpeg(const uint8_t* rgb, int width, int height, int quality, unsigned char** out,
                  unsigned long* size) {
    jpeg_compress_struct cinfo;
    JpegError err;
    // The handlers and the jump buffer are set up before jpeg_create_compress, because that call
    // can already report an error.
    cinfo.err = jpeg_std_error(&err.manager);
    err.manager.error_exit = jpegFail;
    err.manager.output_message = jpegQuiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality then replaces the
    // default quantisation tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, so the loop keeps no counter of its own.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + size_t(cinfo.next_scanline) * size_t(width) * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

RgbImage previewImage(const Screen& s, int width) {
    // Just two widths come out: 256 or less gives 256, and anything wider, such as 300, gives 512.
    width = width > kScreenWidth ? kWideWidth : kScreenWidth;
    RgbImage p(width, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        std::memcpy(&p.pixels[size_t(y) * size_t(width)], &s.preview[size_t(y) * kPreviewStride],
                    size_t(width) * sizeof(uint32_t));
    return p;
}

std::vector<uint8_t> encodeBmp(const RgbImage& p) {
    if (p.width <= 0 || p.height <= 0) return {};
    constexpr size_t kHeaders = 14 + 40;
    // Rounds a row up to a multiple of four: width 2 needs 6 bytes and gets 8, width 256 needs 768
    // and stays there.
    const size_t rowBytes = (size_t(p.width) * 3 + 3) & ~size_t(3);
    const size_t imageBytes = rowBytes * size_t(p.height);
    // The zero fill also supplies the row padding and the header fields that are not set below.
    std::vector<uint8_t> out(kHeaders + imageBytes, 0);
    // File header.
    out[0] = 'B';
    out[1] = 'M';
    putLe32(out, 2, uint32_t(out.size()));
    putLe32(out, 10, uint32_t(kHeaders));  // where the pixels start
    // Information header.
    putLe32(out, 14, 40);
    putLe32(out, 18, uint32_t(p.width));
    putLe32(out, 22, uint32_t(p.height));  // positive: bottom row first
    putLe16(out, 26, 1);                   // planes
    putLe16(out, 28, 24);                  // bits per pixel
    putLe32(out, 30, 0);                   // no compression
    putLe32(out, 34, uint32_t(imageBytes));
    putLe32(out, 38, 2835);                // 72 dots per inch, in dots per metre
    putLe32(out, 42, 2835);
    for (int y = 0; y < p.height; ++y) {
        // y = 0 lands in the last row of the file, matching the positive height.
        uint8_t* row = &out[kHeaders + rowBytes * size_t(p.height - 1 - y)];
        for (int x = 0; x < p.width; ++x) {
            const uint32_t c = p.at(x, y);
            row[3 * x] = uint8_t(blueOf(c));
            row[3 * x + 1] = uint8_t(greenOf(c));
            row[3 * x + 2] = uint8_t(redOf(c));
        }
    }
    return out;
}

std::optional<std::vector<uint8_t>> encodePng(const RgbImage& p, PngEffort effort) {
    if (p.width <= 0 || p.height <= 0) return std::nullopt;
    const std::vector<uint8_t> rgb = rgbBytes(p);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(p.width);
    image.height = png_uint_32(p.height);
    image.format = PNG_FORMAT_RGB;
    if (effort == PngEffort::Fast) image.flags |= PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = 0;
    // First pass measures, second pass writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // The second pass sets size to the bytes it really wrote, so the vector is trimmed to that.
    out.resize(size);
    return out;
}

std::optional<std::vector<uint8_t>> encodeJpeg(const RgbImage& p, int qualityLevel) {
    if (p.width <= 0 || p.height <= 0) return std::nullopt;
    const std::vector<uint8_t> rgb = rgbBytes(p);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Level 8 becomes quality 80, and level 0 becomes 1.
    const bool ok = compressJpeg(rgb.data(), p.width, p.height, jpegEncoderQuality(qualityLevel), &buffer, &size);
    std::optional<std::vector<uint8_t>> out;
    // The bytes are copied out because libjpeg's buffer comes from malloc and has to go back
    // through free.
    if (ok && buffer) out.emplace(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace vextor
