// Every mode's output pinned as files: each folder of tests/fixtures/modes is one case (its
// settings, the screen file a raw save writes, the rendered preview and the report). The folders
// are the list of cases; tests/fixtures/README.md says how to add one and how to re-record them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/picture_writers.h"
#include "formats/save_flow.h"
#include "modes/driver.h"
#include "modes/mode_table.h"
#include "picture/decode.h"
#include "picture/fitting.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

namespace fs = std::filesystem;

const fs::path& casesDir() {
    static const fs::path dir = fs::path(VEXTOR_FIXTURES) / "modes";
    return dir;
}

// Set to re-record the expected files instead of comparing with them.
bool updating() {
    const char* v = std::getenv("VEXTOR_UPDATE_GOLDENS");
    return v && *v && std::string(v) != "0";
}

// The modes that diffuse errors (the mode table says which) have a case for each of these as
// well: two other kernels at partial strengths (fractional shares, the wider kernels) and the first
// three adjust rows moved off the middle (brightness shifts up, down and none).
constexpr const char* kDiffusionVariants[] = {"kernel0-73", "kernel9-91", "adjust150-100-127"};

struct Case {
    int mode = -1;
    fs::path input;
    Settings settings;
};

// The integer keys of a settings file besides adjust1..adjust10.
struct Key {
    const char* name;
    void (*apply)(Case&, int value);
};
constexpr Key kKeys[] = {
    {"mode", [](Case& c, int v) { c.mode = v; }},
    {"diffusion", [](Case& c, int v) { c.settings.diffusionMethod = v; }},
    {"diffusion-percent", [](Case& c, int v) { c.settings.errorPercent = v; }},
    {"metric", [](Case& c, int v) { c.settings.colourMetric = v; }},
};

std::optional<int> integer(std::string_view text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Applies one "key=value" line; returns the error text, empty when applied.
std::string applyLine(Case& c, const fs::path& dir, std::string_view key, std::string_view value) {
    if (key == "sample" || key == "input") {
        c.input = (key == "sample" ? fs::path(VEXTOR_SAMPLES) : dir) / value;
        return "";
    }
    const auto v = integer(value);
    if (!v) return "'" + std::string(value) + "' is not a number";
    if (key.starts_with("adjust")) {
        const auto row = integer(key.substr(6));
        if (!row || *row < 1 || *row > 10) return "no adjust row '" + std::string(key) + "'";
        c.settings.adjust[size_t(*row - 1)] = *v;
        return "";
    }
    for (const Key& k : kKeys) {
        if (key != k.name) continue;
        k.apply(c, *v);
        return "";
    }
    return "unknown key '" + std::string(key) + "'";
}

// Reads dir/settings; the error text names the line at fault.
std::string readCase(const fs::path& dir, Case& c) {
    std::ifstream in(dir / "settings");
    if (!in) return "cannot read " + (dir / "settings").string();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string_view text = trimmed(std::string_view(line).substr(0, line.find('#')));
        if (text.empty()) continue;
        const size_t eq = text.find('=');
        const std::string error =
            eq == std::string_view::npos
                ? "expected key=value"
                : applyLine(c, dir, trimmed(text.substr(0, eq)), trimmed(text.substr(eq + 1)));
        if (!error.empty()) return "settings line " + std::to_string(number) + ": " + error;
    }
    if (c.mode < 0) return "settings: no mode";
    if (c.input.empty()) return "settings: no sample or input";
    return "";
}

struct Output {
    std::string screenName;  // "screen." and the raw extension of the mode's screen kind
    std::vector<uint8_t> screenFile;
    RgbImage preview;
    std::string report;
};

// Everything the cases ask of the converter, in one place: the picture fitted at the origin,
// the chain with random seed 1, the render, and the raw file a save writes with the default
// save options.
Output convertCase(const RgbImage& picture, const ModeEntry& mode, const Settings& s) {
    auto ws = std::make_unique<Workspace>();
    const FitState fit;
    buildWorkPicture(ws->work, fitPicture(picture, fit, mode.geometry), fit.offset, mode.geometry, s.greyMask(),
                     s.rgbWeighted);
    ws->random.seed(1);
    mode.chain(*ws, s);
    renderMode(*ws, s, mode);
    ScreenSave save;
    save.kind = mode.screenKind;
    save.raw = rawOptionsFrom(SaveOptions{}, s);
    Output out;
    out.screenName = "screen." + std::string(kindExtension(save.kind, save.raw));
    out.screenFile = buildScreenFile(ws->screen, save).value_or(std::vector<uint8_t>{});
    out.preview = std::move(ws->resultView);
    out.report = std::move(ws->report);
    return out;
}

std::optional<std::string> readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string hexColour(uint32_t c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", redOf(c), greenOf(c), blueOf(c));
    return text;
}

