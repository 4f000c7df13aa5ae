// PNG through libpng: every colour type and depth is expanded to 8-bit RGBA, and alpha is
// composited onto black. The work picture has no transparency; black matches what the fitting
// shows outside the picture.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <string>

#include "picture/decode_common.h"

namespace vextor {
namespace {

// Lives in the caller's frame, so that nothing in the setjmp frame needs a destructor, and its
// destructor frees libpng's state whether reading finished, failed or threw.
struct PngJob {
    std::span<const uint8_t> input;
    size_t pos = 0;
    std::jmp_buf jump;
    png_structp png = nullptr;
    png_infop info = nullptr;
    RgbImage out;
    std::vector<png_bytep> rows;

    const PictureDecodeOptions& options;
    std::string error;  // why reading stopped

    PngJob(std::span<const uint8_t> bytes, const PictureDecodeOptions& o) : input(bytes), options(o) {}
    PngJob(const PngJob&) = delete;
    PngJob& operator=(const PngJob&) = delete;
    ~PngJob() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

constexpr const char* kEndsEarlyText = "PNG data ends early";

// No object with a destructor may live in the frames a jump leaves.
[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto& job = *static_cast<PngJob*>(png_get_error_ptr(png));
    if (job.error.empty()) {
        job.error = "PNG: ";
        job.error += message;
    }
    std::longjmp(job.jump, 1);
}

void onWarning(png_structp, png_const_charp) {}  // the core never prints

void onRead(png_structp png, png_bytep data, size_t length) {
    auto& job = *static_cast<PngJob*>(png_get_io_ptr(png));
    if (job.input.size() - job.pos < length) {
        job.error = kEndsEarlyText;
        png_error(png, kEndsEarlyText);
    }
    std::memcpy(data, job.input.data() + job.pos, length);
    job.pos += length;
}

// Deflate never packs more than 1032 bytes into one, so a header promising more pixel data than
// that allows is refused before anything is allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

bool readPng(PngJob& job) {
    png_structp png = job.png;
    png_infop info = job.info;
    if (setjmp(job.jump)) return false;

    png_set_read_fn(png, &job, onRead);
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    // Only IHDR, PLTE, tRNS, IDAT and IEND matter here. Skipping the rest unread also keeps libpng
    // from allocating whatever an ancillary chunk's header claims before finding the data missing.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    job.error = pictureSizeRefusal(width, height, job.options);
    if (!job.error.empty()) return false;
    const uint64_t bitsPerPixel = uint64_t(png_get_bit_depth(png, info)) * png_get_channels(png, info);
    if (uint64_t(width) * height * bitsPerPixel / 8 > kMaxDeflateRatio * job.input.size()) {
        job.error = kEndsEarlyText;
        return false;
    }

    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8 bits, tRNS to alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // opaque pictures get an alpha of 255
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) {
        job.error = "PNG: unexpected row layout";
        return false;
    }

    // Rows land straight in the picture's words as R, G, B, A bytes and are repacked below.
    job.out = RgbImage(int(width), int(height));
    job.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        job.rows[y] = reinterpret_cast<png_bytep>(job.out.pixels.data() + size_t(y) * width);
    }
    png_read_image(png, job.rows.data());
    png_read_end(png, nullptr);  // a stream cut after the pixels is still refused

    for (uint32_t& word : job.out.pixels) {
        const auto* p = reinterpret_cast<const uint8_t*>(&word);
        const int a = p[3];
        const int r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255, b = (p[2] * a + 127) / 255;
        word = packRgb(r, g, b);
    }
    return true;
}

}  // namespace

PictureLoad decodePng(std::span<const uint8_t> bytes, const PictureDecodeOptions& options) {
    if (bytes.size() < 8) return refused(png_sig_cmp(bytes.data(), 0, bytes.size()) == 0 ? kEndsEarlyText : "not a PNG file");
    if (png_sig_cmp(bytes.data(), 0, 8) != 0) return refused("not a PNG file");
    PngJob job(bytes, options);
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, onError, onWarning);
    if (!job.png) return refused(kOutOfMemoryText);
    job.info = png_create_info_struct(job.png);
    if (!job.info) return refused(kOutOfMemoryText);
    try {
        if (!readPng(job)) return refused(job.error);
    } catch (const std::bad_alloc&) {
        return refused(kOutOfMemoryText);
    }
    return decoded(std::move(job.out));
}

}  // namespace vextor
