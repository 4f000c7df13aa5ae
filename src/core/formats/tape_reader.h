#pragma once
// TAP and TZX images read back from their bytes: every block with its flag and checksum
// checked, headers paired with the data block after them. TZX standard (0x10) and turbo (0x11)
// data blocks are read; every other TZX block is skipped with a note. A bad block gets a
// message naming it and is left out of the screens; only a fault that leaves the rest of the
// image unreadable (a length running past the end, a cut-off block) ends the reading.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/tape.h"

namespace vextor {

// The 17 bytes of a header block after its flag.
struct TapeHeader {
    int type = 0;      // 0 program, 3 CODE (1, 2 arrays)
    std::string name;  // the ten name bytes, trailing spaces cut
    int length = 0;    // of the data block's payload
    int param1 = 0;    // CODE: load address; program: autostart line
    int param2 = 0;
};

// One data block and the header that announced it, if any.
struct TapeEntry {
    int block = 0;        // 1-based number of the data block among the image's blocks
    int headerBlock = 0;  // 0 when no header came right before it
    std::optional<TapeHeader> header;
    uint8_t flag = 0;
    std::vector<uint8_t> data;  // the payload, without flag and checksum
    std::string problem;        // non-empty: the block is not to be used, and why
    bool usable() const { return problem.empty(); }
};

struct TapeContents {
    TapeFormat format = TapeFormat::Tap;
    std::vector<TapeEntry> entries;
    std::vector<std::string> notes;     // blocks skipped on purpose
    std::vector<std::string> problems;  // every message about a bad block, in tape order
};

inline constexpr uint8_t kTapeHeaderFlag = 0x00;
inline constexpr uint8_t kTapeDataFlag = 0xFF;
inline constexpr int kTapeHeaderPayload = 17;

// TZX when the bytes start with the TZX signature, TAP otherwise.
TapeContents readTape(std::span<const uint8_t> bytes);

// "CODE", "Program", "Number array", "Character array", or "data" for a block without header.
std::string tapeEntryTypeName(const TapeEntry& e);

}  // namespace vextor
