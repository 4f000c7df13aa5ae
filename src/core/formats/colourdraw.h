#pragma once
// The ColourDraw file of the "ColorDraw (RP)" option: the 8x1 attributes and the bitmap of a
// window 16 character columns wide, run-length packed with the screen compressor's packer
// behind a 4-byte header. Multicolour screens (kinds 2 and 3) are saved this way when
// "Enable ColourDraw" is on; as a tape CODE block it loads at 58500.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/screen_kinds.h"
#include "zx/screen.h"

namespace vextor {

constexpr int kColourDrawSourceBytes = 6144;  // 3072 attribute bytes, then 3072 bitmap bytes
constexpr int kColourDrawHalfBytes = 3072;    // 16 bytes x at most 192 lines
constexpr int kColourDrawHeaderBytes = 4;
constexpr int kColourDrawColumns = 16;

struct ColourDrawHeader {
    int firstLine = 0;  // top line of the window
    int x = 0;          // first character column
    int lines = 0;      // 1..192
    uint8_t flag = 0;   // flag byte of the packed stream
};

// The 6144-byte source of a window (clamped and ordered first): at 0, 16 attribute bytes per
// line of the window, cells x..x+15 of the 8x1 attribute set; at 3072, the 16 bitmap bytes of
// the same cells per line. The rest of each half, below the window's last line, is zero.
std::array<uint8_t, kColourDrawSourceBytes> buildColourDrawSource(const Screen& s, ColourDrawWindow w);

// Header plus the packed 6144-byte source.
std::vector<uint8_t> buildColourDraw(const Screen& s, ColourDrawWindow w);

// The header of a ColourDraw file; nullopt when it is shorter than a header or its window
// does not fit the screen.
std::optional<ColourDrawHeader> readColourDrawHeader(std::span<const uint8_t> file);

// The largest file: a header and a stream in which every byte was the flag (three bytes each).
constexpr size_t kColourDrawMaxFileBytes = kColourDrawHeaderBytes + 3 * kColourDrawSourceBytes;

// A ColourDraw file read back into a cleared screen: the window's bitmap and 8x1 attributes,
// everything outside black, as the converter shows the window. nullopt, with the screen
// cleared, when the header is bad or the stream ends before the window's bytes are out.
std::optional<ColourDrawHeader> readColourDraw(std::span<const uint8_t> file, Screen& s);

}  // namespace vextor
