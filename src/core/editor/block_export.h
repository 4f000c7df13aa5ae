#pragma once
// "Store window as file": the part of the edited screen inside the editor's window as data for
// a program on the target machine (sprite, tile, font): raw code, a CODE file on tape, or
// assembler source. It reads the screen and changes nothing.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/reporter.h"
#include "editor/window_ops.h"
#include "formats/save_flow.h"

namespace vextor {

// The save requester: its title and the name it proposes.
inline constexpr std::string_view kBlockRequesterTitle = "Save Block graphic file";
inline constexpr std::string_view kBlockProposedName = "GFX_block";

// "Block file save options".
enum class BlockFormat : uint8_t { Cde, Tap, Tzx, Asm, C };
struct BlockFormatEntry {
    BlockFormat format;
    const char* label;
    const char* filter;     // the save requester's one filter
    const char* extension;  // appended to the requester's answer
};
inline constexpr BlockFormatEntry kBlockFormats[] = {
    {BlockFormat::Cde, "Export as CDE", "RAW files|*.cde", ".CDE"},
    {BlockFormat::Tap, "Export as TAP", "TAP files|*.tap", ".TAP"},
    {BlockFormat::Tzx, "Export as TZX", "TZX files|*.tzx", ".TZX"},
    {BlockFormat::Asm, "Export as ASM", "ASM files|*.asm", ".ASM"},
    {BlockFormat::C, "Export as C", "C headers|*.h", ".h"},
};

// "ASM Export": how each dialect names itself and writes its values.
enum class AsmDialect : uint8_t { Generic, Tasm, Ez80, TniAsm };
struct AsmDialectEntry {
    AsmDialect dialect;
    const char* label;
    const char* targetName;  // the "; Target Cross-assembler: " line
    const char* prefix;      // starts every data line
    int valuesPerLine;
    int digits;              // at least this many, with leading zeros
    bool emptyLineAfterFullLine;  // a last line that is full is followed by an empty one
};
inline constexpr AsmDialectEntry kAsmDialects[] = {
    {AsmDialect::Generic, "Generic ASM", "Generic", "\tDEFB\t", 8, 3, true},
    {AsmDialect::Tasm, "TASM", "TASM", "\t.BYTE ", 8, 3, true},
    {AsmDialect::Ez80, "The E-Z80 Way", "The e Z80 way", "\t      DEFB ", 1, 1, false},
    {AsmDialect::TniAsm, "Tni-ASM", "TniASM", "\tDB\t", 8, 3, true},
};

// "X/Y size": the values put in front of the data.
enum class SizeHeader : uint8_t { None, Pixels, SamPut, CharsPixels, CharsChars };
struct SizeHeaderEntry {
    SizeHeader header;
    const char* label;
    bool samOnly;  // disabled for ZX screens
};
inline constexpr SizeHeaderEntry kSizeHeaders[] = {
    {SizeHeader::None, "Not include X/Y size", false},
    {SizeHeader::Pixels, "Include X/Y size in pix", false},
    {SizeHeader::SamPut, "Include SAM (SAM PUT format)", true},
    {SizeHeader::CharsPixels, "Include X char, Y pix sizes", false},
    {SizeHeader::CharsChars, "Include X char, Y char sizes", false},
};

// "Organisation" of ZX data: all bitmap lines then all attribute rows, or each attribute row
// after its lines.
enum class Organisation : uint8_t { AttrAfterData, AttrAfterLine };
struct OrganisationEntry {
    Organisation organisation;
    const char* label;
};
inline constexpr OrganisationEntry kOrganisations[] = {
    {Organisation::AttrAfterData, "Progressive, attr after data"},
    {Organisation::AttrAfterLine, "Progressive, attr after line"},
};

// The export panel's choices. SAM data have no attributes, so the last two do not apply to them.
struct BlockExportSettings {
    BlockFormat format = BlockFormat::Cde;
    AsmDialect dialect = AsmDialect::Generic;
    SizeHeader sizeHeader = SizeHeader::CharsChars;
    Organisation organisation = Organisation::AttrAfterData;
    bool attributes = true;  // "Include attribute"
    // A sprite sheet: the window cut into tiles of this size (the width a multiple of 8), row
    // by row, each written as a one-tile export would write it; 0 exports the window whole.
    int tileWidth = 0, tileHeight = 0;
    bool mask = false;  // each tile's mask (set where its pixel is set) after the size header
};

// Why a grid cannot cut the window, or nullopt when it can (or there is none).
std::optional<std::string> gridProblem(const EditorWindow& w, const BlockExportSettings& settings);
// The tiles, row by row: whole tiles only, what is left at the right and bottom is not
// exported. The window itself without a grid.
std::vector<EditorWindow> blockTiles(const EditorWindow& w, const BlockExportSettings& settings);

// The panel as it opens for a kind: SAM screens start with the SAM PUT header.
BlockExportSettings blockExportDefaults(const ScreenKind& kind);

// The rows of the tables above.
const BlockFormatEntry& blockFormatEntry(BlockFormat f);
const AsmDialectEntry& asmDialectEntry(AsmDialect d);
const SizeHeaderEntry& sizeHeaderEntry(SizeHeader h);
const OrganisationEntry& organisationEntry(Organisation o);

// Whether the editor exports this kind's graphic data (ZX kinds with window cells, SAM kinds).
bool exportsBlocks(const ScreenKind& kind);

// The staged values of one tile in order: size header, the mask when asked, then graphic
// data. Header values are kept whole (a width of 256 stays 256); binary files write their low
// 8 bits.
std::vector<int> stageBlock(const Screen& s, const ScreenKind& kind, const EditorWindow& w,
                            const BlockExportSettings& settings);
// One staged run per tile of the window.
std::vector<std::vector<int>> stageTiles(const Screen& s, const ScreenKind& kind, const EditorWindow& w,
                                         const BlockExportSettings& settings);

// A C identifier made of a file's base name: other characters become '_', a leading digit or
// a C keyword gets a '_' in front; an empty name is "gfx".
std::string cIdentifier(std::string_view baseName);

// Local date and time as the source header prints them.
struct DateTime {
    int year, month, day, hour, minute, second;
};
DateTime localDateTime();

// The assembler source: header lines, an empty line, the values in the dialect's lines; CR LF
// line ends.
std::string blockAsmText(const std::vector<int>& values, AsmDialect dialect, const EditorWindow& w,
                         const DateTime& when);
// With a grid, the header names the number of tiles and each tile's lines follow its label
// NAME_0:, NAME_1: …; `tile` is the size the header prints.
std::string blockAsmText(const std::vector<std::vector<int>>& tiles, AsmDialect dialect, const EditorWindow& tile,
                         const DateTime& when, std::string_view name, bool grid);

// The C header of the tiles: `unsigned char NAME[]` (NAME_0, NAME_1 … for a grid) holding the
// bytes a raw export writes, and NAME_WIDTH, NAME_HEIGHT (and NAME_TILES) as #defines.
std::string blockCText(const std::vector<std::vector<int>>& tiles, const EditorWindow& tile, std::string_view name,
                       bool grid);

// The whole file of the chosen format from one staged run per tile of size `tile`: raw and
// tape files one tile after the other, assembler source and C one labelled array per tile
// (NAME_0, NAME_1 …) when there is a grid. nullopt when a tape block cannot hold a tile.
std::optional<std::vector<uint8_t>> blockFileBytes(const std::vector<std::vector<int>>& tiles,
                                                   const BlockExportSettings& settings, const EditorWindow& tile,
                                                   const DateTime& when, std::string_view name);
// The same for a window exported whole, named "gfx".
std::optional<std::vector<uint8_t>> blockFileBytes(const std::vector<int>& values, const BlockExportSettings& settings,
                                                   const EditorWindow& w, const DateTime& when);

// The requester's answer with the format's extension; nullopt for an empty answer (the
// requester was cancelled), which ends the export without a word.
std::optional<std::string> blockFileName(std::string_view answer, BlockFormat format);

inline constexpr std::string_view kBlockSavedText = "File saved";  // in a box titled "Done"

// Writes the block to dir/fileName: name check, overwrite question, one atomic write. On
// success the result's message is kBlockSavedText for the caller's "Done" box; failures go to
// Reporter::error with the save flow's texts.
SaveResult exportBlock(const Screen& s, const ScreenKind& kind, const EditorWindow& w,
                       const BlockExportSettings& settings, const std::filesystem::path& dir,
                       const std::string& fileName, const Reporter& reporter, const DateTime& when);

}  // namespace vextor
