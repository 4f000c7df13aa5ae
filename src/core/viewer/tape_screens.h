#pragma once
// The screens a tape image holds. Its CODE files are matched against the tape files each
// screen kind is written as (the kinds' own rows: load address, length and name suffix of
// each file), against the compressed-screen code (unpacked by the rules its routine runs)
// and against ColourDraw files; each screen found becomes the raw file of its kind and is
// recognised like one, so it is drawn exactly as the screen file would be.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/tape_reader.h"
#include "viewer/screen_file.h"

namespace vextor {

// Some kinds go on tape as the same blocks (the Timex multicolour and hi-res screens, SAM
// mode 4 and mode 3): a screen then has one reading per kind, the likeliest first.
struct TapeScreen {
    size_t firstEntry = 0;  // the tape entries it is read from
    size_t entryCount = 0;
    std::vector<ScreenFile> readings;
    const ScreenFile& file() const { return readings.front(); }
    // The reading as `kind`, or nullptr; kind < 0 is the first.
    const ScreenFile* readingAs(int kind) const;
};

struct TapeScreens {
    TapeContents tape;
    std::vector<TapeScreen> screens;
    // The screen an entry belongs to (index into `screens`), or nullopt.
    std::optional<size_t> screenOfEntry(size_t entry) const;
};

TapeScreens findTapeScreens(std::span<const uint8_t> bytes);

struct TapeScreensRead {
    std::optional<TapeScreens> tape;
    std::string error;  // as readScreenFileWithReason words it
};
TapeScreensRead readTapeScreens(const std::filesystem::path& path);

// The `number`th screen (1-based; 0 the first), read as `kind` (< 0: its first reading), or
// the reason there is none: the problems of the tape's bad blocks when there are any, since
// they are why a screen is missing.
ScreenFileRead tapeScreen(const TapeScreens& tape, int number, const std::filesystem::path& path, int kind = -1);

// One line per data block: number, type, name, address, length and the screen it is part of.
std::vector<std::string> describeTapeBlocks(const TapeScreens& tape);

}  // namespace vextor