// Empty when equal, else where the two first differ.
std::string byteDifference(std::span<const uint8_t> want, std::span<const uint8_t> got) {
    const auto [w, g] = std::mismatch(want.begin(), want.end(), got.begin(), got.end());
    if (w == want.end() && g == got.end()) return "";
    const size_t offset = size_t(w - want.begin());
    std::string text = "first difference at byte " + std::to_string(offset);
    if (w != want.end() && g != got.end())
        return text + " (expected " + std::to_string(*w) + ", got " + std::to_string(*g) + ")";
    return text + ": expected " + std::to_string(want.size()) + " bytes, got " + std::to_string(got.size());
}

// Empty when equal, else the first pixel that differs.
std::string pixelDifference(const RgbImage& want, const RgbImage& got) {
    if (want.width != got.width || want.height != got.height)
        return "expected " + std::to_string(want.width) + "x" + std::to_string(want.height) + ", got " +
               std::to_string(got.width) + "x" + std::to_string(got.height);
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if (want.at(x, y) != got.at(x, y))
                return "first difference at pixel " + std::to_string(x) + "," + std::to_string(y) + " (expected " +
                       hexColour(want.at(x, y)) + ", got " + hexColour(got.at(x, y)) + ")";
    return "";
}

void writeOrFail(const fs::path& path, std::span<const uint8_t> bytes) {
    if (auto error = writeFileAtomic(path, bytes)) ADD_FAILURE() << path.string() << ": " << *error;
}

// Overwrites the case's expected files with `out`, dropping a screen file of another extension
// and an empty report.
void record(const fs::path& dir, const Output& out) {
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.path().stem() == "screen" && e.path().filename() != out.screenName) fs::remove(e.path());
    writeOrFail(dir / out.screenName, out.screenFile);
    const auto png = encodePng(out.preview);
    ASSERT_TRUE(png) << dir.string();
    writeOrFail(dir / "preview.png", *png);
    const auto* report = reinterpret_cast<const uint8_t*>(out.report.data());
    if (out.report.empty())
        fs::remove(dir / "report.txt");
    else
        writeOrFail(dir / "report.txt", std::span(report, out.report.size()));
}

void compare(const fs::path& dir, const std::string& name, const Output& out) {
    const auto screen = readWholeFile((dir / out.screenName).string());
    if (!screen)
        ADD_FAILURE() << name << "/" << out.screenName << " is missing";
    else if (const std::string d = byteDifference(*screen, out.screenFile); !d.empty())
        ADD_FAILURE() << name << "/" << out.screenName << ": " << d;

    const auto png = readWholeFile((dir / "preview.png").string());
    const auto preview = png ? decodePng(*png) : std::nullopt;
    if (!preview)
        ADD_FAILURE() << name << "/preview.png is missing or unreadable";
    else if (const std::string d = pixelDifference(*preview, out.preview); !d.empty())
        ADD_FAILURE() << name << "/preview.png: " << d;

    EXPECT_EQ(readText(dir / "report.txt").value_or(""), out.report) << name << "/report.txt";
}

std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(casesDir(), ec))
        if (e.is_directory()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ModeGoldens : public testing::TestWithParam<std::string> {};

TEST_P(ModeGoldens, OutputMatchesTheCaseFiles) {
    const std::string& name = GetParam();
    const fs::path dir = casesDir() / name;
    Case c;
    const std::string error = readCase(dir, c);
    ASSERT_TRUE(error.empty()) << name << "/" << error;
    const ModeEntry* mode = findMode(c.mode);
    ASSERT_TRUE(mode && mode->chain) << name << ": no mode " << c.mode << " to run";
    const auto bytes = readWholeFile(c.input.string());
    std::string extension = c.input.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    for (char& ch : extension) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    const auto picture = bytes ? decodePicture(*bytes, extension) : std::nullopt;
    ASSERT_TRUE(picture) << name << ": cannot read " << c.input.string();

    const Output out = convertCase(*picture, *mode, c.settings);
    ASSERT_FALSE(out.screenFile.empty()) << name << ": screen kind " << mode->screenKind << " has no raw file";
    if (updating())
        record(dir, out);
    else
        compare(dir, name, out);
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string n = info.param;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Cases, ModeGoldens, testing::ValuesIn(caseNames()), testName);

std::string caseName(int mode, const char* variant) {
    char text[64];
    std::snprintf(text, sizeof text, "%03d-%s", mode, variant);
    return text;
}

// The folders are the list, so a lost folder would silently drop its mode.
TEST(ModeGoldenCases, EveryModeHasItsCases) {
    for (const ModeEntry& m : modeTable()) {
        if (!m.chain) continue;
        std::vector<std::string> names{caseName(m.number, "default")};
        if (m.diffusesErrors())
            for (const char* v : kDiffusionVariants) names.push_back(caseName(m.number, v));
        for (const std::string& name : names) {
            Case c;
            const std::string error = readCase(casesDir() / name, c);
            EXPECT_TRUE(error.empty()) << name << ": " << error;
            EXPECT_EQ(c.mode, m.number) << name;
        }
    }
}

}  // namespace
}  // namespace vextor
