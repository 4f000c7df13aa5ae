#pragma once
// Compressed screens: a standard 6912-byte screen run-length packed behind a Z80 routine that
// finds its data, unpacks it to a chosen address and returns. Saved as a bare code file, as a
// CODE block at 50000 in a TAP/TZX image, or inside the REM line of a one-line BASIC program.
// The packer and the flag choice are shared with the ColourDraw file.
//
// Everything but saveCompressedScreen / requestCompressedSave is a pure function returning bytes.
// The packed-stream format is described in docs/formats.md ("Packed screens").
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/save_flow.h"
#include "base/settings.h"
#include "base/reporter.h"
#include "zx/screen.h"

namespace vextor {

constexpr int kCompressedSourceBytes = 6912;  // bitmap, then 768 attribute bytes
constexpr int kCompressedAttributeBytes = 768;
constexpr int kCompressedCodeStart = 50000;   // load address of the CODE block of targets 1 and 2
constexpr int kLeastUsedLimit = 1000;         // a value this frequent is never the flag

// "Screen compression method": 0 tries the four orders and keeps the shortest.
enum class CompressionMethod : uint8_t { Automatic = 0, Columns = 1, Blocks = 2, Progressive = 3, Standard = 4 };

// "Attribute storage", in list order.
enum class AttributeStorage : uint8_t {
    Packed = 0,                  // "Compress and incl. Attributes"
    BlackedOutWithUnpacked = 1,  // black attributes on screen, the real ones unpacked behind the stream
    BlackedOut = 2,              // black attributes, nothing behind the stream
};

// The five save buttons, numbered as the targets.
enum class CompressedTarget : uint8_t { Cde = 0, TapCode = 1, TzxCode = 2, TapRem = 3, TzxRem = 4 };

inline constexpr const char* kCompressionMethodLabels[] = {
    "0 - Automatic", "1 - Columns", "2 - Blocks", "3 - Progressive", "4 - Standard"};
inline constexpr const char* kAttributeStorageLabels[] = {
    "Compress and incl. Attributes", "Blacked out, incl. unpacked Attributes", "Blacked out Attributes"};

struct CompressedTargetInfo {
    CompressedTarget target;
    const char* button;
    const char* toolTip;
    const char* extension;  // appended to the "PC-Container file name" with a dot
};

inline constexpr CompressedTargetInfo kCompressedTargets[] = {
    {CompressedTarget::Cde, "Save as raw CDE", "Save compressed SCR as raw code", "cde"},
    {CompressedTarget::TapCode, "Save as TAP", "Save compressed SCR as TAP", "tap"},
    {CompressedTarget::TzxCode, "Save as TZX", "Save compressed SCR as TZX", "tzx"},
    {CompressedTarget::TapRem, "Save in REM as TAP", "Save compressed SCR in REM (Basic) as TAP", "tap"},
    {CompressedTarget::TzxRem, "Save in REM as TZX", "Save compressed SCR in REM (Basic) as TZX", "tzx"},
};

// A CODE block at 50000 that its own unpacking would overwrite cannot work; such a save is refused.
inline constexpr std::string_view kCodeOverlapText =
    "Decompression area overlaps the code at 50000, not saved.";

// Where the k-th bitmap byte of method 1..4's source sits in the bitmap taken line by line
// (32 bytes a line); the unpacking below runs it backwards.
int linearIndexOfSource(int method, int k);

// The 6912-byte source of method 1..4: the bitmap of `pixels` in the method's order, then the
// 768 attribute bytes of (ink, paper, bright) in cell order, or 768 zeros when blacked out.
std::array<uint8_t, kCompressedSourceBytes> buildSourceImage(const Screen& s, int method, AttributeStorage storage);

// The least frequent byte value of `source` (ties: the lowest value). Values occurring
// kLeastUsedLimit times or more are never chosen; if all do, the flag is 0.
uint8_t leastUsedByte(std::span<const uint8_t> source);

// Run-length packs `source`: runs of 4..256 equal bytes become flag, value, count (0 for 256);
// a lone flag byte becomes flag, flag, 1; every other byte stands for itself.
std::vector<uint8_t> packRuns(std::span<const uint8_t> source, uint8_t flag);

// The inverse of packRuns, read the way the decompressors read it: tokens until `count` bytes
// are out (a run reaching past `count` is cut there). nullopt when the stream ends too early.
// `used`, when given, receives the number of stream bytes read.
std::optional<std::vector<uint8_t>> unpackRuns(std::span<const uint8_t> packed, uint8_t flag, size_t count,
                                               size_t* used = nullptr);

// A compressed screen's body read back by the rules its routine runs: which method it is,
// where it unpacks to, and the 6912 bytes it leaves there (bitmap in the screen's order, then
// the attributes). With "Blacked out, incl. unpacked Attributes" the attributes kept behind
// the stream take the place of the black ones, so the screen shows as it was saved. nullopt
// when the body does not start with one of the four routines or its stream is cut short.
struct UnpackedScreen {
    int method = 4;
    int destination = 16384;
    AttributeStorage storage = AttributeStorage::Packed;
    std::array<uint8_t, kCompressedSourceBytes> screen{};
};
std::optional<UnpackedScreen> unpackCompressedScreen(std::span<const uint8_t> body);

// The packing order a save uses and what the automatic choice saw.
struct MethodChoice {
    int method = 4;                   // 1..4
    uint8_t flag = 0;
    std::vector<uint8_t> packed;      // the stream of the chosen order
    std::array<int, 4> candidates{};  // packed length + routine length per method; zeros after an explicit choice
};

// method 0 packs all four orders and keeps the one whose candidate is smallest (the lowest
// method number among equals); 1..4 packs that order only. Out-of-range values read as 0.
MethodChoice chooseMethod(const Screen& s, int method, AttributeStorage storage);

// The routine of method 1..4 patched for a destination (clamped to 0..kMaxDecompressAddress)
// and a flag byte.
std::vector<uint8_t> assembleDecompressor(int method, int destination, uint8_t flag);

// The saved body: patched routine, packed stream and, for BlackedOutWithUnpacked, the 768
// attribute bytes in cell order.
struct CompressedScreen {
    MethodChoice choice;
    int destination = 16384;
    std::vector<uint8_t> body;
};

CompressedScreen compressScreen(const Screen& s, int method, AttributeStorage storage, int destination);

// "Compressed using method M to N bytes and saved."
std::string compressedDoneText(const CompressedScreen& c);
// "Used flag: F\nLength of method 1: .." .. "\nLength of method 4: ..", the "Log" text.
std::string compressionLog(const CompressedScreen& c);

// The file of a target: the body alone (.cde), a CODE block at 50000 or a REM program at
// `remLine` (clamped to 0..9999). nullopt for a CODE block that overlapsCodeBlock refuses.
std::optional<std::vector<uint8_t>> buildCompressedFile(const CompressedScreen& c, CompressedTarget target,
                                                        std::string_view tapeName, int remLine);

// True when unpacking to the destination would overwrite the CODE block of targets 1 and 2.
bool overlapsCodeBlock(const CompressedScreen& c);

// The "PC-Container file name" plus the target's extension.
std::string compressedFileName(std::string_view baseName, CompressedTarget target);

// The compressed-screen save. `fileName` is a plain name (extension included) in `dir`;
// method 0..4, attributeStorage 0..2 and target 0..4 as list and button indices, clamped;
// address as typed, clamped to 0..kMaxDecompressAddress. Builds the body, then checks the
// name, asks before replacing and writes atomically. Failures go to Reporter::error and come
// back in `message`; on success `message` holds the "Done" text for the caller to show.
// `log` is the "Log" text whatever the outcome.
SaveResult saveCompressedScreen(const Screen& s, const std::filesystem::path& dir, const std::string& fileName,
                                const std::string& tapeName, int method, int attributeStorage, int address,
                                int target, int remLine, const Reporter& reporter);

// One of the five buttons with the "Options" tab's values: file name, in-tape name, method,
// attribute storage, "Decompr. Adr:" and "REM Line:".
SaveResult requestCompressedSave(const Screen& s, const std::filesystem::path& dir, const SaveOptions& options,
                                 CompressedTarget target, const Reporter& reporter);

}  // namespace vextor
