/*
 * Turns the values of the fitting options into FitState fields and builds their help. Parser and
 * help both read kFittingNames, so a new entry there reaches both.
 */
#include "cli/fit_options.h"

#include <vector>

namespace vextor::cli {

std::string fittingValues() { return joined(namesOf(kFittingNames), "|"); }

std::string fittingHelp() {
    std::string out;
    for (const auto& entry : kFittingNames)
        out += (out.empty() ? "" : "\n") + std::string(entry.name) + ": " + std::string(entry.note);
    return out;
}

std::string offsetHelp(const std::string& lead) {
    return lead + "; with --fit cover, how far the crop moves from the centred one (negative: left or up); "
                  "clamped to what the picture allows";
}

bool readFitting(OptionValues& in, FitState& fit) { return in.choice(kFittingNames, fit.fitting); }

bool readOffset(OptionValues& in, FitState& fit) {
    std::vector<int> list;
    if (!in.intList(2, list)) return false;
    // Set only once both numbers were read, so a bad list leaves the old offset.
    fit.offset = {list[0], list[1]};
    return true;
}

bool readSnap(OptionValues& in, FitState& fit) {
    // One range per number: 0,4 passes, 0,5 is refused and leaves the snap unchanged.
    constexpr IntRange kRanges[] = {{0, 4}, {0, 4}};
    std::vector<int> list;
    if (!in.intList(kRanges, list, "each 0..4")) return false;
    fit.snapX = list[0], fit.snapY = list[1];
    return true;
}

}  // namespace vextor::cli
