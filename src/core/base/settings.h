#pragma once
// Everything a conversion reads: the snapshot taken before every conversion and the
// controls the modes read directly. Defaults are the converter's start state.
#include <array>
#include <string>

#include "base/numbers.h"

namespace vextor {

// Conversion area in character cells (columns 0..31, rows 0..23), inclusive.
struct Area {
    int x1 = 0, x2 = 31, y1 = 0, y2 = 23;
    bool operator==(const Area&) const = default;
};

// Pixel rectangle inside the fitted picture whose colours an optimised SAM palette counts.
struct PixelArea {
    int x1 = 0, x2 = 255, y1 = 0, y2 = 191;
    bool operator==(const PixelArea&) const = default;
};

enum class PaletteChoice { Optimised, Spectrum, Custom };

// The inclusive range of a slider of the panel; normaliseSettings clamps its field to the same.
struct IntRange {
    int lo, hi;
    constexpr int clamp(int v) const { return clampInt(v, lo, hi); }
};
inline constexpr IntRange kAdjustRange{0, 255};
inline constexpr IntRange kAreaColumnRange{0, 31};  // "X Pos 1", "X Pos 2"
inline constexpr IntRange kAreaRowRange{0, 23};     // "Y Pos 1", "Y Pos 2"
inline constexpr IntRange kRainbowXRange{0, 16};    // the 16 columns of the window stay on the screen
inline constexpr IntRange kPaletteBaseRange{25, 36};
inline constexpr IntRange kMaxColoursRange{3, 16};  // "Max Colours:"; maxColourIndex is one less
inline constexpr IntRange kErrorPercentRange{0, 100};
inline constexpr IntRange kJpegQualityRange{0, 10};

constexpr std::array<int, 10> kAdjustStart{127, 127, 127, 100, 127, 100, 100, 100, 80, 100};

struct Settings {
    // adjust[0] is `adjust1` ... adjust[9] is `adjust10`.
    std::array<int, 10> adjust = kAdjustStart;

    // Snapshot fields.
    Area area;
    int brightMethod = 0;      // "Always", "Bright test", "Intelligent", "No bright"
    bool greyView = true;      // "as Grey scale"
    int rainbowYTop = 0;
    int rainbowYBottom = 191;
    int rainbowX = 0;          // 0..16
    bool rainbowOn = false;    // "Enable ColourDraw"
    int paletteBase = 36;      // 25..36
    int maxColourIndex = 15;   // "Max Colours:" minus 1, 2..15
    int errorPercent = 100;    // "error diffusion %"
    PixelArea paletteArea;

    // Controls read directly by the modes.
    std::array<int, 3> levelTable{0, 0, 0};  // "65 Levels (8x8)" .. "5 Levels (2x2)" per red, green, blue row
    std::array<int, 3> range{0, 0, 0};       // "Full range" .. "1/5 range"
    int diffusionMethod = 2;                  // "Floyd-Steinberg"
    bool boost = false;                       // "Boost Brightness"
    int pixelComputing = 0;                   // "Contr. Max", "Sorting"
    int clustering = 0;                       // "Big dot", "Small dot", "Tilted"
    bool useBright = true;                    // "Use BRIGHT"
    PaletteChoice palette = PaletteChoice::Optimised;
    bool emphasizePaletteArea = false;
    int colourMetric = 0;                     // best-quality modes: CIEDE2000, CIE76, weighted RGB

    // Grey conversion inputs ("RGB Components" and "RGB Weighted").
    bool red = true, green = true, blue = true;
    bool rgbWeighted = true;

    int adjustValue(int row) const { return adjust[size_t(row - 1)]; }  // row 1..10
    int greyMask() const { return int(blue) + 2 * int(red) + 4 * int(green); }
};

// What the "Options" tab hands to the savers: the save request, the raw and tape writers and
// the compressed-screen buttons. Indices are the positions in the tab's lists.
enum class SaveFormat { Raw, Tap, Tzx, Bmp, Png, Jpg };  // "Save format"
inline constexpr const char* kSaveFormatLabels[] = {"Standard raw (SCR,MLT,...)", "Tape .TAP", "Tape .TZX",
                                                    "PC image BMP", "PC image PNG", "PC image JPG"};
// "Save B/W SCR", in the order of BwSize.
inline constexpr const char* kBwSizeLabels[] = {"6912 Bytes", "6144 Bytes"};

struct ChunkOptions {  // "Chunk encoding"
    bool highLow = false;       // "H/L Byte encoding"
    bool reversedBits = false;  // "Reversed bits"
    bool reverseX = false;      // "Reverse -X- order"
    bool reverseY = false;      // "Reverse -Y- order"
    bool inverted = false;      // "Inverted levels"
    bool operator==(const ChunkOptions&) const = default;
};

constexpr int kMaxDecompressAddress = 58624;  // highest start that still fits the decompressed screen

struct SaveOptions {
    SaveFormat format = SaveFormat::Raw;
    int bwSize = 0;                 // "Save B/W SCR": 0 "6912 Bytes", 1 "6144 Bytes"
    int encoding = 0;               // "Multitech encoding format": MLT progressive, Timex/Pentagon, Glory, SM2
    std::string tapeName;           // "Spectrum/SAM In-TAP file name", at most 9 characters
    ChunkOptions chunk;
    std::string fileName;           // "PC-Container file name", without extension
    int jpegQuality = 10;           // "JPG save quality" 0..10
    int compressionMethod = 0;      // "0 - Automatic" .. "4 - Standard"
    int attributeStorage = 0;       // "Compress and incl. Attributes" ..
    int decompressAddress = 16384;  // "Decompr. Adr:", 0..kMaxDecompressAddress
    int remLine = 1000;             // "REM Line:"
};

}  // namespace vextor
