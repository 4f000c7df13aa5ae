/*
 * Supplies the row names for each label set and decides which adjustment rows carry copy buttons
 * and lists. A mode's PanelConfig names a label set, labelSetInfo() turns that into the texts, and
 * the two row tests read the panel's extras bits. Rows count from 1, so row k takes its texts from
 * element k - 1.
 */
#include "modes/panel.h"

#include <algorithm>
#include <iterator>


namespace vextor {

namespace {

using LS = LabelSet;

constexpr RowLabel kB[] = {{"BRIGHT", "brightness"}};
constexpr RowLabel kBC[] = {{"BRIGHT", "brightness"}, {"CONTR.", "contrast"}};
constexpr RowLabel kM[] = {{"MID 1", "midtone 1"}, {"MID 2", "midtone 2"}};
constexpr RowLabel kB12[] = {{"BRIGHT1", "bright 1"}, {"BRIGHT2", "bright 2"}};
// ALL has to stay fourth, since the allRow flag makes row 4 drive rows 1 to 3.
constexpr RowLabel kRGBA[] = {{"RED", "red"}, {"GREEN", "green"}, {"BLUE", "blue"}, {"ALL", "all RGB"}};
constexpr RowLabel kRGBAB[] = {{"RED", "red"}, {"GREEN", "green"}, {"BLUE", "blue"}, {"ALL", "all RGB"},
                               {"BRIGHT", "bright"}};
constexpr RowLabel kRGBAM[] = {{"RED", "red"}, {"GREEN", "green"}, {"BLUE", "blue"}, {"ALL", "all RGB"},
                               {"MAXDIF", "maximum allowed palette difference"}};
constexpr RowLabel kRGBA2B[] = {{"RED 1", "red 1"},   {"GREEN 1", "green 1"}, {"BLUE 1", "blue 1"},
                                {"ALL 1", "all RGB 1"}, {"RED 2", "red 2"},   {"GREEN 2", "green 2"},
                                {"BLUE 2", "blue 2"}, {"ALL 2", "all RGB 2"}, {"BRIGHT", "bright"}};
constexpr RowLabel kRGBA2BB[] = {{"RED 1", "red 1"},     {"GREEN 1", "green 1"}, {"BLUE 1", "blue 1"},
                                 {"ALL 1", "all RGB 1"}, {"RED 2", "red 2"},     {"GREEN 2", "green 2"},
                                 {"BLUE 2", "blue 2"},   {"ALL 2", "all RGB 2"}, {"BRIGHT 1", "bright 1"},
                                 {"BRIGHT 2", "bright 2"}};

// The two flags mark sets with a driving row 4 and a driving row 8.
constexpr LabelSetInfo kLabelSets[] = {
    {LS::B, "B", kB, false, false},
    {LS::BC, "BC", kBC, false, false},
    {LS::M, "M", kM, false, false},
    {LS::B12, "B12", kB12, false, false},
    {LS::RGBA, "RGBA", kRGBA, true, false},
    {LS::RGBAB, "RGBAB", kRGBAB, true, false},
    {LS::RGBAM, "RGBAM", kRGBAM, true, false},
    {LS::RGBA2B, "RGBA2B", kRGBA2B, true, true},
    {LS::RGBA2BB, "RGBA2BB", kRGBA2BB, true, true},
};

}  // namespace

// Each LabelSet value needs an entry in kLabelSets, because the search result is dereferenced
// untested.
const LabelSetInfo& labelSetInfo(LabelSet set) {
    return *std::find_if(std::begin(kLabelSets), std::end(kLabelSets),
                         [set](const LabelSetInfo& i) { return i.set == set; });
}

bool PanelConfig::copyButtonShown(int row) const {
    // The wider set is tested first. Rows 4 and 8 are left out because they are the ALL rows
    // themselves, so with kCopyAll row 5 gives true and row 8 false.
    if (has(kCopyAll)) return (row >= 1 && row <= 3) || (row >= 5 && row <= 7);
    if (has(kCopy123)) return row >= 1 && row <= 3;
    return false;
}

bool PanelConfig::listsShown(int row) const {
    if (has(kLists123)) return row >= 1 && row <= 3;
    if (has(kLists1)) return row == 1;
    return false;
}

}  // namespace vextor
