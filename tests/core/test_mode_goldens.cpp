// Every mode's full output on the bundled sample picture, pinned by hash: a change to a hot loop
// that alters a single pixel, attribute, plane value, palette entry, preview pixel or report
// line fails here. When an output is meant to change, print the new hashes (the failure message
// has them) and check the pictures by eye before recording them.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "modes/driver.h"
#include "modes/mode_table.h"
#include "picture/decode.h"
#include "picture/fitting.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

// Running 64-bit FNV-1a hash. The state stays in h between calls, so several calls give the same
// result as one call over the joined bytes, and their order matters. An empty input leaves h as it
// was.
struct Fnv {
    uint64_t h = 14695981039346656037ull;
    void bytes(const void* data, size_t n) {
        // Bytes are read as unsigned so that values from 128 up are not sign-extended, which would
        // flip the high bits of h in the xor.
        const auto* p = static_cast<const unsigned char*>(data);
        // The xor comes before the multiplication, as FNV-1a defines it; the product wraps modulo
        // 2^64, which unsigned arithmetic guarantees.
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    // Hashes the raw storage of a contiguous container. Element width and host byte order are
    // therefore part of the result: storing the same values in a wider type changes the hash. The
    // element count is not mixed in.
    template <class C>
    void all(const C& c) {
        bytes(c.data(), c.size() * sizeof(c[0]));
    }
};

// Folds the screen's arrays and then the report text into one number. The sequence is part of
// every recorded hash, so adding, dropping or reordering a field here invalidates the whole table
// even when no picture has changed.
uint64_t hashOutput(const Workspace& ws) {
    const Screen& s = ws.screen;
    Fnv f;
    f.all(s.pixels);
    // The list holds pointers, so the attribute arrays are hashed in place and not copied into the
    // list.
    for (const AttributeArray* a : {&s.ink, &s.paper, &s.bright, &s.ink2, &s.paper2, &s.bright2, &s.ink3, &s.paper3,
                                    &s.bright3})
        f.all(*a);
    f.all(s.planeR);
    f.all(s.planeG);
    f.all(s.planeB);
    f.all(s.preview);
    f.all(s.samPalette);
    f.all(s.paletteRgb);
    f.all(ws.report);
    return f.h;
}

// Decoded on the first call and then shared by reference, so all conversions start from the same
// pixels and the file is read once. VEXTOR_SAMPLES has to be a string literal, because it is
// joined to the file name by literal concatenation.
const RgbImage& sample() {
    static const RgbImage image = [] {
        const auto bytes = readWholeFile(VEXTOR_SAMPLES "/sample.png");
        return *decodePicture(*bytes, "png");
    }();
    return image;
}

// Runs one mode from fitting to rendering. Each call has its own workspace, so a hash does not
// depend on which modes ran before. The work picture must be built before the chain runs, and
// rendering comes last, before the hash is taken.
uint64_t convertSample(const ModeEntry& mode, const Settings& settings) {
    Workspace ws;
    const FitState fit;
    buildWorkPicture(ws.work, fitPicture(sample(), fit, mode.geometry), fit.offset, mode.geometry, 7, true);
    // A fixed seed for each conversion makes the random draws repeat from run to run, whatever the
    // position of the mode in the table.
    ws.random.seed(1);
    mode.chain(ws, settings);
    renderMode(ws, settings, mode);
    return hashOutput(ws);
}

// Settings variants: the defaults (Floyd-Steinberg at 100 %), two other kernels at partial
// strengths so the rounding of fractional shares and the wider kernels are covered too, and the
// first three adjust rows moved off the middle (brightness shifts up, down and none).
constexpr int kVariants = 4;
// Variant 0 matches no branch and keeps the defaults. The commas keep both assignments under their
// condition without braces; a semicolon there would apply the second one to every variant.
Settings variant(int v) {
    Settings s;
    if (v == 1) s.diffusionMethod = 0, s.errorPercent = 73;
    if (v == 2) s.diffusionMethod = 9, s.errorPercent = 91;
    if (v == 3) s.adjust[0] = 150, s.adjust[1] = 100, s.adjust[2] = 127;
    return s;
}

// The modes that diffuse errors are run under every variant; the rest under the defaults.
bool diffuses(int number) {
    // Must agree with the recorded table: a mode added here needs entries for variants 1 to 3, and
    // one removed leaves three recorded hashes unused, which fails the final count.
    static const int kModes[] = {14, 55, 58, 105, 108, 202, 204, 252, 302, 304, 305, 306, 352, 354, 401, 402};
    for (int m : kModes)
        if (m == number) return true;
    return false;
}

// mode number and variant -> hash, recorded from the program's output.
const std::map<std::pair<int, int>, uint64_t>& goldens() {
    // Holds 113 entries: 65 modes under the defaults, plus three more variants for each of the 16
    // diffusing modes. Mode 304 has the same hash for variants 0, 1 and 2, so the kernel and
    // strength set there do not alter its output, while the adjust rows of variant 3 do.
    static const std::map<std::pair<int, int>, uint64_t> table = {
        {{0, 0}, 0x455c4bc823aaeb71ull},
        {{1, 0}, 0x8c0c9eab3aeb568dull},
        {{2, 0}, 0x1fdd8c41b003a44bull},
        {{3, 0}, 0xb34a19f97266edfdull},
        {{4, 0}, 0x13a7b610a33dc651ull},
        {{5, 0}, 0x58fd5bd0c7add677ull},
        {{6, 0}, 0x3b5fffda1b92dbadull},
        {{7, 0}, 0x333f3fe026806054ull},
        {{8, 0}, 0x66810c9725d1e3ebull},
        {{9, 0}, 0x0d02ba120b8dca31ull},
        {{10, 0}, 0x4b5356314764cfdaull},
        {{11, 0}, 0xc1ebeaec2a6e9f5dull},
        {{12, 0}, 0xb5144333c4725f91ull},
        {{13, 0}, 0xc5cd6be3c5f14b6bull},
        {{14, 0}, 0xf2683aace8bee3f7ull},
        {{14, 1}, 0xd82b5de145860c0eull},
        {{14, 2}, 0xd2e761653e23f90eull},
        {{50, 0}, 0x5e3c8ccb38a938a0ull},
        {{51, 0}, 0xe566687c4387ac53ull},
        {{52, 0}, 0x0ba80fdd83bdd355ull},
        {{53, 0}, 0x2c9039d2fb11d41full},
        {{54, 0}, 0x23f4c4578dca2806ull},
        {{55, 0}, 0x12539984fedd28c5ull},
        {{55, 1}, 0x1f1d6b117421db50ull},
        {{55, 2}, 0xae723c9fe4f98dceull},
        {{56, 0}, 0xf192a7948ba5e925ull},
        {{57, 0}, 0x901cde321112ad82ull},
        {{58, 0}, 0xaa38eb8e26db9f07ull},
        {{58, 1}, 0x4ed48c1aa5a34275ull},
        {{58, 2}, 0xa2a110c9df1afbb8ull},
        {{100, 0}, 0x86e71b26d31c1c53ull},
        {{101, 0}, 0x2b75a034237bc39dull},
        {{102, 0}, 0x530ec777b154d582ull},
        {{103, 0}, 0xdc9c7d7642f4ebf3ull},
        {{104, 0}, 0x0ecacc4a3e0e7bd0ull},
        {{105, 0}, 0xb4f09b2b883b01adull},
        {{105, 1}, 0xfa8fe3d51e91ffbaull},
        {{105, 2}, 0x4ef2ec866460a00eull},
        {{106, 0}, 0x392c876412a7393full},
        {{107, 0}, 0xec43a982785fc4cbull},
        {{108, 0}, 0xf4a2ae97e838fd0eull},
        {{108, 1}, 0x07a2bb481003089eull},
        {{108, 2}, 0xdde1a92a40e9b960ull},
        {{150, 0}, 0xc6c8999ecd711fc6ull},
        {{151, 0}, 0xe7eb65a786e16f72ull},
        {{152, 0}, 0x64a73e63338a13c9ull},
        {{153, 0}, 0xb51413be7cd6deafull},
        {{154, 0}, 0x036a3523c73a9ce4ull},
        {{155, 0}, 0x567ef6e2e95aca5aull},
        {{156, 0}, 0x9879e1cdedfb94c2ull},
        {{200, 0}, 0xf0d22439e3c95709ull},
        {{201, 0}, 0xb43f020541adf426ull},
        {{202, 0}, 0x2b56be2d67cd3742ull},
        {{202, 1}, 0x7ae3d869ac996696ull},
        {{202, 2}, 0x82800badd0a0a22bull},
        {{203, 0}, 0x046b85babfc5863full},
        {{204, 0}, 0x2bc1159f58eea435ull},
        {{204, 1}, 0x107136f2345abd81ull},
        {{204, 2}, 0xe606c0b9aec49c0full},
        {{205, 0}, 0x870a6503a68ba6e4ull},
        {{250, 0}, 0x4b21667b46b4e363ull},
        {{251, 0}, 0xd229d093b433cec3ull},
        {{252, 0}, 0x493391b67ac97535ull},
        {{252, 1}, 0x9e0c9a32146cc125ull},
        {{252, 2}, 0xcba7572d925c84ffull},
        {{253, 0}, 0x23871f28ee5ebf67ull},
        {{300, 0}, 0xfc61441d0ade064aull},
        {{301, 0}, 0xe5bdee01c045c0dbull},
        {{302, 0}, 0xc501aa9a070e4030ull},
        {{302, 1}, 0x17f587660f14ab3dull},
        {{302, 2}, 0xcf5b63feb8bfd7caull},
        {{303, 0}, 0x587ee984fb0c54c7ull},
        {{304, 0}, 0xb12a9eb97285bbbbull},
        {{304, 1}, 0xb12a9eb97285bbbbull},
        {{304, 2}, 0xb12a9eb97285bbbbull},
        {{305, 0}, 0x511c8cf65d59757cull},
        {{305, 1}, 0xc63aacd5dfbaf3bbull},
        {{305, 2}, 0xb8c005316cb8a2ffull},
        {{306, 0}, 0x0ed34ed810a1c822ull},
        {{306, 1}, 0x61138c1a52e27937ull},
        {{306, 2}, 0x36b34ad316af18daull},
        {{350, 0}, 0xc86a96898dcbd19aull},
        {{351, 0}, 0x1acc8cc955987dadull},
        {{352, 0}, 0x57773cae72a40df5ull},
        {{352, 1}, 0xe296753133b71dfaull},
        {{352, 2}, 0x046103bd719a2f1bull},
        {{353, 0}, 0xa08c6f5ac7160f6dull},
        {{354, 0}, 0x4cbda115c1a9018dull},
        {{354, 1}, 0xfff7312663e6d2a0ull},
        {{354, 2}, 0xcf9476c5f3a350d4ull},
        {{400, 0}, 0x8df250e292ed5528ull},
        {{401, 0}, 0x1f4020e95c2f22bdull},
        {{401, 1}, 0x749610e9a3e9e854ull},
        {{401, 2}, 0x8bdf5ef9990f075dull},
        {{402, 0}, 0xa83229a2465d0b39ull},
        {{402, 1}, 0x90e04d287ca2b8c1ull},
        {{402, 2}, 0x297af01c0b9c97e5ull},
        {{14, 3}, 0x3244e1a467e4b568ull},
        {{55, 3}, 0x4d3ff8819749dd3bull},
        {{58, 3}, 0xdb35f63dd1e6d085ull},
        {{105, 3}, 0xe51ab5ce3cf997c9ull},
        {{108, 3}, 0x1a8ce9f87a803617ull},
        {{202, 3}, 0x4be04cb43d4ed542ull},
        {{204, 3}, 0x577f73c4823dabdfull},
        {{252, 3}, 0xeaf3e851fc34d69full},
        {{302, 3}, 0x87e51071c9824457ull},
        {{304, 3}, 0x88f12c899f428e6aull},
        {{305, 3}, 0xa2f288df79492090ull},
        {{306, 3}, 0xfe3a4debb7fb47feull},
        {{352, 3}, 0x22b7f85e1ba66711ull},
        {{354, 3}, 0xfa59e37bdfe8fb3eull},
        {{401, 3}, 0x663b31f638248751ull},
        {{402, 3}, 0x73da17c72025ae61ull},
    };
    return table;
}

TEST(ModeGoldens, EveryModeOnTheSampleIsUnchanged) {
    // Fatal on purpose: without pixels every conversion below would be meaningless.
    ASSERT_FALSE(sample().pixels.empty());
    std::string fresh;
    int checked = 0;
    for (const ModeEntry& m : modeTable()) {
        // Table entries without a chain have nothing to convert and need no recorded hash.
        if (!m.chain) continue;
        for (int v = 0; v < kVariants; ++v) {
            if (v > 0 && !diffuses(m.number)) continue;
            const uint64_t h = convertSample(m, variant(v));
            char line[64];
            // Prints a line ready to paste into the table; printf leaves the doubled braces as
            // they are. The hash is padded to 16 digits, and the cast matches %llx where uint64_t
            // is another type. A three-digit mode takes 35 characters, well within the buffer.
            std::snprintf(line, sizeof line, "{{%d, %d}, 0x%016llxull},\n", m.number, v, (unsigned long long)h);
            // Matching hashes are collected too, so the printout is a complete replacement table.
            fresh += line;
            const auto it = goldens().find({m.number, v});
            // A missing entry is reported without ending the test, and the loop moves on because
            // there is no recorded value to compare with.
            if (it == goldens().end()) {
                ADD_FAILURE() << "no recorded hash for mode " << m.number << " variant " << v;
                continue;
            }
            EXPECT_EQ(h, it->second) << "mode " << m.number << " variant " << v;
            // Counts comparisons, not successes: a mismatch above does not stop the loop and is
            // counted as well.
            ++checked;
        }
    }
    // Catches the opposite gap, a recorded hash that no conversion looked up, for example after a
    // mode has left the table or lost its chain.
    EXPECT_EQ(checked, int(goldens().size())) << "a recorded mode is no longer converted";
    if (HasFailure()) std::printf("Current hashes:\n%s", fresh.c_str());
}

}  // namespace
}  // namespace vextor
