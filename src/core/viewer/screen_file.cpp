#include "viewer/screen_file.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "sam/palette.h"
#include "zx/ordered_dither.h"
#include "sam/sam_render.h"
#include "zx/render.h"

namespace vextor {

namespace {

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

constexpr uint8_t reverseBits(unsigned b) {
    unsigned r = 0;
    for (int k = 0; k < 8; ++k) r |= ((b >> k) & 1u) << (7 - k);
    return uint8_t(r);
}

AttributeArray& inkOf(Screen& s, AttributeSet set) {
    return set == AttributeSet::First ? s.ink : set == AttributeSet::Second ? s.ink2 : s.ink3;
}
AttributeArray& paperOf(Screen& s, AttributeSet set) {
    return set == AttributeSet::First ? s.paper : set == AttributeSet::Second ? s.paper2 : s.paper3;
}
AttributeArray& brightOf(Screen& s, AttributeSet set) {
    return set == AttributeSet::First ? s.bright : set == AttributeSet::Second ? s.bright2 : s.bright3;
}

void fillAttributes(Screen& s, AttributeSet set, int count, int ink, int paper, int bright) {
    std::fill_n(inkOf(s, set).begin(), count, int16_t(ink));
    std::fill_n(paperOf(s, set).begin(), count, int16_t(paper));
    std::fill_n(brightOf(s, set).begin(), count, int16_t(bright));
}

// The slice of the file buffer a decoder reads; the table guarantees the length.
std::span<const uint8_t> part(const ScreenFile& f, size_t offset, size_t count) {
    return std::span<const uint8_t>(f.bytes).subspan(offset, count);
}

// Which attribute cells "Negative attr" and "Invert attr" work on for a kind.
struct AttributeCells {
    int count;       // cells of the first set; 0 when the second and third sets are meant
    bool laceSets;   // the 768 cells of sets 2 and 3
};

AttributeCells attributeCellsOf(int kind) {
    switch (kind) {
    case 0: case 1: case 4: case 9: case 14: return {768, false};
    case 2: case 3: return {6144, false};
    case 10: case 12: return {3072, false};
    case 6: case 7: return {0, true};
    default: return {0, false};
    }
}

template <typename Op>
void forKindCells(Screen& s, int kind, Op op) {
    const AttributeCells cells = attributeCellsOf(kind);
    for (int c = 0; c < cells.count; ++c) op(s.ink[size_t(c)], s.paper[size_t(c)]);
    if (cells.laceSets)
        for (size_t c = 0; c < 768; ++c) {
            op(s.ink2[c], s.paper2[c]);
            op(s.ink3[c], s.paper3[c]);
        }
}

void readSamPalette(std::span<const uint8_t> tail, Screen& s, bool paletteB) {
    for (size_t k = 0; k < 16; ++k) s.samPalette[k] = tail[k];
    for (size_t k = 0; k < 16; ++k) s.samPalette[16 + k] = paletteB ? tail[20 + k] : tail[k];
}

void unpackSam4Pixels(std::span<const uint8_t> bytes, Screen& s, bool intoPlaneG) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int k = 0; k < 128; ++k) {
            const uint8_t b = bytes[size_t(128 * y + k)];
            if (intoPlaneG) {
                s.green(2 * k, y) = int16_t(b >> 4);
                s.green(2 * k + 1, y) = int16_t(b & 15);
            } else {
                s.pixel(2 * k, y) = uint8_t(b >> 4);
                s.pixel(2 * k + 1, y) = uint8_t(b & 15);
            }
        }
}

}  // namespace

FileClass classifyFile(std::string_view extension) {
    const std::string ext = lowerCase(extension);
    for (const FileClassEntry& e : kFileClasses)
        if (ext == e.extension) return e.fileClass;
    return FileClass::Other;
}

const RecognitionRow* findRecognitionRow(std::string_view extension, size_t size) {
    const std::string ext = lowerCase(extension);
    for (const RecognitionRow& r : kRecognitionTable)
        if (ext == r.extension && size >= r.minSize && size <= r.maxSize) return &r;
    return nullptr;
}

std::optional<ScreenFile> recogniseScreenBytes(std::span<const uint8_t> bytes, std::string_view extension) {
    const RecognitionRow* row = findRecognitionRow(extension, bytes.size());
    if (!row) return std::nullopt;
    ScreenFile f;
    f.row = row;
    // A short SAM file is padded with zeros; a hi-res file's last byte is left out.
    f.bytes.assign(row->readSize, 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), row->readSize), f.bytes.begin());
    return f;
}

