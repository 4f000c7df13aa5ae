/*
 * Prepares one picture for repeated mode trials. The option rows fill a PictureOptions;
 * preparePicture then decodes the input, loads the palette file if one was named, and stores the
 * image, fit, settings and a prepare hook in the PreparedPicture. Errors come back as text for the
 * caller to report, with nothing printed here.
 */
#include "cli/picture_setup.h"

#include <algorithm>
#include <vector>

#include "cli/fit_options.h"
#include "cli/output.h"
#include "base/input_file.h"
#include "picture/decode.h"
#include "sam/palette_file.h"

namespace vextor::cli {

namespace {

constexpr Option<PictureOptions> kRows[] = {
    {"--fit", fittingValues, fittingHelp,
     [](PictureOptions& o, OptionValues& in) { return readFitting(in, o.fit); }},
    {"--offset", "X,Y", [] { return offsetHelp("picture offset (pairs of pixels for the wide modes)"); },
     [](PictureOptions& o, OptionValues& in) { return readOffset(in, o.fit); }},
    {"--snap", "X,Y", "picture-move snap as bit counts 0..4",
     [](PictureOptions& o, OptionValues& in) { return readSnap(in, o.fit); }},
    {"--seed", "N", "seed of the random dither (default: random)",
     [](PictureOptions& o, OptionValues& in) { return readSeed(in, o.seed); }},
    {"--palette-file", "F.spl", "load SAM palette A from a palette file (implies --palette custom\nunless --palette is given)",
     [](PictureOptions& o, OptionValues& in) { return in.text(o.paletteFile); }},
};

}  // namespace

// The span views kRows, which has static storage; the extern declaration in the header gives this
// const object external linkage.
const std::span<const Option<PictureOptions>> kPictureSetupOptions = kRows;

std::optional<std::string> loadPaletteOption(const std::string& file, int base, Screen& palette) {
    // A palette file is a few hundred bytes; anything past a megabyte is not one.
    const InputRead spl = readInputFile(file, int64_t(1) << 20);
    if (!spl.bytes) return file + ": cannot read this palette file: " + spl.error;
    if (!loadPaletteFile(palette, *spl.bytes, base)) return file + ": cannot read this palette file";
    return std::nullopt;
}

std::optional<std::string> preparePicture(const std::string& input, const PictureOptions& options,
                                          ConversionSettings& conversion, PreparedPicture& out) {
    PictureLoad load = loadPictureFile(input, extensionOf(input));
    if (!load.picture) return input + ": Error occured at reading this file\n" + load.error;
    Settings& settings = conversion.settings;
    const bool customPalette = !options.paletteFile.empty();
    if (customPalette) {
        if (auto error = loadPaletteOption(options.paletteFile, settings.paletteBase, out.palette)) return error;
        // Set before conversion is handed to settingsForMode below. With --palette given as well,
        // that choice stays and the file's colours are still loaded.
        if (!conversion.paletteChosen) settings.palette = PaletteChoice::Custom;
    }
    out.source = std::make_unique<RgbImage>(std::move(*load.picture));
    out.setup.source = out.source.get();
    out.setup.fit = options.fit;
    out.setup.settings = settingsForMode(conversion, 0);
    // The hook keeps a pointer into out, so out must stay where it is while the setup is in use.
    // The seed is tested for presence, so --seed 0 counts; without one the workspace's generator
    // is left as it was.
    out.setup.prepare = [seed = options.seed, customPalette, palette = &out.palette](Workspace& ws) {
        if (seed) ws.random.seed(*seed);
        if (customPalette) {
            ws.screen.samPalette = palette->samPalette;
            ws.screen.paletteRgb = palette->paletteRgb;
        }
    };
    return std::nullopt;
}

}  // namespace vextor::cli
