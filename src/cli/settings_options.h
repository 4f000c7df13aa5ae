#pragma once
// The conversion-setting and raw-file options shared by `convert` and `animate`.
#include <optional>
#include <string>

#include "cli/args.h"
#include "modes/adjust_rows.h"
#include "base/settings.h"

namespace vextor::cli {

// What the options fill: the settings, the slider rows --adjust goes through (as in the
// window) and whether --palette was given.
struct SettingsOptions {
    Settings& settings;
    AdjustState& rows;
    bool& paletteChosen;
};

// Applies `opt` when it is a settings option (--adjust, --area, --diffusion, --palette …):
// true when applied, false with `error` set when its value is wrong, nullopt when `opt` is
// not one of them.
std::optional<bool> applySettingsOption(const SettingsOptions& target, const std::string& opt, Args& args,
                                        std::string& error);

// The same for the raw-file options: --bw-size, --encoding, --chunk-options, --jpeg-quality.
std::optional<bool> applyRawOption(SaveOptions& save, const std::string& opt, Args& args, std::string& error);

// Help lines of the options above.
extern const char* const kSettingsOptionsHelp;
extern const char* const kRawOptionsHelp;

}  // namespace vextor::cli
