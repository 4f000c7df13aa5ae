#pragma once
// The picture options of the commands that try a picture in several modes or at several
// offsets (gallery), and reading the picture into the setup those trials share.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "cli/options.h"
#include "cli/settings_options.h"
#include "picture/fitting.h"
#include "quality/mode_trial.h"
#include "zx/screen.h"

namespace vextor::cli {

struct PictureOptions {
    FitState fit;
    std::optional<uint32_t> seed;
    std::string paletteFile;
};

extern const std::span<const Option<PictureOptions>> kPictureSetupOptions;

// The decoded picture and the setup that refers to it; not to be copied once made.
struct PreparedPicture {
    std::unique_ptr<RgbImage> source;
    Screen palette;  // the custom SAM palette of --palette-file
    PictureSetup setup;
};

// Loads the SAM palette of --palette-file into `palette`; the error text, with the file and
// the reason, when that fails.
std::optional<std::string> loadPaletteOption(const std::string& file, int base, Screen& palette);

// Decodes `input`, loads the palette file and fills `out`; the error text when that fails.
// Applies --palette custom for a palette file unless --palette was given.
std::optional<std::string> preparePicture(const std::string& input, const PictureOptions& options,
                                          ConversionSettings& conversion, PreparedPicture& out);

}  // namespace vextor::cli
