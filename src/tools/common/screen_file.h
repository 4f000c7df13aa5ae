#pragma once
// The 6912-byte screen file both companion tools read: 6144 bitmap bytes in the machine's
// interleaved line order, then 768 attribute bytes (32 x 24, row by row).
namespace vextor::tools {

constexpr int kScreenFileSize = 6912;
constexpr int kBitmapSize = 6144;
constexpr int kAttributeSize = 768;
constexpr int kBytesPerLine = 32;
constexpr int kScreenLines = 192;

// Screen row shown by the i-th group of 32 bitmap bytes of a file (i = 0..191): the group
// number's bits are third (7-6), character row (5-3) and pixel line within the cell (2-0).
constexpr int screenRowOfGroup(int group) {
    return (group & 0xC0) + ((group & 0x07) << 3) + ((group & 0x38) >> 3);
}

}  // namespace vextor::tools
