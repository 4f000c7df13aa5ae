// JPEG through libjpeg: baseline and progressive, greyscale, RGB/YCbCr and CMYK/YCCK. libjpeg's
// default error handler prints and exits; here every error jumps back with libjpeg's message.
// Data that ends early is read as far as it goes and the rest filled in as libjpeg does (grey,
// or the coarser scans of a progressive file), with a warning; a missing end marker alone is no
// fault. With a minimum size given, the picture may be decoded at 1/2, 1/4 or 1/8 of its size.
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>
#include <jerror.h>

#ifndef JCS_EXTENSIONS
#error "needs libjpeg-turbo's extended colour spaces"
#endif

#include <algorithm>
#include <csetjmp>
#include <new>

#include "picture/decode_common.h"

namespace vextor {
namespace {

// A hostile progressive file can split a picture into hundreds of scans, each of which costs a
// pass over the whole picture; real ones have a dozen or so, a hand-tuned script a few dozen.
constexpr int kMaxScans = 100;
constexpr const char* kEndsEarlyText = "JPEG data ends early";
constexpr const char* kFilledInText = "JPEG data ends early: the missing part is filled in";
const JOCTET kEndMarker[2] = {0xFF, JPEG_EOI};

// Lives in the caller's frame, so that nothing in the setjmp frame needs a destructor.
struct JpegJob {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump;
    bool created = false;
    bool readingHeader = true;  // data running out here leaves nothing to show
    bool dataMissing = false;   // a scan ran out of data and libjpeg filled the rest
    std::string error;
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

// No object with a destructor may live in the frames a jump leaves.
[[noreturn]] void onError(j_common_ptr cinfo) {
    JpegJob& job = jobOf(cinfo);
    if (job.error.empty()) {
        char message[JMSG_LENGTH_MAX];
        cinfo->err->format_message(cinfo, message);
        job.error = "JPEG: ";
        job.error += message;
    }
    std::longjmp(job.jump, 1);
}
// Warnings about corrupt but readable data pass silently; a scan that ran out of data is
// remembered for the caller's warning.
void onMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_HIT_MARKER) jobOf(cinfo).dataMissing = true;
}
void onOutput(j_common_ptr) {}

void onSourceInit(j_decompress_ptr) {}
void onSourceTerm(j_decompress_ptr) {}
// The whole file is in the buffer from the start, so asking for more means it has ended: past
// the headers an end marker is handed over, as libjpeg's own file source does.
boolean onFill(j_decompress_ptr cinfo) {
    JpegJob& job = jobOf(j_common_ptr(cinfo));
    if (job.readingHeader) {
        job.error = kEndsEarlyText;
        std::longjmp(job.jump, 1);
    }
    WARNMS(cinfo, JWRN_JPEG_EOF);
    cinfo->src->next_input_byte = kEndMarker;
    cinfo->src->bytes_in_buffer = sizeof kEndMarker;
    return TRUE;
}
void onSkip(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    if (count > long(cinfo->src->bytes_in_buffer)) {  // skipping past the end: nothing is left
        cinfo->src->bytes_in_buffer = 0;
        cinfo->src->fill_input_buffer(cinfo);
        return;
    }
    cinfo->src->next_input_byte += count;
    cinfo->src->bytes_in_buffer -= size_t(count);
}

void onProgress(j_common_ptr common) {
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    if (cinfo->input_scan_number > kMaxScans) {
        jobOf(common).error = "JPEG: more than " + std::to_string(kMaxScans) + " scans, which are not read";
        std::longjmp(jobOf(common).jump, 1);
    }
}

int scale(int a, int b) { return (a * b + 127) / 255; }

// The largest DCT scaling (1/8, 1/4, 1/2) that keeps the picture at least the minimum size.
void chooseScale(jpeg_decompress_struct& cinfo, const PictureDecodeOptions& options) {
    if (options.minWidth <= 0 || options.minHeight <= 0) return;
    for (unsigned denom : {8u, 4u, 2u}) {
        if ((cinfo.image_width + denom - 1) / denom >= unsigned(options.minWidth) &&
            (cinfo.image_height + denom - 1) / denom >= unsigned(options.minHeight)) {
            cinfo.scale_num = 1;
            cinfo.scale_denom = denom;
            return;
        }
    }
}

// What libjpeg keeps beside the picture: a row of samples and, for files of several scans,
// every coefficient of the whole picture.
int64_t libraryBytes(const jpeg_decompress_struct& cinfo) {
    int64_t bytes = int64_t(cinfo.output_width) * cinfo.out_color_components;
    if (jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo))) {
        for (int c = 0; c < cinfo.num_components; ++c) {
            const jpeg_component_info& comp = cinfo.comp_info[c];
            bytes += int64_t(comp.width_in_blocks + comp.h_samp_factor) *
                     int64_t(comp.height_in_blocks + comp.v_samp_factor) * int64_t(sizeof(JBLOCK));
        }
    }
    return bytes;
}

