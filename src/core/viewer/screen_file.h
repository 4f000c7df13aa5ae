#pragma once
// Screen files read back: classification by extension, recognition by extension and exact
// size (one table), and the decoders that turn a raw layout back into the screen. The
// decoders are the inverses of formats/raw_layouts: a screen decoded here and saved again
// in the same layout gives back the same bytes, wherever the layout keeps them all.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "formats/raw_layouts.h"
#include "base/settings.h"
#include "picture/image.h"
#include "zx/screen.h"

namespace vextor {

inline constexpr std::string_view kNotKnownImageText = "Not a known ZX image";

// ---- Classification ------------------------------------------------------------------------

enum class FileClass : int { PcPicture = 0, Animation = 1, ScreenFile = 2, Special = 3, Other = 99 };

struct FileClassEntry {
    const char* extension;
    FileClass fileClass;
};

inline constexpr FileClassEntry kFileClasses[] = {
    {"bmp", FileClass::PcPicture}, {"jpg", FileClass::PcPicture}, {"jpeg", FileClass::PcPicture},
    {"png", FileClass::PcPicture}, {"iff", FileClass::PcPicture}, {"gif", FileClass::PcPicture},
    {"avi", FileClass::Animation}, {"mpg", FileClass::Animation}, {"mpeg", FileClass::Animation},
    {"wmv", FileClass::Animation}, {"asf", FileClass::Animation},
    {"scr", FileClass::ScreenFile}, {"mlt", FileClass::ScreenFile}, {"mtl", FileClass::ScreenFile},
    {"atr", FileClass::ScreenFile}, {"chk", FileClass::ScreenFile}, {"cck", FileClass::ScreenFile},
    {"rgb", FileClass::ScreenFile}, {"lcm", FileClass::ScreenFile}, {"lce", FileClass::ScreenFile},
    {"afl", FileClass::ScreenFile}, {"ifl", FileClass::ScreenFile}, {"blk", FileClass::ScreenFile},
    {"blc", FileClass::ScreenFile}, {"ss4", FileClass::ScreenFile}, {"ss3", FileClass::ScreenFile},
    {"sl4", FileClass::ScreenFile},
    {"sp0", FileClass::Special}, {"tl0", FileClass::Special}, {"fns", FileClass::Special},
};

// By extension (without the dot, any case).
FileClass classifyFile(std::string_view extension);

// ---- Decoding options ("Viewing/decoding") ---------------------------------------------------

enum class AttributeOrder : uint8_t { ZxLines = 0, Cells = 1 };  // "Timex/Pentagon", "Multitech Progressive"
enum class BitmapBackground : uint8_t { Vertical = 0, Horizontal = 1, Checkboard = 2 };

struct DecodeOptions {
    bool negativeAttr = false;  // "Negative attr"
    bool invertAttr = false;    // "Invert attr"
    ChunkOptions chunks;        // the "Chunk decoding" boxes
    AttributeOrder attributeOrder = AttributeOrder::ZxLines;
    bool glory = false;         // "Multitech Glory (TM)"
    BitmapBackground background = BitmapBackground::Checkboard;
};

// ---- Recognition table ------------------------------------------------------------------------

// How a recognised file is read back.
enum class Reading : uint8_t {
    Scr,              // bitmap + 768 attributes
    ScrMulticolour,   // bitmap + 6144 attributes, ZX line order to start with
    Ifli,             // bitmap + 3072 attributes
    ScrBitmap,        // bitmap, default attributes
    Chunks,           // chunk bytes, default attributes
    Mlt,              // bitmap (Glory when asked) + 6144 attributes, cell order to start with
    MtlMask,          // 6144 attributes, "Vertical" bitmap
    AtrMask,          // 768 attributes, the selected bitmap background
    Lace,             // two bitmaps into planeR and planeG
    LaceAttributes,   // two 6912-byte screens
    ChunksAttributes, // chunk bytes + 768 attributes
    HiRes,            // two bitmaps joined into the 512-pixel lines
    FliMask,          // 3072 attributes, "Vertical" bitmap
    Rgb,              // three bitmaps into planeR, planeG, planeB
    Blocks,           // block codes, default attributes
    BlocksAttributes, // block codes + 768 attributes
    Sam4,             // palette B from the file
    Sam4ShortTail,    // palette B copied from palette A
    Sam3,
    Sam4Laced,
};

struct RecognitionRow {
    const char* extension;
    size_t minSize, maxSize;  // inclusive
    int kind;
    Reading reading;
    size_t readSize;          // bytes taken into the file buffer (SAM files: the full layout)
    const char* description;
};

// The first row whose extension and size both match decides.
inline constexpr RecognitionRow kRecognitionTable[] = {
    {"scr", 6912, 6912, 1, Reading::Scr, 6912, "SCR, 32x24 attribute"},
    {"scr", 12288, 12288, 2, Reading::ScrMulticolour, 12288, "Multicol, 32x192 attribute"},
    {"ifl", 9216, 9216, 12, Reading::Ifli, 9216, "IFLI, 32x24 attribute"},
    {"scr", 6144, 6144, 0, Reading::ScrBitmap, 6144, "SCR, no attribute"},
    {"chk", 1536, 1536, 5, Reading::Chunks, 1536, "64x48 Chunks, no attribute"},
    {"mlt", 12288, 12288, 2, Reading::Mlt, 12288, "Multicol, 32x192 attribute"},
    {"mtl", 6144, 6144, 3, Reading::MtlMask, 6144, "Multicol, 32x192 attribute mask"},
    {"atr", 768, 768, 4, Reading::AtrMask, 768, "32x24 Attribute mask"},
    {"lcm", 12288, 12288, 6, Reading::Lace, 12288, "2xSCR, no attribute, lace"},
    {"lce", 13824, 13824, 7, Reading::LaceAttributes, 13824, "2xSCR, 2x32x24 attribute, lace"},
    {"cck", 2304, 2304, 9, Reading::ChunksAttributes, 2304, "64x48 Chunks, 32x192 attribute"},
    {"scr", 12289, 12289, 8, Reading::HiRes, 12288, "512x192 Timex Hires"},
    {"afl", 3072, 3072, 10, Reading::FliMask, 3072, "FLI, 32x96 Attribute mask"},
    {"rgb", 18432, 18432, 11, Reading::Rgb, 18432, "3xSCR RGB"},
    {"blk", 768, 768, 13, Reading::Blocks, 768, "64x48 Block GFX, no attribute"},
    {"blc", 1536, 1536, 14, Reading::BlocksAttributes, 1536, "64x48 Block GFX, 32x24 attribute"},
    {"ss4", 24593, 24617, 20, Reading::Sam4, 24617, "Sam Coupe mode 4"},
    {"ss4", 24576, 24592, 20, Reading::Sam4ShortTail, 24617, "Sam Coupe mode 4"},
    {"ss3", 24576, 24617, 21, Reading::Sam3, 24617, "Sam Coupe mode 3"},
    {"sl4", 49234, 49234, 22, Reading::Sam4Laced, 49234, "Sam mode 4 Laced"},
};

// The row for a file of this extension (any case) and size, or nullptr: not a known ZX image.
const RecognitionRow* findRecognitionRow(std::string_view extension, size_t size);

// The bytes of a recognised file. Bytes a short SAM file does not hold read as 0, so a
// missing palette entry is black rather than whatever the reader last saw.
struct ScreenFile {
    const RecognitionRow* row = nullptr;
    std::vector<uint8_t> bytes;  // exactly row->readSize long
    int kind() const { return row->kind; }
    const char* description() const { return row->description; }
};

// Recognises a file from its bytes; nullopt when the extension and size match no row.
std::optional<ScreenFile> recogniseScreenBytes(std::span<const uint8_t> bytes, std::string_view extension);
// Reads the file only when its size matches a row. A file that cannot be opened or read,
// or a folder, gives nullopt like an unknown one.
std::optional<ScreenFile> readScreenFile(const std::filesystem::path& path);

// The decoding options a freshly recognised file starts with: the attribute order its row
// stands for; everything else as the user left it.
DecodeOptions optionsOnLoading(const ScreenFile& file, DecodeOptions current);

// Decodes the file into a cleared screen with the options: pixels, planes, attributes and
// the SAM palette with its PC colours. Every option change decodes again from the bytes,
// so the toggles never drift from what the file holds.
void decodeScreenFile(const ScreenFile& file, const DecodeOptions& options, Screen& s);

// Recognise, read and decode in one go, starting from the current options (which take the
// file's attribute order). nullopt leaves the screen and the options as they were.
std::optional<ScreenFile> recogniseScreenFile(const std::filesystem::path& path, DecodeOptions& options, Screen& s);

// ---- Decoders --------------------------------------------------------------------------------

// 6144 bytes in ZX line order; bit 7 leftmost, a set bit is ink (1). Into `pixels` or a
// 256-wide plane.
void decodeBitmapZx(std::span<const uint8_t> bytes, Screen& s, PixelSource target);
// Linear order with every bit complemented, into `pixels`.
void decodeBitmapGlory(std::span<const uint8_t> bytes, Screen& s);
// Splits one attribute byte; FLASH (bit 7) is dropped.
void splitAttribute(int byte, int16_t& ink, int16_t& paper, int16_t& bright);
// The first `count` cells of a set, cell order.
void decodeAttributes(std::span<const uint8_t> bytes, Screen& s, AttributeSet set, int count);
// The 6144 cells of (ink, paper, bright) from attribute bytes in either order.
void decodeAttributesMulticolour(std::span<const uint8_t> attrBytes, Screen& s, AttributeOrder order);
// 1536 chunk bytes: brightness levels into planeR (64x48, 15 brightest), pixels drawn from them.
void decodeChunks(std::span<const uint8_t> bytes, Screen& s, const ChunkOptions& o);
// 768 block codes: the quarters into `pixels`, the codes into paper3 where the block file keeps them.
void decodeBlocks(std::span<const uint8_t> bytes, Screen& s);
// The 512-pixel lines from the two bitmaps in planeR and planeG.
void joinHiRes(Screen& s);
// 24617 bytes of a mode 4 image; fastink mean colours.
void decodeSam4(std::span<const uint8_t> bytes, Screen& s, bool paletteBFromFile);
void decodeSam3(std::span<const uint8_t> bytes, Screen& s);
void decodeSam4Laced(std::span<const uint8_t> bytes, Screen& s);
void fillBitmapBackground(Screen& s, BitmapBackground pattern);
// "Negative attr" / "Invert attr" on the cells the kind keeps.
void negateAttributes(Screen& s, int kind);
void swapInkPaper(Screen& s, int kind);

// ---- Per-kind viewer data ---------------------------------------------------------------------

enum class ViewRender : uint8_t { Cells8, Cells1, Cells2, TwoScreens, HiRes, RgbPlanes, Palette256, Palette512, Lace };

// The viewer's controls, grouped as they are enabled.
enum ViewerControl : unsigned {
    kGreyScale = 1u << 0,
    kSize = 1u << 1,
    kNegativeAttr = 1u << 2,
    kInvertAttr = 1u << 3,
    kChunkDecoding = 1u << 4,
    kAttributeDecoding = 1u << 5,  // the two radios and "Multitech Glory (TM)"
    kBitmapBackground = 1u << 6,
    kPainter = 1u << 7,
    kResaving = 1u << 8,           // "Conversion and Re-saving" except "Conv. to SCR"
    kConvToScr = 1u << 9,
    kCompression = 1u << 10,
    kChunkEncoding = 1u << 11,
    kAttributeEncoding = 1u << 12,
    kFourToggles = kGreyScale | kSize | kNegativeAttr | kInvertAttr,
};

struct ViewerKind {
    int kind;
    ViewRender render;
    unsigned controls;  // ViewerControl
};

inline constexpr ViewerKind kViewerKinds[] = {
    {0, ViewRender::Cells8, kFourToggles | kResaving | kConvToScr | kCompression | kChunkEncoding | kPainter},
    {1, ViewRender::Cells8, kFourToggles | kResaving | kConvToScr | kCompression | kChunkEncoding | kPainter},
    {2, ViewRender::Cells1, kFourToggles | kAttributeDecoding | kAttributeEncoding | kResaving | kPainter},
    {3, ViewRender::Cells1, kFourToggles | kAttributeDecoding | kAttributeEncoding | kResaving},
    {4, ViewRender::Cells8, kFourToggles | kBitmapBackground | kResaving | kConvToScr},
    {5, ViewRender::Cells8, kFourToggles | kChunkDecoding | kChunkEncoding | kResaving | kConvToScr},
    {6, ViewRender::TwoScreens, kSize | kResaving},
    {7, ViewRender::TwoScreens, kSize | kNegativeAttr | kInvertAttr | kResaving},
    {8, ViewRender::HiRes, kSize | kResaving},
    {9, ViewRender::Cells8, kFourToggles | kChunkDecoding | kChunkEncoding | kResaving | kConvToScr},
    {10, ViewRender::Cells2, kResaving},
    {11, ViewRender::RgbPlanes, kSize | kResaving},
    {12, ViewRender::Cells2, kFourToggles | kResaving | kPainter},
    {13, ViewRender::Cells8, kResaving | kConvToScr},
    {14, ViewRender::Cells8, kResaving | kConvToScr},
    {20, ViewRender::Palette256, kSize | kResaving | kPainter},
    {21, ViewRender::Palette512, kSize | kResaving},
    {22, ViewRender::Lace, kSize | kResaving | kPainter},
};

const ViewerKind* findViewerKind(int kind);

// Draws the decoded screen of the kind (and `preview`); `image` comes back 256 or 512 wide.
void renderViewedScreen(Screen& s, int kind, RgbImage& image, bool greyView);

}  // namespace vextor
