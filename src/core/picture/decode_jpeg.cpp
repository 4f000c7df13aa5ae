// JPEG through libjpeg: baseline and progressive, greyscale, RGB/YCbCr and CMYK/YCCK, decoded at
// the picture's own size. libjpeg's default error handler prints and exits; here every error
// jumps back and the picture is refused, and running out of data counts as an error, so a cut
// file is refused too.
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <new>

#include "picture/decode.h"

namespace vextor {
namespace {

// A hostile progressive file can repeat scans without end; real ones have a dozen or so.
constexpr int kMaxScans = 500;
// Progressive files keep every coefficient in memory; more than this is refused.
constexpr long kMaxLibraryMemory = 1L << 30;

// Lives in the caller's frame, so that nothing in the setjmp frame needs a destructor.
struct JpegJob {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump;
    bool created = false;
    RgbImage out;
    std::vector<JSAMPLE> row;

    JpegJob() = default;
    JpegJob(const JpegJob&) = delete;
    JpegJob& operator=(const JpegJob&) = delete;
    ~JpegJob() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

JpegJob& jobOf(j_common_ptr cinfo) { return *static_cast<JpegJob*>(cinfo->client_data); }

[[noreturn]] void onError(j_common_ptr cinfo) { std::longjmp(jobOf(cinfo).jump, 1); }
// Warnings about corrupt but readable data are let pass silently, except one: a scan ending
// before its picture does. libjpeg would fill the rest with grey (and would happily do so for
// a header claiming 16384 rows over a few bytes of data); a cut picture is refused instead.
void onMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_HIT_MARKER) std::longjmp(jobOf(cinfo).jump, 1);
}
void onOutput(j_common_ptr) {}

void onSourceInit(j_decompress_ptr) {}
void onSourceTerm(j_decompress_ptr) {}
// The whole file is in the buffer from the start: asking for more means it was cut short.
boolean onFill(j_decompress_ptr cinfo) { std::longjmp(jobOf(j_common_ptr(cinfo)).jump, 1); }
void onSkip(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    if (size_t(count) > cinfo->src->bytes_in_buffer) std::longjmp(jobOf(j_common_ptr(cinfo)).jump, 1);
    cinfo->src->next_input_byte += count;
    cinfo->src->bytes_in_buffer -= size_t(count);
}

void onProgress(j_common_ptr common) {
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    if (cinfo->input_scan_number > kMaxScans) std::longjmp(jobOf(common).jump, 1);
}

int scale(int a, int b) { return (a * b + 127) / 255; }

bool readJpeg(JpegJob& job, std::span<const uint8_t> bytes) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    if (setjmp(job.jump)) return false;

    jpeg_create_decompress(&cinfo);
    job.created = true;
    cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
    cinfo.progress = &job.progress;
    job.source.next_input_byte = bytes.data();
    job.source.bytes_in_buffer = bytes.size();
    job.source.init_source = onSourceInit;
    job.source.fill_input_buffer = onFill;
    job.source.skip_input_data = onSkip;
    job.source.resync_to_restart = jpeg_resync_to_restart;
    job.source.term_source = onSourceTerm;
    cinfo.src = &job.source;

    jpeg_read_header(&cinfo, TRUE);
    if (!pictureSizeAllowed(cinfo.image_width, cinfo.image_height)) return false;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (cmyk) {
        cinfo.out_color_space = JCS_CMYK;
    } else if (cinfo.jpeg_color_space != JCS_GRAYSCALE) {
        cinfo.out_color_space = JCS_RGB;
    }
    jpeg_start_decompress(&cinfo);
    const int width = int(cinfo.output_width), height = int(cinfo.output_height);
    const int components = cinfo.output_components;
    if (!pictureSizeAllowed(width, height) || (components != 1 && components != 3 && components != 4)) {
        return false;
    }
    // Adobe's writers store CMYK inverted (0 = full ink); everybody else does not.
    const bool inverted = cinfo.saw_Adobe_marker;

    job.row.resize(size_t(width) * size_t(components));
    job.out.width = width;
    job.out.height = height;
    const size_t total = size_t(width) * size_t(height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rowPointer = job.row.data();
        if (jpeg_read_scanlines(&cinfo, &rowPointer, 1) != 1) return false;
        // The picture grows with the rows actually decoded, so that a lying header on a
        // truncated file costs no more memory than its data.
        std::vector<uint32_t>& pixels = job.out.pixels;
        if (pixels.capacity() < pixels.size() + size_t(width)) {
            pixels.reserve(std::min(total, std::max(pixels.capacity() * 2, pixels.size() + size_t(width))));
        }
        pixels.resize(pixels.size() + size_t(width));
        uint32_t* dst = pixels.data() + pixels.size() - size_t(width);
        const JSAMPLE* s = job.row.data();
        if (components == 1) {
            for (int x = 0; x < width; ++x, ++s) dst[x] = packRgb(s[0], s[0], s[0]);
        } else if (components == 3) {
            for (int x = 0; x < width; ++x, s += 3) dst[x] = packRgb(s[0], s[1], s[2]);
        } else if (inverted) {
            for (int x = 0; x < width; ++x, s += 4) {
                dst[x] = packRgb(scale(s[0], s[3]), scale(s[1], s[3]), scale(s[2], s[3]));
            }
        } else {
            for (int x = 0; x < width; ++x, s += 4) {
                const int k = 255 - s[3];
                dst[x] = packRgb(scale(255 - s[0], k), scale(255 - s[1], k), scale(255 - s[2], k));
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

std::optional<RgbImage> decodeJpeg(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    JpegJob job;
    job.cinfo.err = jpeg_std_error(&job.errors);
    job.errors.error_exit = onError;
    job.errors.emit_message = onMessage;
    job.errors.output_message = onOutput;
    job.cinfo.client_data = &job;
    job.progress.progress_monitor = onProgress;
    try {
        if (!readJpeg(job, bytes)) return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return std::move(job.out);
}

}  // namespace vextor
