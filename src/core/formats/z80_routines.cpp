#include "formats/z80_routines.h"

namespace vextor {

namespace {

constexpr int word(std::span<const uint8_t> b, int at) { return b[size_t(at)] | (b[size_t(at) + 1] << 8); }
constexpr uint8_t at(std::span<const uint8_t> b, int i) { return b[size_t(i)]; }

constexpr uint8_t kDi = 0xf3, kCall = 0xcd, kLdDe = 0x11, kLdHl = 0x21, kCp = 0xfe, kEi = 0xfb, kRet = 0xc9;

// A patch offset that slipped by one byte would still assemble and quietly write the flag into
// an opcode; every offset is therefore checked against the opcode in front of it and the
// placeholder under it, when the program is built.
constexpr bool wellFormed(const Z80Decompressor& d) {
    const auto b = d.bytes;
    const int n = int(b.size());
    if (at(b, 0) != kDi || at(b, 1) != kCall || word(b, 2) != kLocatorRet) return false;
    if (at(b, d.locateOperand - 1) != kLdDe || word(b, d.locateOperand) != n - 4) return false;
    if (at(b, d.destinationOperand - 1) != kLdHl || word(b, d.destinationOperand) != kDestinationPlaceholder)
        return false;
    for (int f : d.flagOperands)
        if (f >= 0 && (at(b, f - 1) != kCp || at(b, f) != kFlagPlaceholder)) return false;
    if (d.attributeOperand >= 0 &&
        (at(b, d.attributeOperand - 1) != kLdHl || word(b, d.attributeOperand) != kAttributePlaceholder))
        return false;
    return at(b, n - 2) == kEi && at(b, n - 1) == kRet;
}

static_assert(wellFormed(kDecompressors[0]) && kColumnsDecompressor.size() == 115);
static_assert(wellFormed(kDecompressors[1]) && kBlocksDecompressor.size() == 102);
static_assert(wellFormed(kDecompressors[2]) && kProgressiveDecompressor.size() == 113);
static_assert(wellFormed(kDecompressors[3]) && kStandardDecompressor.size() == 53);
static_assert(kDecompressors[3].flagOperands[1] < 0 && kDecompressors[3].attributeOperand < 0);

}  // namespace

}  // namespace vextor
