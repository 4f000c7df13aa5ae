#pragma once
// The screen kinds: the layout numbers under which a screen is saved, viewed and edited,
// with their file extensions, viewer descriptions and the save settings each one reads.
// One table, read by the save flow, the viewer, the GUI panel and the CLI.
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "base/settings.h"  // ChunkOptions, the "Chunk encoding" boxes

namespace vextor {

// "Multitech encoding format", in the order of the list.
enum class Encoding : uint8_t { Progressive = 0, TimexPentagon = 1, Glory = 2, Sm2 = 3 };

struct EncodingInfo {
    Encoding encoding;
    const char* label;
    const char* kind2Extension;
};

inline constexpr EncodingInfo kEncodings[] = {
    {Encoding::Progressive, "MLT - Progressive", "mlt"},
    {Encoding::TimexPentagon, "SCR - Timex/Pentagon", "scr"},
    {Encoding::Glory, "MLT - Glory v.2.0", "mlt"},
    {Encoding::Sm2, "SM2 - Sam Coupe mode 2", "ss2"},
};

// "B/W scr size", in the order of the list.
enum class BwSize : uint8_t { Full6912 = 0, Bitmap6144 = 1 };

// The Rainbow Processor window of a ColourDraw file: 16 cell columns from `x`, lines yTop..yBottom.
struct ColourDrawWindow {
    int x = 0;
    int yTop = 0;
    int yBottom = 191;
};

// Everything a raw layout reads besides the screen itself.
struct RawOptions {
    BwSize bwSize = BwSize::Full6912;
    Encoding encoding = Encoding::Progressive;
    ChunkOptions chunks;
    bool colourDraw = false;  // "Enable ColourDraw": kinds 2 and 3 become the ColourDraw file
    ColourDrawWindow colourDrawWindow;
};

// The settings a kind's layout depends on (bit set).
enum KindReads : unsigned {
    kReadsNothing = 0,
    kReadsBwSize = 1,
    kReadsEncoding = 2,
    kReadsChunkOptions = 4,
    kReadsColourDraw = 8,
};

struct ScreenKindInfo {
    int kind;
    const char* extension;    // empty for kind 2, whose extension follows the encoding
    const char* description;  // what the viewer shows for a file of this kind
    unsigned reads;           // KindReads
    int previewWidth;         // width of the rendered result: 512 for the 512-pixel screens
};

inline constexpr ScreenKindInfo kScreenKinds[] = {
    {0, "scr", "SCR, no attribute", kReadsBwSize, 256},
    {1, "scr", "SCR, 32x24 attribute", kReadsNothing, 256},
    {2, "", "Multicol, 32x192 attribute", kReadsEncoding | kReadsColourDraw, 256},
    {3, "mtl", "Multicol, 32x192 attribute mask", kReadsEncoding | kReadsColourDraw, 256},
    {4, "atr", "32x24 Attribute mask", kReadsNothing, 256},
    {5, "chk", "64x48 Chunks, no attribute", kReadsChunkOptions, 256},
    {6, "lcm", "2xSCR, no attribute, lace", kReadsNothing, 256},
    {7, "lce", "2xSCR, 2x32x24 attribute, lace", kReadsNothing, 256},
    {8, "scr", "512x192 Timex Hires", kReadsNothing, 512},
    {9, "cck", "64x48 Chunks, 32x192 attribute", kReadsChunkOptions, 256},
    {10, "afl", "FLI, 32x96 Attribute mask", kReadsNothing, 256},
    {11, "rgb", "3xSCR RGB", kReadsNothing, 256},
    {12, "ifl", "IFLI, 32x24 attribute", kReadsNothing, 256},
    {13, "blk", "64x48 Block GFX, no attribute", kReadsNothing, 256},
    {14, "blc", "64x48 Block GFX, 32x24 attribute", kReadsNothing, 256},
    {19, "ss4", "Sam Coupe mode 4", kReadsNothing, 256},
    {20, "ss4", "Sam Coupe mode 4", kReadsNothing, 256},
    {21, "ss3", "Sam Coupe mode 3", kReadsNothing, 512},
    {22, "sl4", "Sam mode 4 Laced", kReadsNothing, 256},
};

// ColourDraw files keep their own extension whatever the encoding.
inline constexpr std::string_view kColourDrawExtension = "cdi";

constexpr const ScreenKindInfo* findScreenKind(int kind) {
    for (const ScreenKindInfo& k : kScreenKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// A value outside the list (a cast from a bad index) reads as the first entry, never past the table.
constexpr const EncodingInfo& encodingInfo(Encoding e) {
    const auto i = static_cast<unsigned>(e);
    return kEncodings[i < std::size(kEncodings) ? i : 0];
}

// Kinds 2 and 3 turn into the ColourDraw file when it is switched on.
constexpr bool savesAsColourDraw(int kind, const RawOptions& o) {
    return o.colourDraw && (kind == 2 || kind == 3);
}

// The extension (no dot) a raw file of the kind takes; empty for a kind that does not exist.
constexpr std::string_view kindExtension(int kind, const RawOptions& o) {
    const ScreenKindInfo* k = findScreenKind(kind);
    if (!k) return {};
    if (savesAsColourDraw(kind, o)) return kColourDrawExtension;
    if (kind == 2) return encodingInfo(o.encoding).kind2Extension;
    return k->extension;
}

}  // namespace vextor
