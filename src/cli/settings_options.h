#pragma once
// The option families `convert` and `animate` share: the conversion settings and the raw-file
// options. `view` reads its chunk and encoding options with the same words.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/names.h"
#include "cli/options.h"
#include "formats/screen_kinds.h"
#include "modes/adjust_rows.h"
#include "modes/settings_text.h"
#include "base/settings.h"

namespace vextor::cli {

// What the settings options fill: the settings, the level-table and range lists, the slider
// moves of --adjust in order, and whether --palette was given.
struct ConversionSettings {
    Settings settings;
    AdjustState rows;
    std::vector<RowMove> rowMoves;
    bool paletteChosen = false;
};

// The settings a conversion in `mode` uses: the rows the converter shows on choosing the mode,
// then the --adjust moves in order, then the other options; normalised as the panel's are.
NormalisedSettings settingsForMode(const ConversionSettings& conversion, int mode);

extern const std::span<const Option<ConversionSettings>> kSettingsOptions;
extern const std::span<const Option<SaveOptions>> kRawOptions;

// "Multitech encoding format", in the order of its list.
inline constexpr Named<Encoding> kEncodingNames[] = {{"mlt", Encoding::Progressive},
                                                     {"timex", Encoding::TimexPentagon},
                                                     {"glory", Encoding::Glory},
                                                     {"sm2", Encoding::Sm2}};

constexpr bool namesEveryEncoding() {
    if (std::size(kEncodingNames) != std::size(kEncodings)) return false;
    for (size_t i = 0; i < std::size(kEncodings); ++i)
        if (kEncodingNames[i].value != kEncodings[i].encoding) return false;
    return true;
}
static_assert(namesEveryEncoding());

// Value readers of the options both commands have of their own: --mode (a number of the mode
// table) and --seed.
bool readMode(OptionValues& in, int& mode);
bool readSeed(OptionValues& in, std::optional<uint32_t>& seed);
// --max-memory MB, the decoding budget in bytes.
bool readMaxMemory(OptionValues& in, int64_t& bytes);

// The "Chunk encoding" words, "hl,reversed-bits,...", joined by `separator`.
std::string chunkNames(std::string_view separator);
// Sets the boxes a comma-separated list of chunk words names; an unknown word is an error.
bool readChunkList(OptionValues& in, ChunkOptions& out);

}  // namespace vextor::cli