std::optional<ScreenFile> readScreenFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || ec) return std::nullopt;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    std::string ext = path.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    // Nothing is read unless the size fits a row, so a huge or odd file costs nothing.
    if (!findRecognitionRow(ext, size_t(size))) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (in.gcount() != std::streamsize(bytes.size())) return std::nullopt;
    return recogniseScreenBytes(bytes, ext);
}

DecodeOptions optionsOnLoading(const ScreenFile& file, DecodeOptions current) {
    switch (file.row->reading) {
    case Reading::ScrMulticolour: current.attributeOrder = AttributeOrder::ZxLines; break;
    case Reading::Mlt:
    case Reading::MtlMask: current.attributeOrder = AttributeOrder::Cells; break;
    default: break;
    }
    return current;
}

// ---- Decoders ----------------------------------------------------------------------------------

void decodeBitmapZx(std::span<const uint8_t> bytes, Screen& s, PixelSource target) {
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* line = bytes.data() + bitmapOffset(0, y);
        for (int x = 0; x < kScreenWidth; ++x) {
            const auto v = uint8_t((line[x / 8] >> (7 - x % 8)) & 1);
            switch (target) {
            case PixelSource::Pixels: s.pixel(x, y) = v; break;
            case PixelSource::PlaneR: s.red(x, y) = v; break;
            case PixelSource::PlaneG: s.green(x, y) = v; break;
            case PixelSource::PlaneB: s.blue(x, y) = v; break;
            }
        }
    }
}

void decodeBitmapGlory(std::span<const uint8_t> bytes, Screen& s) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            s.pixel(x, y) = uint8_t(((255u - bytes[size_t(32 * y + x / 8)]) >> (7 - x % 8)) & 1u);
}

void splitAttribute(int byte, int16_t& ink, int16_t& paper, int16_t& bright) {
    ink = int16_t(byte & 7);
    paper = int16_t((byte >> 3) & 7);
    bright = int16_t((byte >> 6) & 1);
}

void decodeAttributes(std::span<const uint8_t> bytes, Screen& s, AttributeSet set, int count) {
    count = std::clamp(count, 0, std::min(kAttributeCells, int(bytes.size())));
    AttributeArray& ink = inkOf(s, set);
    AttributeArray& paper = paperOf(s, set);
    AttributeArray& bright = brightOf(s, set);
    for (size_t c = 0; c < size_t(count); ++c) splitAttribute(bytes[c], ink[c], paper[c], bright[c]);
}

void decodeAttributesMulticolour(std::span<const uint8_t> attrBytes, Screen& s, AttributeOrder order) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int c = 0; c < 32; ++c) {
            const size_t from = size_t(order == AttributeOrder::ZxLines ? bitmapOffset(8 * c, y) : c + 32 * y);
            const size_t cell = size_t(c + 32 * y);
            splitAttribute(attrBytes[from], s.ink[cell], s.paper[cell], s.bright[cell]);
        }
}

void decodeChunks(std::span<const uint8_t> bytes, Screen& s, const ChunkOptions& o) {
    for (int r = 0; r < 24; ++r) {
        const int pair = o.reverseY ? 23 - r : r;
        for (int j = 0; j < 32; ++j) {
            const int column = o.reverseX ? 31 - j : j;
            for (int half = 0; half < 2; ++half) {
                unsigned b = bytes[size_t(64 * pair + 32 * half + column)];
                if (o.inverted) b = 255 - b;
                if (o.reversedBits) b = reverseBits(b);
                // b now holds ink densities, 15 - brightness.
                const unsigned first = o.highLow ? b >> 4 : b & 15;
                const unsigned second = o.highLow ? b & 15 : b >> 4;
                const int row = 2 * r + (half ^ int(o.reverseY));
                // planeR keeps brightness, what the chunk writer reads back.
                s.red(2 * j, row) = int16_t(15 - first);
                s.red(2 * j + 1, row) = int16_t(15 - second);
            }
        }
    }
    for (int r = 0; r < 48; ++r)
        for (int c = 0; c < 64; ++c) {
            const int density = 15 - s.red(c, r);
            for (int l = 0; l < 4; ++l)
                for (int k = 0; k < 4; ++k)
                    s.pixel(4 * c + k, 4 * r + l) = uint8_t(orderMatrix4[size_t(l)][size_t(k)] < density);
        }
}