// A progressive file whose scans stop before every coefficient has all its bits was cut.
bool scansIncomplete(const jpeg_decompress_struct& cinfo) {
    if (!cinfo.progressive_mode || cinfo.coef_bits == nullptr) return false;
    for (int c = 0; c < cinfo.num_components; ++c) {
        for (int k = 0; k < DCTSIZE2; ++k) {
            if (cinfo.coef_bits[c][k] != 0) return true;
        }
    }
    return false;
}

// Adobe's writers store CMYK inverted (0 = full ink); everybody else does not.
void convertCmykRow(const JSAMPLE* s, bool inverted, uint32_t* dst, int width) {
    if (inverted) {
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

// libjpeg writes grey and colour rows straight into the picture's words as R, G, B and a
// fourth byte of 0xFF, which the picture's format holds as 0.
void readRgbxRows(jpeg_decompress_struct& cinfo, RgbImage& out) {
    const size_t width = size_t(out.width);
    JSAMPROW rows[16];
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION y = cinfo.output_scanline;
        const JDIMENSION wanted = std::min<JDIMENSION>(std::size(rows), cinfo.output_height - y);
        for (JDIMENSION i = 0; i < wanted; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(out.pixels.data() + (size_t(y) + i) * width);
        const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows, wanted);
        if (got == 0) ERREXIT(&cinfo, JERR_INPUT_EMPTY);
        uint32_t* words = out.pixels.data() + size_t(y) * width;
        for (size_t i = 0; i < size_t(got) * width; ++i) words[i] &= 0x00FFFFFFu;
    }
}

void readCmykRows(JpegJob& job) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    const int width = job.out.width;
    const bool inverted = cinfo.saw_Adobe_marker;
    job.row.resize(size_t(width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rowPointer = job.row.data();
        const int y = int(cinfo.output_scanline);
        if (jpeg_read_scanlines(&cinfo, &rowPointer, 1) != 1) ERREXIT(&cinfo, JERR_INPUT_EMPTY);
        convertCmykRow(job.row.data(), inverted, job.out.pixels.data() + size_t(y) * size_t(width), width);
    }
}

bool readJpeg(JpegJob& job, std::span<const uint8_t> bytes, const PictureDecodeOptions& options) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    if (setjmp(job.jump)) return false;

    jpeg_create_decompress(&cinfo);
    job.created = true;
    cinfo.mem->max_memory_to_use = long(std::min<int64_t>(options.memoryBudget, 1L << 30));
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
    job.readingHeader = false;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    chooseScale(cinfo, options);
    jpeg_calc_output_dimensions(&cinfo);
    if (cinfo.output_components != 4) ERREXIT(&cinfo, JERR_CONVERSION_NOTIMPL);
    job.error = pictureSizeRefusal(cinfo.output_width, cinfo.output_height, options, libraryBytes(cinfo));
    if (!job.error.empty()) return false;

    jpeg_start_decompress(&cinfo);
    // Every row is written (libjpeg fills in what a short file lacks), so no zeros first.
    job.out = RgbImage::unfilled(int(cinfo.output_width), int(cinfo.output_height));
    if (cmyk)
        readCmykRows(job);
    else
        readRgbxRows(cinfo, job.out);
    if (scansIncomplete(cinfo)) job.dataMissing = true;
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

PictureLoad decodeJpeg(std::span<const uint8_t> bytes, const PictureDecodeOptions& options) {
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return refused(bytes.size() == 1 && bytes[0] == 0xFF ? kEndsEarlyText : "not a JPEG file");
    }
    JpegJob job;
    job.cinfo.err = jpeg_std_error(&job.errors);
    job.errors.error_exit = onError;
    job.errors.emit_message = onMessage;
    job.errors.output_message = onOutput;
    job.cinfo.client_data = &job;
    job.progress.progress_monitor = onProgress;
    try {
        if (!readJpeg(job, bytes, options)) return refused(job.error);
    } catch (const std::bad_alloc&) {
        return refused(kOutOfMemoryText);
    }
    return decoded(std::move(job.out), job.dataMissing ? kFilledInText : "");
}

}  // namespace vextor
