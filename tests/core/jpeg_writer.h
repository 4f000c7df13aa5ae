#pragma once
// Pictures written by libjpeg itself, for the decoder's tests: the reference encoder writes what
// cameras and programs write.
#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace vextor {

struct JpegLayout {
    int width = 0, height = 0;
    int components = 3;
    J_COLOR_SPACE colourSpace = JCS_RGB;  // of the samples given; CMYK is also stored as CMYK
    int quality = 90;
    bool adobeMarker = false;  // CMYK only: Adobe's inverted samples
    bool storedAsRgb = false;  // colour kept as RGB instead of YCbCr
    bool progressive = false;
    std::vector<jpeg_scan_info> scans{};  // a scan script of its own instead of the library's
};

// fillRow(y, samples) gives scan line y, `components` samples per pixel.
inline std::vector<uint8_t> writeJpeg(const JpegLayout& layout, const std::function<void(int, JSAMPLE*)>& fillRow) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(layout.width);
    cinfo.image_height = JDIMENSION(layout.height);
    cinfo.input_components = layout.components;
    cinfo.in_color_space = layout.colourSpace;
    jpeg_set_defaults(&cinfo);
    const bool cmyk = layout.colourSpace == JCS_CMYK;
    if (cmyk) jpeg_set_colorspace(&cinfo, JCS_CMYK);
    if (layout.storedAsRgb) jpeg_set_colorspace(&cinfo, JCS_RGB);
    if (layout.progressive) jpeg_simple_progression(&cinfo);
    if (!layout.scans.empty()) {
        cinfo.scan_info = layout.scans.data();
        cinfo.num_scans = int(layout.scans.size());
    }
    jpeg_set_quality(&cinfo, layout.quality, TRUE);
    if (cmyk) cinfo.write_Adobe_marker = layout.adobeMarker;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(layout.width) * size_t(layout.components));
    while (cinfo.next_scanline < cinfo.image_height) {
        fillRow(int(cinfo.next_scanline), row.data());
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace vextor
