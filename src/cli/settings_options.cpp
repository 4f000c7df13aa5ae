#include "cli/settings_options.h"

#include <algorithm>
#include <map>
#include <vector>

namespace vextor::cli {

const char* const kSettingsOptionsHelp =
    "  --adjust K=V            adjustment row K (1..10) to V (0..255); repeatable, in order:\n"
    "                          like the sliders, row 4 also sets rows 1..3 and row 8 rows 5..7\n"
    "  --area X1,X2,Y1,Y2      conversion area in character cells (0..31, 0..23)\n"
    "  --rgb-components LIST   any of r, g, b (grey conversion), default rgb\n"
    "  --no-rgb-weighted       plain mean instead of the weighted grey conversion\n"
    "  --level-table R,G,B     ordered-dither level table per channel, 0..4\n"
    "  --range R,G,B           ordered-dither range per channel, 0..4\n"
    "  --diffusion INDEX       error diffusion method 0..9 (default 2, Floyd-Steinberg)\n"
    "  --diffusion-percent P   error distribution percentage 0..100\n"
    "  --boost                 'Boost Brightness'\n"
    "  --pixel-computing N     0 'Contr. Max', 1 'Sorting'\n"
    "  --clustering N          0 'Big dot', 1 'Small dot', 2 'Tilted'\n"
    "  --bright-method N       0 'Always', 1 'Bright test', 2 'Intelligent', 3 'No bright'\n"
    "  --no-use-bright         clear 'Use BRIGHT'\n"
    "  --no-grey-view          render grey modes in colour instead of as grey scale\n"
    "  --colourdraw X,YTOP,YBOTTOM  enable ColourDraw with its window\n"
    "  --palette optimised|spectrum|custom   SAM palette choice\n"
    "  --palette-base B        SAM palette base 25..36\n"
    "  --max-colours N         colours of an optimised SAM palette, 3..16\n"
    "  --palette-area X1,X2,Y1,Y2  pixels counted for an optimised palette\n"
    "  --emphasize-palette-area    outline the palette area on the result\n";

const char* const kRawOptionsHelp =
    "  --bw-size 6912|6144     size of a black-and-white screen file\n"
    "  --encoding E            multicolour file encoding: mlt, timex, glory or sm2\n"
    "  --chunk-options LIST    any of hl,reversed-bits,reverse-x,reverse-y,inverted\n"
    "  --jpeg-quality Q        JPEG level 0..10 (default 10)\n";

namespace {



}  // namespace

std::optional<bool> applySettingsOption(const SettingsOptions& target, const std::string& opt, Args& args,
                                        std::string& error) {
    Settings& s = target.settings;
    OptionValues in{opt, args, error};
    std::vector<int> list;
    if (opt == "--adjust") {
        auto v = in.value();
        if (!v) return false;
        const size_t eq = v->find('=');
        auto k = parseInt(v->substr(0, eq));
        auto n = eq == std::string::npos ? std::nullopt : parseInt(v->substr(eq + 1));
        if (!k || !n || *k < 1 || *k > 10 || *n < 0 || *n > 255)
            return error = "--adjust expects K=V with K 1..10 and V 0..255, got '" + *v + "'", false;
        setRow(target.rows, *k, *n);
        return true;
    }
    if (opt == "--area") {
        if (!in.intList(4, list)) return false;
        s.area = {std::clamp(list[0], 0, 31), std::clamp(list[1], 0, 31), std::clamp(list[2], 0, 23),
                  std::clamp(list[3], 0, 23)};
        return true;
    }
    if (opt == "--rgb-components") {
        auto v = in.value();
        if (!v) return false;
        if (v->find_first_not_of("rgbRGB") != std::string::npos)
            return error = "--rgb-components takes letters r, g and b", false;
        auto has = [&](char c) { return v->find(c) != std::string::npos || v->find(char(c - 32)) != std::string::npos; };
        s.red = has('r'), s.green = has('g'), s.blue = has('b');
        return true;
    }
    if (opt == "--no-rgb-weighted") return setFlag(s.rgbWeighted, false);
    if (opt == "--level-table" || opt == "--range") {
        if (!in.intList(3, list)) return false;
        auto& rows = opt == "--range" ? target.rows.range : target.rows.levelTable;
        for (size_t i = 0; i < 3; ++i) rows[i] = std::clamp(list[i], 0, 4);
        return true;
    }
    if (opt == "--diffusion") return in.intValue(0, 9, s.diffusionMethod);
    if (opt == "--diffusion-percent") return in.intValue(0, 100, s.errorPercent);
    if (opt == "--boost") return setFlag(s.boost, true);
    if (opt == "--pixel-computing") return in.intValue(0, 1, s.pixelComputing);
    if (opt == "--clustering") return in.intValue(0, 2, s.clustering);
    if (opt == "--bright-method") return in.intValue(0, 3, s.brightMethod);
    if (opt == "--no-use-bright") return setFlag(s.useBright, false);
    if (opt == "--no-grey-view") return setFlag(s.greyView, false);
    if (opt == "--colourdraw") {
        if (!in.intList(3, list)) return false;
        s.rainbowOn = true;
        s.rainbowX = std::clamp(list[0], 0, 16), s.rainbowYTop = list[1], s.rainbowYBottom = list[2];
        return true;
    }
    if (opt == "--palette") {
        auto v = in.value();
        if (!v) return false;
        static const std::map<std::string, PaletteChoice> choices{
            {"optimised", PaletteChoice::Optimised}, {"spectrum", PaletteChoice::Spectrum}, {"custom", PaletteChoice::Custom}};
        auto it = choices.find(*v);
        if (it == choices.end()) return error = "--palette expects optimised, spectrum or custom", false;
        s.palette = it->second;
        target.paletteChosen = true;
        return true;
    }
    if (opt == "--palette-base") return in.intValue(25, 36, s.paletteBase);
    if (opt == "--max-colours") {
        int n = 16;
        if (!in.intValue(3, 16, n)) return false;
        s.maxColourIndex = n - 1;
        return true;
    }
    if (opt == "--palette-area") {
        if (!in.intList(4, list)) return false;
        s.paletteArea = {list[0], list[1], list[2], list[3]};
        return true;
    }
    if (opt == "--emphasize-palette-area") return setFlag(s.emphasizePaletteArea, true);
    return std::nullopt;
}

std::optional<bool> applyRawOption(SaveOptions& save, const std::string& opt, Args& args, std::string& error) {
    OptionValues in{opt, args, error};
    if (opt == "--bw-size") {
        auto v = in.value();
        if (!v) return false;
        if (*v != "6912" && *v != "6144") return error = "--bw-size expects 6912 or 6144", false;
        save.bwSize = *v == "6144" ? 1 : 0;
        return true;
    }
    if (opt == "--encoding") {
        auto v = in.value();
        if (!v) return false;
        static const std::map<std::string, int> encodings{{"mlt", 0}, {"timex", 1}, {"glory", 2}, {"sm2", 3}};
        auto it = encodings.find(*v);
        if (it == encodings.end()) return error = "--encoding expects mlt, timex, glory or sm2", false;
        save.encoding = it->second;
        return true;
    }
    if (opt == "--chunk-options") {
        auto v = in.value();
        if (!v) return false;
        ChunkOptions& c = save.chunk;
        const std::map<std::string, bool*> names{{"hl", &c.highLow}, {"reversed-bits", &c.reversedBits},
                                                 {"reverse-x", &c.reverseX}, {"reverse-y", &c.reverseY},
                                                 {"inverted", &c.inverted}};
        size_t start = 0;
        while (start <= v->size()) {
            const size_t comma = std::min(v->find(',', start), v->size());
            auto it = names.find(v->substr(start, comma - start));
            if (it == names.end())
                return error = "--chunk-options takes hl, reversed-bits, reverse-x, reverse-y, inverted", false;
            *it->second = true;
            start = comma + 1;
        }
        return true;
    }
    if (opt == "--jpeg-quality") return in.intValue(0, 10, save.jpegQuality);
    return std::nullopt;
}

}  // namespace vextor::cli