void decodeBlocks(std::span<const uint8_t> bytes, Screen& s) {
    for (int y = 0; y < kScreenHeight; ++y) std::fill_n(&s.pixel(0, y), kWideWidth, uint8_t(0));
    // Bit k of the code fills one quarter: top right, top left, bottom right, bottom left.
    constexpr int kQuarterX[4] = {4, 0, 4, 0};
    constexpr int kQuarterY[4] = {0, 0, 4, 4};
    for (int cell = 0; cell < 768; ++cell) {
        const uint8_t code = bytes[size_t(cell)];
        s.paper3[size_t(cell)] = code;
        const int x0 = 8 * (cell % 32), y0 = 8 * (cell / 32);
        for (int q = 0; q < 4; ++q)
            if (code >> q & 1)
                for (int y = 0; y < 4; ++y)
                    std::fill_n(&s.pixel(x0 + kQuarterX[q], y0 + kQuarterY[q] + y), 4, uint8_t(1));
    }
}

void joinHiRes(Screen& s) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int c = 0; c < 32; ++c)
            for (int k = 0; k < 8; ++k) {
                s.pixel(16 * c + k, y) = uint8_t(s.red(8 * c + k, y));
                s.pixel(16 * c + 8 + k, y) = uint8_t(s.green(8 * c + k, y));
            }
}

void decodeSam4(std::span<const uint8_t> bytes, Screen& s, bool paletteBFromFile) {
    unpackSam4Pixels(bytes, s, false);
    readSamPalette(bytes.subspan(128 * 192), s, paletteBFromFile);
    // Files of the fastink grey modes hold their greys as A/B pairs; the mean shows them.
    computeFastinkRgb(s);
}

void decodeSam3(std::span<const uint8_t> bytes, Screen& s) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int k = 0; k < 128; ++k) {
            const uint8_t b = bytes[size_t(128 * y + k)];
            for (int q = 0; q < 4; ++q) {
                const int stored = (b >> (6 - 2 * q)) & 3;
                s.pixel(4 * k + q, y) = uint8_t(2 * (stored & 1) + (stored >> 1));
            }
        }
    readSamPalette(bytes.subspan(128 * 192), s, true);
    computePaletteRgb(s, 36);
}

void decodeSam4Laced(std::span<const uint8_t> bytes, Screen& s) {
    unpackSam4Pixels(bytes, s, false);
    unpackSam4Pixels(bytes.subspan(kSamImageBytes), s, true);
    for (size_t k = 0; k < 16; ++k) {
        s.samPalette[k] = bytes[size_t(128 * 192) + k];
        s.samPalette[16 + k] = bytes[size_t(kSamImageBytes + 128 * 192) + k];
    }
    // The laced render shows both images through palette A, as the converter made them.
    computePaletteRgb(s, 36);
}

void fillBitmapBackground(Screen& s, BitmapBackground pattern) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            uint8_t v = 0;
            switch (pattern) {
            case BitmapBackground::Vertical: v = uint8_t(x % 8 >= 4); break;
            case BitmapBackground::Horizontal: v = uint8_t(y % 8 >= 4); break;
            case BitmapBackground::Checkboard: v = uint8_t((x + y) & 1); break;
            }
            s.pixel(x, y) = v;
        }
}

void negateAttributes(Screen& s, int kind) {
    forKindCells(s, kind, [](int16_t& ink, int16_t& paper) {
        ink = int16_t(7 - ink);
        paper = int16_t(7 - paper);
    });
}

void swapInkPaper(Screen& s, int kind) {
    forKindCells(s, kind, [](int16_t& ink, int16_t& paper) { std::swap(ink, paper); });
}

