#pragma once
// The fitting options every command that fits a picture or a frame shares: --fit, --offset and
// --snap read into a FitState.
#include <string>

#include "cli/options.h"
#include "picture/fitting.h"

namespace vextor::cli {

inline constexpr Named<Fitting> kFittingNames[] = {
    {"original", Fitting::Original, "'Original size', cut at --offset; the default"},
    {"auto", Fitting::Auto, "'Automatic resize x/y', stretched"},
    {"contain", Fitting::Contain, "whole, aspect kept, centred on black"},
    {"cover", Fitting::Cover, "fills the screen, aspect kept, centred crop moved by --offset"}};

// "original|auto|contain|cover" and the help that says what each does.
std::string fittingValues();
std::string fittingHelp();
// The help of --offset X,Y, after `lead` (what the offset means for the command).
std::string offsetHelp(const std::string& lead);

bool readFitting(OptionValues& in, FitState& fit);
// X,Y: any integers; a conversion clamps them to what its fitting can reach.
bool readOffset(OptionValues& in, FitState& fit);
bool readSnap(OptionValues& in, FitState& fit);

}  // namespace vextor::cli
