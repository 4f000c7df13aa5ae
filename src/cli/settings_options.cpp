/*
 * Turns command-line words into conversion settings and raw-file options. Two tables pair each
 * option with its help and with a function that takes the value from OptionValues and stores it in
 * the target struct. A reader returns false on a bad value, and the checks made here put their
 * message in in.error first. The level-table and range rows and the --adjust moves are kept apart
 * from the other settings while options are read. settingsForMode then merges them for a given
 * mode, so it has to run after the whole command line is read.
 */
#include "cli/settings_options.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "modes/chains_best_search.h"
#include "modes/mode_table.h"
#include "zx/attributes.h"
#include "zx/diffusion_kernels.h"
#include "zx/ordered_dither.h"

namespace vextor::cli {

namespace {

using Conversion = ConversionSettings;

constexpr Named<PaletteChoice> kPaletteNames[] = {
    {"optimised", PaletteChoice::Optimised}, {"spectrum", PaletteChoice::Spectrum}, {"custom", PaletteChoice::Custom}};

constexpr Named<BwSize> kBwSizeNames[] = {{"6912", BwSize::Full6912}, {"6144", BwSize::Bitmap6144}};

// The values are pointers to members, so one table serves both for listing the words and for
// setting the flag a word stands for.
constexpr Named<bool ChunkOptions::*> kChunkNames[] = {
    {"hl", &ChunkOptions::highLow},       {"reversed-bits", &ChunkOptions::reversedBits},
    {"reverse-x", &ChunkOptions::reverseX}, {"reverse-y", &ChunkOptions::reverseY},
    {"inverted", &ChunkOptions::inverted}};

// The labels of the level-table and diffusion lists, which the core keeps inside their rows.
std::vector<std::string_view> levelTableLabels() {
    std::vector<std::string_view> labels;
    for (const LevelTable& t : levelTables) labels.push_back(t.label);
    return labels;
}

std::vector<std::string> kernelNames() {
    std::vector<std::string> names;
    for (const DiffusionKernel& k : diffusionKernels) names.emplace_back(k.name);
    return names;
}

// Lower case with every run of other characters as one '-': "Stucki (Stucci)" and
// "stucki-stucci" are the same name.
std::string kebab(std::string_view text) {
    // For "Stucki (Stucci)" the blank adds a '-', the '(' adds nothing because the text already
    // ends in one, and the ')' adds a last '-' that is removed after the loop: "stucki-stucci".
    // Separators at the front are dropped because out is still empty.
    std::string out;
    // The loop variable is unsigned because isalnum and tolower are undefined for negative values,
    // which a plain char can hold for bytes above 127.
    for (unsigned char c : text) {
        if (std::isalnum(c)) out += char(std::tolower(c));
        else if (!out.empty() && out.back() != '-') out += '-';
    }
    if (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

// Accepts an index into diffusionKernels or a kernel's name and stores the index in both cases.
// out is left alone when the value is refused.
bool readDiffusion(OptionValues& in, int& out) {
    // When a list of acceptable words is being collected, it gets the names in their '-' form and
    // then the numbers. This comes before value(), whose failure ends the function.
    if (in.offered) {
        for (int i = 0; i < kDiffusionKernelCount; ++i) in.offered->push_back(kebab(diffusionKernels[size_t(i)].name));
        for (int i = 0; i < kDiffusionKernelCount; ++i) in.offered->push_back(std::to_string(i));
    }
    auto v = in.value();
    if (!v) return false;
    const int last = kDiffusionKernelCount - 1;
    // A number outside 0..last does not fail here: it goes on to the name comparison and, if that
    // finds nothing, to the error text that states the range.
    if (auto n = parseInt(*v); n && *n >= 0 && *n <= last) return out = *n, true;
    for (int i = 0; i <= last; ++i)
        if (kebab(diffusionKernels[size_t(i)].name) == kebab(*v)) return out = i, true;
    in.error = in.opt + " expects a number 0.." + std::to_string(last) + " or one of " + orList(quoted(kernelNames())) +
               ", got '" + *v + "'";
    return false;
}

std::string diffusionHelp() {
    return "error diffusion method by number or name (default " + std::to_string(kDefaultDiffusionMethod) +
           "); a name matches in any case and with '-' for blanks: " + numberedList(kernelNames());
}

// Checks K=V and queues the move without touching any row. The order of rowMoves is the order
// typed, and it matters because one move can set several rows.
bool applyAdjust(Conversion& t, OptionValues& in) {
    auto v = in.value();
    if (!v) return false;
    // For "4=200", eq is 1, so K is read from "4" and V from "200". Without a '=' the first substr
    // takes the whole text and n stays empty, which the check below refuses.
    const size_t eq = v->find('=');
    auto k = parseInt(v->substr(0, eq));
    auto n = eq == std::string::npos ? std::nullopt : parseInt(v->substr(eq + 1));
    if (!k || !n || *k < 1 || *k > 10 || *n < 0 || *n > 255)
        return in.error = "--adjust expects K=V with K 1..10 and V 0..255, got '" + *v + "'", false;
    t.rowMoves.push_back({*k, *n});  // made once the mode's start rows are known
    return true;
}

// X1,X2,Y1,Y2 within the screen, each pair in order.
bool readWindow(OptionValues& in, int maxX, int maxY, std::vector<int>& list) {
    // The list comes back in the order X1, X2, Y1, Y2, and the callers copy it by position into
    // their area fields, so this order must match theirs.
    const IntRange ranges[] = {{0, maxX}, {0, maxX}, {0, maxY}, {0, maxY}};
    const std::string text = "X1 <= X2 in 0.." + std::to_string(maxX) + " and Y1 <= Y2 in 0.." + std::to_string(maxY);
    if (!in.intList(ranges, list, text)) return false;
    // Equal ends are accepted, so a window may be a single column or row wide.
    if (list[0] > list[1] || list[2] > list[3])
        return in.error = in.opt + " expects " + text + ", got X1 " + std::to_string(list[0]) + ", X2 " +
                          std::to_string(list[1]) + ", Y1 " + std::to_string(list[2]) + ", Y2 " +
                          std::to_string(list[3]),
               false;
    return true;
}

bool applyArea(Conversion& t, OptionValues& in) {
    std::vector<int> list;
    // The limits are the last character cell: 32 columns and 24 rows of 8 x 8 pixels make up the
    // 256 x 192 screen.
    if (!readWindow(in, 31, 23, list)) return false;
    t.settings.area = {list[0], list[1], list[2], list[3]};
    return true;
}

bool applyRgbComponents(Conversion& t, OptionValues& in) {
    auto v = in.value();
    if (!v) return false;
    if (v->find_first_not_of("rgbRGB") != std::string::npos)
        return in.error = "--rgb-components takes letters r, g and b", false;
    // Taking 32 from a lower-case ASCII letter gives its capital, so 'r' (114) also finds 'R'
    // (82).
    auto has = [&](char c) { return v->find(c) != std::string::npos || v->find(char(c - 32)) != std::string::npos; };
    // Each channel is assigned, not just switched on: "rb" turns green off. Order and repeated
    // letters make no difference.
    t.settings.red = has('r'), t.settings.green = has('g'), t.settings.blue = has('b');
    return true;
}

// One entry of the list per channel.
template <class Labels>
bool applyChannelLists(OptionValues& in, const Labels& labels, std::array<int, 3>& rows) {
    // Only the length of the label list is used, which lets the same template serve lists with
    // different element types. The highest index allowed is one less than that length.
    const int last = int(std::size(labels)) - 1;
    const IntRange ranges[] = {{0, last}, {0, last}, {0, last}};
    std::vector<int> list;
    if (!in.intList(ranges, list, "each 0.." + std::to_string(last))) return false;
    // rows is written only after the whole list has been accepted, so a refused value leaves the
    // earlier choice in place.
    for (size_t i = 0; i < 3; ++i) rows[i] = list[i];
    return true;
}

bool applyColourDraw(Conversion& t, OptionValues& in) {
    // The two line numbers have the same range and are not checked against each other, as they are
    // sorted further down.
    constexpr IntRange kRanges[] = {{0, 16}, {0, 191}, {0, 191}};
    std::vector<int> list;
    if (!in.intList(kRanges, list, "X 0..16 and YTOP, YBOTTOM in 0..191")) return false;
    Settings& s = t.settings;
    // Giving the window is also what turns the feature on; this happens only once the three
    // numbers are known to be good.
    s.rainbowOn = true;
    // The window takes the lines from the smaller value to the larger, whichever is typed first.
    s.rainbowX = list[0], s.rainbowYTop = std::min(list[1], list[2]), s.rainbowYBottom = std::max(list[1], list[2]);
    return true;
}

bool applyMaxColours(Conversion& t, OptionValues& in) {
    int n = 16;
    if (!in.intValue(3, 16, n)) return false;
    // The setting holds the highest colour index and not the count: 16 colours are stored as 15,
    // and the minimum of 3 as 2.
    t.settings.maxColourIndex = n - 1;
    return true;
}

bool applyPaletteArea(Conversion& t, OptionValues& in) {
    std::vector<int> list;
    // These limits are pixels, unlike those of --area, which are character cells.
    if (!readWindow(in, 255, 191, list)) return false;
    t.settings.paletteArea = {list[0], list[1], list[2], list[3]};
    return true;
}

// The functions are captureless lambdas or plain functions, which lets the table be constexpr.
// Help text that depends on a label list is given as a function and built from that list, so the
// text follows the list when entries change.
constexpr Option<Conversion> kSettingsRows[] = {
    {"--adjust", "K=V",
     "adjustment row K (1..10) to V (0..255); repeatable, in order:\n"
     "like the sliders, row 4 also sets rows 1..3 and row 8 rows 5..7;\n"
     "rows start as the converter shows them on choosing the mode",
     applyAdjust},
    {"--area", "X1,X2,Y1,Y2", "conversion area in character cells (0..31, 0..23)", applyArea},
    {"--rgb-components", "LIST", "any of r, g, b (grey conversion), default rgb", applyRgbComponents},
    {"--no-rgb-weighted", "", "plain mean instead of the weighted grey conversion",
     [](Conversion& t, OptionValues&) { return setFlag(t.settings.rgbWeighted, false); }},
    {"--level-table", "R,G,B",
     [] { return "ordered-dither level table per channel: " + numberedList(levelTableLabels()); },
     [](Conversion& t, OptionValues& in) { return applyChannelLists(in, levelTables, t.rows.levelTable); }},
    {"--range", "R,G,B", [] { return "ordered-dither range per channel: " + numberedList(rangeLabels); },
     [](Conversion& t, OptionValues& in) { return applyChannelLists(in, rangeLabels, t.rows.range); }},
    {"--diffusion", "NAME|INDEX", diffusionHelp,
     [](Conversion& t, OptionValues& in) { return readDiffusion(in, t.settings.diffusionMethod); }},
    {"--diffusion-percent", "P", "error distribution percentage 0..100",
     [](Conversion& t, OptionValues& in) { return in.intValue(0, 100, t.settings.errorPercent); }},
    {"--boost", "", "'Boost Brightness'", [](Conversion& t, OptionValues&) { return setFlag(t.settings.boost, true); }},
    {"--pixel-computing", "N", [] { return numberedList(pixelComputingLabels); },
     [](Conversion& t, OptionValues& in) { return in.listIndex(pixelComputingLabels, t.settings.pixelComputing); }},
    {"--clustering", "N", [] { return numberedList(clusteringLabels); },
     [](Conversion& t, OptionValues& in) { return in.listIndex(clusteringLabels, t.settings.clustering); }},
    {"--metric", "N", [] { return "colour difference of the best-quality modes: " + numberedList(best::colourMetricLabels); },
     [](Conversion& t, OptionValues& in) { return in.listIndex(best::colourMetricLabels, t.settings.colourMetric); }},
    {"--bright-method", "N", [] { return numberedList(brightMethodLabels); },
     [](Conversion& t, OptionValues& in) { return in.listIndex(brightMethodLabels, t.settings.brightMethod); }},
    {"--no-use-bright", "", "clear 'Use BRIGHT'",
     [](Conversion& t, OptionValues&) { return setFlag(t.settings.useBright, false); }},
    {"--no-grey-view", "", "render grey modes in colour instead of as grey scale",
     [](Conversion& t, OptionValues&) { return setFlag(t.settings.greyView, false); }},
    {"--colourdraw", "X,YTOP,YBOTTOM", "enable ColourDraw with its window (X 0..16, Y 0..191)", applyColourDraw},
    {"--palette", [] { return joined(namesOf(kPaletteNames), "|"); }, "SAM palette choice",
     [](Conversion& t, OptionValues& in) {
         // The && keeps paletteChosen unset when the word is refused. The flag records that the
         // option was given, which the palette value alone cannot show when the word names the
         // value already in place.
         return in.choice(kPaletteNames, t.settings.palette) && setFlag(t.paletteChosen, true);
     }},
    {"--palette-base", "B", "SAM palette base 25..36",
     [](Conversion& t, OptionValues& in) { return in.intValue(25, 36, t.settings.paletteBase); }},
    {"--max-colours", "N", "colours of an optimised SAM palette, 3..16", applyMaxColours},
    {"--palette-area", "X1,X2,Y1,Y2", "pixels counted for an optimised palette (0..255, 0..191)", applyPaletteArea},
    {"--emphasize-palette-area", "", "outline the palette area on the result",
     [](Conversion& t, OptionValues&) { return setFlag(t.settings.emphasizePaletteArea, true); }},
};

constexpr Option<SaveOptions> kRawRows[] = {
    {"--bw-size", [] { return joined(namesOf(kBwSizeNames), "|"); }, "size of a black-and-white screen file",
     [](SaveOptions& o, OptionValues& in) {
         // SaveOptions keeps the size as an int while choice fills a typed enum, hence the local.
         // The field is assigned only if the word was known, and the comma expression then yields
         // true.
         BwSize size{};
         return in.choice(kBwSizeNames, size) && (o.bwSize = int(size), true);
     }},
    {"--encoding", "E", [] { return "multicolour file encoding: " + orList(namesOf(kEncodingNames)); },
     [](SaveOptions& o, OptionValues& in) {
         // Read through a typed local for the same reason as --bw-size, so an unknown word leaves
         // o.encoding as it was.
         Encoding encoding{};
         return in.choice(kEncodingNames, encoding) && (o.encoding = int(encoding), true);
     }},
    {"--chunk-options", "LIST", [] { return "any of " + chunkNames(","); },
     [](SaveOptions& o, OptionValues& in) { return readChunkList(in, o.chunk); }},
    {"--jpeg-quality", "Q", "JPEG level 0..10 (default 10)",
     [](SaveOptions& o, OptionValues& in) { return in.intValue(0, 10, o.jpegQuality); }},
};

}  // namespace

// The spans only point at the tables above, which have static storage and so last as long as the
// program.
const std::span<const Option<ConversionSettings>> kSettingsOptions{kSettingsRows};
const std::span<const Option<SaveOptions>> kRawOptions{kRawRows};

// Works on a copy of the settings, so the same ConversionSettings can be used again for another
// mode. The rows are worked out from the mode, the chosen lists and the queued moves, then stored
// in the copy. Normalising comes last so that it sees those rows too.
NormalisedSettings settingsForMode(const ConversionSettings& conversion, int mode) {
    Settings settings = conversion.settings;
    storeRows(rowsAfterChoosing(mode, conversion.rows, conversion.rowMoves), settings);
    return normaliseSettings(settings);
}

bool readMode(OptionValues& in, int& mode) {
    if (in.offered)
        for (const ModeEntry& m : modeTable()) in.offered->push_back(std::to_string(m.number));
    // The range only bounds the number; whether a mode exists is decided by findMode below. mode
    // may therefore already hold the unknown number when this function returns false.
    if (!in.intValue(0, 32767, mode)) return false;
    if (!findMode(mode)) return in.error = "there is no mode " + std::to_string(mode), false;
    return true;
}

// The upper limit of 1 << 20 MB is 2^40 bytes, which does not fit in 32 bits.
bool readMaxMemory(OptionValues& in, int64_t& bytes) {
    int mb = 0;
    if (!in.intValue(1, 1 << 20, mb)) return false;
    // The cast has to come before the shift, or the shift would be done in int and overflow from
    // 2048 MB on. For example, 512 becomes 536870912 bytes.
    bytes = int64_t(mb) << 20;
    return true;
}

// The limit is the largest int, as the value is read through one. Zero is a seed like the others;
// an option not given leaves the optional as it was.
bool readSeed(OptionValues& in, std::optional<uint32_t>& seed) {
    int n = 0;
    if (!in.intValue(0, 2147483647, n)) return false;
    seed = uint32_t(n);
    return true;
}

std::string chunkNames(std::string_view separator) { return joined(namesOf(kChunkNames), separator); }

// Flags are only ever switched on here, so words left out keep their state and a repeated word
// changes nothing.
bool readChunkList(OptionValues& in, ChunkOptions& out) {
    auto v = in.value();
    if (!v) return false;
    size_t start = 0;
    // For "hl,inverted" the first comma is at 2 and start becomes 3; the second search finds none,
    // is cut to the size 11, and start becomes 12, which ends the loop. With <= a trailing comma
    // still leaves one empty piece to look up: "hl," has size 3 and start 3.
    while (start <= v->size()) {
        const size_t comma = std::min(v->find(',', start), v->size());
        const auto* box = findNamed(kChunkNames, std::string_view(*v).substr(start, comma - start));
        if (!box) return in.error = in.opt + " takes " + chunkNames(", "), false;
        // box points at a table value that is itself a pointer to member, so it is dereferenced
        // twice to reach the flag in out.
        out.**box = true;
        start = comma + 1;
    }
    return true;
}

}  // namespace vextor::cli