void decodeScreenFile(const ScreenFile& f, const DecodeOptions& o, Screen& s) {
    s = Screen{};
    const int kind = f.kind();
    switch (f.row->reading) {
    case Reading::Scr:
        decodeBitmapZx(part(f, 0, 6144), s, PixelSource::Pixels);
        decodeAttributes(part(f, 6144, 768), s, AttributeSet::First, 768);
        break;
    case Reading::ScrMulticolour:
    case Reading::Mlt:
        if (o.glory)
            decodeBitmapGlory(part(f, 0, 6144), s);
        else
            decodeBitmapZx(part(f, 0, 6144), s, PixelSource::Pixels);
        decodeAttributesMulticolour(part(f, 6144, 6144), s, o.attributeOrder);
        break;
    case Reading::Ifli:
        decodeBitmapZx(part(f, 0, 6144), s, PixelSource::Pixels);
        decodeAttributes(part(f, 6144, 3072), s, AttributeSet::First, 3072);
        break;
    case Reading::ScrBitmap:
        decodeBitmapZx(part(f, 0, 6144), s, PixelSource::Pixels);
        fillAttributes(s, AttributeSet::First, 768, 0, 7, 0);
        break;
    case Reading::Chunks:
        decodeChunks(part(f, 0, kChunkBytes), s, o.chunks);
        fillAttributes(s, AttributeSet::First, 768, 0, 7, 0);
        break;
    case Reading::ChunksAttributes:
        decodeChunks(part(f, 0, kChunkBytes), s, o.chunks);
        decodeAttributes(part(f, kChunkBytes, 768), s, AttributeSet::First, 768);
        break;
    case Reading::MtlMask:
        decodeAttributesMulticolour(part(f, 0, 6144), s, o.attributeOrder);
        fillBitmapBackground(s, BitmapBackground::Vertical);
        break;
    case Reading::AtrMask:
        decodeAttributes(part(f, 0, 768), s, AttributeSet::First, 768);
        fillBitmapBackground(s, o.background);
        break;
    case Reading::FliMask:
        decodeAttributes(part(f, 0, 3072), s, AttributeSet::First, 3072);
        fillBitmapBackground(s, BitmapBackground::Vertical);
        break;
    case Reading::Lace:
        decodeBitmapZx(part(f, 0, 6144), s, PixelSource::PlaneR);
        decodeBitmapZx(part(f, 6144, 6144), s, PixelSource::PlaneG);
        fillAttributes(s, AttributeSet::Second, 768, 0, 7, 1);
        fillAttributes(s, AttributeSet::Third, 768, 0, 7, 1);
        break;
    case Reading::LaceAttributes:
        decodeBitmapZx(part(f, 0, 6144), s, PixelSource::PlaneR);
        decodeAttributes(part(f, 6144, 768), s, AttributeSet::Second, 768);
        decodeBitmapZx(part(f, 6912, 6144), s, PixelSource::PlaneG);
        decodeAttributes(part(f, 13056, 768), s, AttributeSet::Third, 768);
        break;
    case Reading::HiRes:
        decodeBitmapZx(part(f, 0, 6144), s, PixelSource::PlaneR);
        decodeBitmapZx(part(f, 6144, 6144), s, PixelSource::PlaneG);
        joinHiRes(s);
        break;
    case Reading::Rgb:
        decodeBitmapZx(part(f, 0, 6144), s, PixelSource::PlaneR);
        decodeBitmapZx(part(f, 6144, 6144), s, PixelSource::PlaneG);
        decodeBitmapZx(part(f, 12288, 6144), s, PixelSource::PlaneB);
        break;
    case Reading::Blocks:
        decodeBlocks(part(f, 0, 768), s);
        fillAttributes(s, AttributeSet::First, 768, 0, 7, 1);
        break;
    case Reading::BlocksAttributes:
        decodeBlocks(part(f, 0, 768), s);
        decodeAttributes(part(f, 768, 768), s, AttributeSet::First, 768);
        break;
    case Reading::Sam4: decodeSam4(part(f, 0, kSamImageBytes), s, true); break;
    case Reading::Sam4ShortTail: decodeSam4(part(f, 0, kSamImageBytes), s, false); break;
    case Reading::Sam3: decodeSam3(part(f, 0, kSamImageBytes), s); break;
    case Reading::Sam4Laced: decodeSam4Laced(part(f, 0, 2 * kSamImageBytes), s); break;
    }
    if (o.negativeAttr) negateAttributes(s, kind);
    if (o.invertAttr) swapInkPaper(s, kind);
}

std::optional<ScreenFile> recogniseScreenFile(const std::filesystem::path& path, DecodeOptions& options, Screen& s) {
    auto file = readScreenFile(path);
    if (!file) return std::nullopt;
    options = optionsOnLoading(*file, options);
    decodeScreenFile(*file, options, s);
    return file;
}

// ---- Per-kind viewer data ---------------------------------------------------------------------

const ViewerKind* findViewerKind(int kind) {
    for (const ViewerKind& k : kViewerKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

void renderViewedScreen(Screen& s, int kind, RgbImage& image, bool greyView) {
    const ViewerKind* vk = findViewerKind(kind);
    const RenderOptions opt{greyView, true};
    switch (vk ? vk->render : ViewRender::Cells8) {
    case ViewRender::Cells8: renderCells(s, image, 8, opt); break;
    case ViewRender::Cells1: renderCells(s, image, 1, opt); break;
    case ViewRender::Cells2: renderCells(s, image, 2, opt); break;
    case ViewRender::TwoScreens: renderTwoScreens(s, image, opt); break;
    case ViewRender::HiRes: renderHiRes(s, image, opt); break;
    case ViewRender::RgbPlanes: renderRgbPlanes(s, image, opt); break;
    case ViewRender::Palette256: renderPalettePixels(s, image, kScreenWidth, opt); break;
    case ViewRender::Palette512: renderPalettePixels(s, image, kWideWidth, opt); break;
    case ViewRender::Lace: renderPaletteLace(s, image, opt); break;
    }
}

}  // namespace vextor
