// The animation run: the fixed-layout reader (header checks, frame order and orientation,
// truncated files), convertFrame, and whole runs into numbered files or one tape.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <libspectrum.h>
#include <unistd.h>

#include "anim/anim_run.h"
#include "anim/frame_pipeline.h"
#include "anim/avi_reader.h"
#include "base/atomic_file.h"
#include "base/memory_budget.h"
#include "modes/driver.h"
#include "test_anim_fixture.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

namespace fs = std::filesystem;
using namespace testanim;

// Follows a film from its bytes to the saved screens: the header is read first, it tells where
// numbered frames lie, a frame goes into a Workspace's work picture, and the conversion fills the
// screen of the same Workspace. Most films are built in memory by handMadeAvi, a few by ffmpeg.
// Whole runs go through runAll with this reporter, which agrees to every question and collects
// error texts in a vector that must outlive it. The memory budget and the file fault hook act
// beyond a single object, so a test that changes one puts it back before its checks.
Reporter quietReporter(std::vector<std::string>* errors = nullptr) {
    Reporter r;
    if (errors) r.error = [errors](const std::string& t) { errors->push_back(t); };
    r.confirm = [](const std::string&) { return true; };
    return r;
}

// ---- Header ---------------------------------------------------------------------------------

TEST(AnimHeader, ErrorsInTheirPrecedence) {
    struct Case {
        const char* what;
        HandMade file;
        AnimError error;
        const char* text;
    };
    // An empty initialiser is a good film, and each row changes only the fields it names. The
    // "beats" rows break two rules at once, so the expected text shows which check wins: depth
    // first, then size, then the search for "movi".
    const Case cases[] = {
        {"good", {}, AnimError::None, ""},
        {"320x240", {.width = 320, .height = 240, .frames = 0}, AnimError::Size,
         "Anim must be 256x192 pixels or smaller, current: 320x240"},
        {"smaller is refused too", {.width = 128, .height = 96, .frames = 0}, AnimError::Size,
         "Anim must be 256x192 pixels or smaller, current: 128x96"},
        {"no movi", {.frames = 0, .movi = false}, AnimError::NoMovi, "Anim header size unknown!"},
        {"size beats no movi", {.width = 320, .frames = 0, .movi = false}, AnimError::Size,
         "Anim must be 256x192 pixels or smaller, current: 320x192"},
        {"depth beats no movi", {.bitsPerPixel = 16, .frames = 0, .movi = false}, AnimError::Depth,
         "Anim must be 24 bit depth: 16"},
        {"depth beats size", {.width = 320, .height = 240, .bitsPerPixel = 32, .frames = 0}, AnimError::Depth,
         "Anim must be 24 bit depth: 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AnimHeader h = readAnimHeader(handMadeAvi(c.file));
        EXPECT_EQ(h.error, c.error);
        // The text is built from the header alone, which still holds the refused size or depth.
        EXPECT_EQ(animErrorText(h), c.text);
    }
}

TEST(AnimHeader, MoviSearchTakesTheLastOneInItsWindowAndCountsThreeBytes) {
    // 9990 is the last offset at which "movi" is found; the end of this test moves it one byte on
    // and the search fails.
    HandMade made{.frames = 1, .moviAt = 9990};
    std::vector<uint8_t> f = handMadeAvi(made);
    std::memcpy(&f[300], "movi", 4);      // an earlier one (a list of a list) does not count
    // Were this byte read as the top of the count, one frame would become 0x7F000001.
    f[51] = 0x7F;                         // the fourth count byte is ignored
    AnimHeader h = readAnimHeader(f);
    EXPECT_EQ(h.error, AnimError::None);
    // The first frame's pixels start after the 4 bytes of "movi" and the 8 bytes of the frame's
    // chunk header.
    EXPECT_EQ(h.firstFrame, 9990u + 12);
    EXPECT_EQ(h.frameCount, 1);

    made.moviAt = 9991;  // one past the window
    EXPECT_EQ(readAnimHeader(handMadeAvi(made)).error, AnimError::NoMovi);
}

TEST(AnimHeader, ShortFilesAreRefusedNotOverread) {
    // Any length too short for the fields ends in the same error as a film without a list, down to
    // an empty file.
    for (size_t size : {size_t(0), size_t(3), size_t(100), size_t(187)}) {
        std::vector<uint8_t> f = handMadeAvi({.frames = 0});
        f.resize(size);
        EXPECT_EQ(readAnimHeader(f).error, AnimError::NoMovi) << size;
    }
    // Just long enough for the fields and a "movi" right at the end.
    std::vector<uint8_t> f = handMadeAvi({.frames = 0, .moviAt = 200});
    // The four letters take bytes 200 to 203 and nothing follows. A film with no frames still has
    // a good header.
    EXPECT_EQ(f.size(), 204u);
    EXPECT_EQ(readAnimHeader(f).error, AnimError::None);
}

TEST(AnimHeader, CommittedErrorFixturesReadThroughAnimFile) {
    struct Case {
        const char* file;
        const char* text;
    };
    for (const Case& c : {Case{"size_320x240.avi", "Anim must be 256x192 pixels or smaller, current: 320x240"},
                          Case{"depth16_no_movi.avi", "Anim must be 24 bit depth: 16"}}) {
        AnimFile file;
        // open returns the error text, or nothing on success, so ASSERT_FALSE means that the file
        // was opened. It accepts films with a bad header; the fault comes out when the header is
        // read from the bytes.
        ASSERT_FALSE(file.open(fs::path(VEXTOR_FIXTURES) / "anim" / c.file)) << c.file;
        EXPECT_EQ(animErrorText(readAnimHeader(file.bytes())), c.text);
    }
    AnimFile missing;
    // value_or turns an unexpected success into an empty string, which fails the comparison
    // instead of reading an empty optional.
    EXPECT_EQ(missing.open("/nonexistent/x.avi").value_or(""),
              "Cannot open anim file: /nonexistent/x.avi: No such file or directory");
    EXPECT_EQ(missing.open(VEXTOR_FIXTURES).value_or(""),
              "Cannot open anim file: " + std::string(VEXTOR_FIXTURES) + ": is a folder, not a regular file");
}

// ---- Frames ---------------------------------------------------------------------------------

void expectFrame(const WorkPicture& w, int k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    auto at = [&](int x, int y) { return Rgb{uint8_t(w.red(x, y)), uint8_t(w.green(x, y)), uint8_t(w.blue(x, y))}; };
    // The corner pixels carry colours that depend on the frame number, so reading the wrong frame
    // shows up here.
    EXPECT_EQ(at(255, 0), framePixel(k, 255, 0));
    EXPECT_EQ(at(0, 191), framePixel(k, 0, 191));
    // The white bar on the top line is 16 pixels longer in each frame: in frame 3, pixel 47 is
    // white and 48 black. This holds for k from 1 to 15; beyond that the edge leaves the picture.
    EXPECT_EQ(at(16 * k - 1, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(16 * k, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(0, 95), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(0, 96), (Rgb{0, 0, 0}));
}

// The file is read, not mapped: cutting it short during the run changes nothing for the run
// (a mapping would kill the program with SIGBUS at the first missing page).
TEST(AnimFile, AFileCutShortDuringTheRunIsStillWhole) {
    TempDir tmp;
    const fs::path path = tmp.path / "film.avi";
    writeBytes(path, handMadeAvi({.frames = 3}));
    AnimFile file;
    ASSERT_FALSE(file.open(path));
    // The file is emptied after open, so whatever the loop below reads must already be in memory.
    ASSERT_EQ(::truncate(path.c_str(), 0), 0);
    const AnimHeader header = readAnimHeader(file.bytes());
    Workspace ws;
    for (int k = 1; k <= 3; ++k) ASSERT_TRUE(readAnimFrame(file.bytes(), header, k, ws.work)) << k;
    // Each read overwrites the work picture, so the third frame is what remains.
    expectFrame(ws.work, 3);
}

// Only the bytes the header's frames take are read, within the memory budget: a file with a
// huge (sparse) tail costs its frames, and frames that need more than the budget are refused.
TEST(AnimFile, ReadsOnlyWhatTheFramesTakeWithinTheBudget) {
    TempDir tmp;
    const fs::path path = tmp.path / "tail.avi";
    const std::vector<uint8_t> avi = handMadeAvi({.frames = 3});
    writeBytes(path, avi);
    ASSERT_EQ(::truncate(path.c_str(), off_t(8) << 30), 0);  // 8 GB, almost all of it a hole
    AnimFile file;
    ASSERT_FALSE(file.open(path));
    // The size is that of the film before the tail was added, so the hole was not read.
    EXPECT_EQ(file.bytes().size(), avi.size());

    MemoryBudget& budget = processMemoryBudget();
    // The budget belongs to the whole process. It is put back before the first ASSERT, since a
    // failed one leaves the test at once and later tests would run under the small limit.
    const int64_t total = budget.total();
    budget.setTotal(int64_t(1) << 20);
    const fs::path eight = tmp.path / "eight.avi";
    writeBytes(eight, handMadeAvi({.frames = 8}));
    const auto refused = file.open(eight);
    budget.setTotal(total);
    ASSERT_TRUE(refused);
    // Eight frames of 147456 pixel bytes are 1179648 bytes, over the 1048576 allowed. The message
    // rounds the need up to 2 MB.
    EXPECT_EQ(*refused, "Cannot open anim file: " + eight.string() + ": its frames need 2 MB, the limit is 1 MB");
    // The object held tail.avi until now; a refused open does not keep the earlier film.
    EXPECT_FALSE(file.isOpen());
}

TEST(AnimFrames, FfmpegFilesAreReadInOrderAndUpright) {
    TempDir tmp;
    const auto avi = ffmpegAvi(tmp.path, 10);
    if (!avi) GTEST_SKIP() << "ffmpeg is not installed";
    AnimFile file;
    ASSERT_FALSE(file.open(*avi));
    const auto bytes = file.bytes();
    const AnimHeader h = readAnimHeader(bytes);
    ASSERT_EQ(h.error, AnimError::None);
    EXPECT_EQ(h.frameCount, 10);
    EXPECT_TRUE(h.topDown) << "ffmpeg writes raw BGR top line first";
    // The layout the reader relies on: nothing but the frame chunks in the "movi" list.
    for (int k = 0; k < 10; ++k) {
        // firstFrame points at pixels, so 8 is taken off to reach the chunk header: four letters
        // of name, then the size. One stride takes you from a frame to the next.
        const size_t chunk = h.firstFrame - 8 + size_t(k) * kAnimFrameStride;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[chunk]), 2), "00") << k;
        // 256 x 192 pixels of 3 bytes are 147456. The size is stored low byte first.
        EXPECT_EQ(bytes[chunk + 4] | bytes[chunk + 5] << 8 | bytes[chunk + 6] << 16, 147456) << k;
    }
    WorkPicture w;
    for (int k = 1; k <= 10; ++k) {
        ASSERT_TRUE(readAnimFrame(bytes, h, k, w));
        expectFrame(w, k);
    }
    EXPECT_FALSE(readAnimFrame(bytes, h, 11, w)) << "the index after the frames is no frame";
}

TEST(AnimFrames, BottomUpFramesAreTurnedUpright) {
    const auto f = handMadeAvi({.frames = 3, .topDown = false});
    const AnimHeader h = readAnimHeader(f);
    ASSERT_FALSE(h.topDown);
    WorkPicture w;
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(readAnimFrame(f, h, k, w));
        expectFrame(w, k);
    }
    // The work picture still holds frame 3 from the loop, whose top right pixel is 3, 6, 9.
    const RgbImage shown = animFramePicture(w);
    EXPECT_EQ(shown.at(255, 0), packRgb(3, 6, 9));
}

TEST(AnimFrames, ATruncatedFrameIsNotRead) {
    // The header promises five frames and the file has two, so the count alone cannot tell whether
    // a frame is there.
    std::vector<uint8_t> f = handMadeAvi({.frames = 2, .frameCountField = 5});
    const AnimHeader h = readAnimHeader(f);
    f.pop_back();  // frame 2 lacks its last byte
    WorkPicture w;
    ASSERT_TRUE(readAnimFrame(f, h, 1, w));
    const WorkPicture before = w;
    EXPECT_FALSE(readAnimFrame(f, h, 2, w));
    // Frame 5 lies wholly past the end, unlike frame 2, which is one byte short.
    EXPECT_FALSE(readAnimFrame(f, h, 5, w));
    EXPECT_EQ(w.workRed, before.workRed) << "a refused frame leaves the work picture alone";
    EXPECT_EQ(animTruncatedText(2), "Anim file is truncated at frame 2");
}

// ---- convertFrame ---------------------------------------------------------------------------

void fillWork(WorkPicture& w, int r, int g, int b) {
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) w.red(x, y) = int16_t(r), w.green(x, y) = int16_t(g), w.blue(x, y) = int16_t(b);
}

// Adds up the pixel values themselves, so it counts ink only while each pixel is 0 or 1.
int inkPixels(const Screen& sc) {
    int n = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) n += sc.pixel(x, y);
    return n;
}

TEST(ConvertFrame, RecomputesGreyFromTheFrame) {
    Workspace ws;
    fillWork(ws.work, 255, 255, 255);
    // If this black grey plane were used, the white frame would come out as solid ink. fillWork
    // leaves grey alone, so convertFrame has to work it out.
    std::fill(ws.work.workGrey.begin(), ws.work.workGrey.end(), int16_t(0));  // the previous picture's grey
    Settings s;
    ASSERT_TRUE(convertFrame(ws, normaliseSettings(s), 0));
    EXPECT_EQ(inkPixels(ws.screen), 0) << "white frame, B/W solid: all paper";

    // With red and green left out, yellow has a grey of 0 and all 49152 pixels become ink.
    // Counting all three channels would give a light grey.
    s.red = false, s.green = false;  // grey from blue alone
    fillWork(ws.work, 255, 255, 0);
    ASSERT_TRUE(convertFrame(ws, normaliseSettings(s), 0));
    EXPECT_EQ(inkPixels(ws.screen), 256 * 192);
}

TEST(ConvertFrame, DrawsTheFrameButLeavesThePreviewAlone) {
    Workspace a, b;
    // Both workspaces get the same picture; one is converted by convertScreen and the other by
    // convertFrame, so the results can be compared directly.
    for (WorkPicture* w : {&a.work, &b.work})
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x)
                w->red(x, y) = int16_t((7 * x + 3 * y) & 255), w->green(x, y) = int16_t((x * y) & 255),
                w->blue(x, y) = int16_t((5 * y) & 255);
    Settings s;
    convertScreen(a, normaliseSettings(s), 7);
    // A marker colour that must survive the conversion, as a sign that the preview was not drawn.
    std::fill(b.screen.preview.begin(), b.screen.preview.end(), 0x123456u);
    ASSERT_TRUE(convertFrame(b, normaliseSettings(s), 7));
    EXPECT_EQ(b.resultView, a.resultView);
    EXPECT_EQ(b.screen.ink, a.screen.ink);
    EXPECT_TRUE(b.separateInkPaper) << "the converter's own conversions separate again";
    EXPECT_EQ(b.screen.preview[0], 0x123456u);
}

TEST(ConvertFrame, SkippedGroupsKeepThePreviousScreen) {
    Workspace ws;
    fillWork(ws.work, 255, 255, 255);
    // One set pixel tells a screen that was kept from one that was cleared.
    ws.screen.pixels[0] = 1;
    const Screen before = ws.screen;
    // convertsFrames and convertFrame have to agree on these modes: the first says no, and the
    // second returns false without touching the pixels.
    for (int mode : {100, 108, 250, 253, 350, 354, 400, 402}) {
        EXPECT_FALSE(convertsFrames(mode)) << mode;
        EXPECT_FALSE(convertFrame(ws, normaliseSettings({}), mode)) << mode;
    }
    EXPECT_EQ(ws.screen.pixels, before.pixels);
    for (int mode : {0, 14, 50, 58, 150, 156, 200, 205, 300, 306}) EXPECT_TRUE(convertsFrames(mode)) << mode;
}

TEST(ConvertFrame, RgbThreeConvertsOneChannelWhenAsked) {
    for (int mode : {203, 204}) {
        Workspace ws;
        fillWork(ws.work, 255, 0, 255);  // magenta: red and blue on, green off
        Settings s;
        struct Case { int channel; int16_t ink; bool lit; };
        // Channels 1, 2 and 3 are red, green and blue, with ZX inks 2, 4 and 1. Magenta has no
        // green, so channel 2 sets its ink but leaves the pixel unlit.
        for (const Case c : {Case{1, 2, true}, Case{2, 4, false}, Case{3, 1, true}}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " channel " + std::to_string(c.channel));
            ASSERT_TRUE(convertFrame(ws, normaliseSettings(s), mode, c.channel));
            EXPECT_EQ(ws.screen.ink[0], c.ink);
            EXPECT_EQ(ws.screen.paper[0], 0);
            EXPECT_EQ(ws.screen.bright[0], 1);
            EXPECT_EQ(ws.screen.pixels[0], c.lit ? 1 : 0);
        }
    }
}

// ---- Texts ----------------------------------------------------------------------------------

TEST(AnimTexts, NamesTitlesAndEstimates) {
    EXPECT_EQ(animFrameName(1), "000000001");
    EXPECT_EQ(animFrameName(123456789), "123456789");
    EXPECT_EQ(animProgressTitle(10, 10), "100% done, frame 10 of 10");
    // 200 / 3 is 66.7 and the title shows 66: the percentage is cut, not rounded.
    EXPECT_EQ(animProgressTitle(2, 3), "66% done, frame 2 of 3");
    EXPECT_EQ(frameConversionTimeText(17), "Frame conversion Time:17ms");
    struct Case { int ms, n, m; const char* text; };
    // The estimate is the time of one frame times the frames still to come: 2000 ms x (100 - 2) is
    // 196 s, or 3 min 16 s. Hours may pass 99, as 40 s x 9999 frames gives 111 h 6 min.
    for (const Case& c : {Case{2000, 2, 100, "Estimated end in :00h 03m 16s"},
                          Case{1000, 1, 3602, "Estimated end in :01h 00m 01s"},
                          Case{5, 9, 10, "Estimated end in :00h 00m 00s"},
                          Case{40000, 1, 10000, "Estimated end in :111h 06m 00s"}})
        EXPECT_EQ(estimatedEndText(c.ms, c.n, c.m), c.text) << c.ms << " " << c.n << " " << c.m;
}

TEST(AnimTexts, SelectorsAndFileNames) {
    const int kinds[] = {1, 6, 7, 11};
    // One row for each kind, one column for each of frames 1 to 4. 0 means there is no part to
    // choose; kinds 6 and 7 alternate between two parts, and kind 11 goes through three and starts
    // again.
    const int expected[][4] = {{0, 0, 0, 0}, {1, 2, 1, 2}, {1, 2, 1, 2}, {1, 2, 3, 1}};
    for (size_t i = 0; i < std::size(kinds); ++i)
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(animScreenSelector(kinds[i], n), expected[i][n - 1]) << kinds[i] << " " << n;

    RawOptions raw;
    EXPECT_EQ(animFrameTarget(7, SaveFormat::Raw, 0, raw).fileName, "000000007.scr");
    EXPECT_EQ(animFrameTarget(7, SaveFormat::Raw, 2, raw).fileName, "000000007.mlt");
    EXPECT_EQ(animFrameTarget(7, SaveFormat::Raw, 6, raw).fileName, "000000007.lcm");
    EXPECT_EQ(animFrameTarget(7, SaveFormat::Raw, 19, raw).fileName, "000000007.ss4");
    EXPECT_EQ(animFrameTarget(7, SaveFormat::Png, 2, raw).fileName, "000000007.png");
    const AnimFrameTarget rgb3 = animFrameTarget(7, SaveFormat::Raw, 11, raw);
    EXPECT_EQ(rgb3.fileName, "000000007.scr");
    // A single frame of kind 11 holds one channel only, so it is saved as an ordinary screen of
    // kind 1.
    EXPECT_EQ(rgb3.kind, 1);
    raw.encoding = Encoding::TimexPentagon;  // a Timex/Pentagon multicolour frame is a .scr
    EXPECT_EQ(animFrameTarget(7, SaveFormat::Raw, 2, raw).fileName, "000000007.scr");
    raw.encoding = Encoding::Sm2;
    EXPECT_EQ(animFrameTarget(7, SaveFormat::Raw, 2, raw).fileName, "000000007.ss2");
}

// ---- Whole runs -----------------------------------------------------------------------------

struct RunResult {
    // One entry for each call of next, so a frame that ended the run is in here too.
    std::vector<FrameOutcome> frames;
    SaveResult started, finished;
    std::vector<std::string> errors;
};

// Keeps the order a run needs: start, then next until done, then finish. When start fails no frame
// is asked for, but finish is still called and its result kept. The run works on the caller's
// bytes and Workspace, which must both outlive the call.
RunResult runAll(std::span<const uint8_t> bytes, Workspace& ws, const AnimRunSetup& setup) {
    RunResult r;
    const AnimHeader h = readAnimHeader(bytes);
    const Reporter rep = quietReporter(&r.errors);
    AnimationRun run(bytes, h, ws, setup, rep);
    r.started = run.start();
    if (r.started.saved)
        while (!run.done()) r.frames.push_back(run.next());
    r.finished = run.finish();
    return r;
}

TEST(AnimRun, TenFramesRawInBwSolid) {
    TempDir tmp;
    const auto avi = ffmpegAvi(tmp.path, 10);
    if (!avi) GTEST_SKIP() << "ffmpeg is not installed";
    const auto bytes = readBytes(*avi);
    const fs::path out = tmp.path / "out";
    fs::create_directory(out);
    Workspace ws;
    AnimRunSetup setup;
    setup.mode = 0;
    setup.dir = out;
    const RunResult r = runAll(bytes, ws, setup);
    ASSERT_EQ(r.frames.size(), 10u);
    EXPECT_TRUE(r.errors.empty());
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(r.frames[size_t(k - 1)].status, FrameStatus::Saved);
        const auto scr = readBytes(out / (animFrameName(k) + ".scr"));
        ASSERT_EQ(scr.size(), 6912u);
        // Line 0 (top): white (paper) for 16 k pixels, then ink; line 191 starts with ink.
        for (int b = 0; b < 32; ++b) EXPECT_EQ(scr[size_t(b)], b < 2 * k ? 0x00 : 0xFF) << b;
        EXPECT_EQ(scr[0x17E0] & 0x80, 0x80) << "bottom line, first pixel: orange is dark, ink";
    }
    // Ten entries in the folder means that no temporary file was left beside the frames.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator{}), 10);
}

TEST(AnimRun, RgbThreeFramesCycleTheirChannel) {
    const auto bytes = handMadeAvi({.frames = 4});
    TempDir tmp;
    Workspace ws;
    AnimRunSetup setup;
    setup.mode = 203;
    setup.dir = tmp.path;
    const RunResult r = runAll(bytes, ws, setup);
    ASSERT_EQ(r.frames.size(), 4u);
    // 0x40 is the bright bit and the low three bits are the ink: 2, 4, 1. Frame 4 begins the cycle
    // again with red.
    const uint8_t attribute[] = {0x42, 0x44, 0x41, 0x42};  // bright, paper 0, ink red / green / blue
    for (int k = 1; k <= 4; ++k) {
        const auto scr = readBytes(tmp.path / (animFrameName(k) + ".scr"));
        ASSERT_EQ(scr.size(), 6912u) << k;
        EXPECT_EQ(scr[6144], attribute[k - 1]) << k;
        // The first and last of the 768 attributes stand for the whole screen having one colour.
        EXPECT_EQ(scr[6912 - 1], attribute[k - 1]) << k;
    }
}

// One file of a tape, put together from two blocks: name and start come from the header, data from
// the block after it. The name keeps its padding to ten characters, and data is without flag and
// checksum.
struct TapeFile {
    std::string name;
    int start = 0;
    std::vector<uint8_t> data;
};

// The CODE files of a TAP image as libspectrum reads them.
std::vector<TapeFile> readTapFiles(const std::vector<uint8_t>& bytes, std::string& problem) {
    std::vector<TapeFile> files;
    // A static local is set up once, so the library is initialised on the first call and its
    // result remembered for later ones.
    static const bool ready = libspectrum_init() == LIBSPECTRUM_ERROR_NONE;
    // The comma sets problem first and then returns the list. On success problem is left as it
    // was, so callers pass an empty string.
    if (!ready) return problem = "libspectrum_init", files;
    libspectrum_tape* tape = libspectrum_tape_alloc();
    if (libspectrum_tape_read(tape, bytes.data(), bytes.size(), LIBSPECTRUM_ID_TAPE_TAP, nullptr) !=
        LIBSPECTRUM_ERROR_NONE) {
        libspectrum_tape_free(tape);
        return problem = "libspectrum refused the tape", files;
    }
    libspectrum_tape_iterator it;
    for (libspectrum_tape_block* b = libspectrum_tape_iterator_init(&it, tape); b;
         b = libspectrum_tape_iterator_next(&it)) {
        const uint8_t* d = libspectrum_tape_block_data(b);
        const size_t n = libspectrum_tape_block_data_length(b);
        // A header block is 19 bytes with flag 0. The name is at bytes 2 to 11 and the start
        // address at 14 and 15, low byte first.
        if (n == 19 && d[0] == 0) {
            files.push_back({std::string(reinterpret_cast<const char*>(d + 2), 10), d[14] | d[15] << 8, {}});
        } else if (n >= 2 && d[0] == 0xFF && !files.empty()) {
            // Drops the flag in front and the checksum behind, so a block of 6914 bytes gives
            // 6912.
            files.back().data.assign(d + 1, d + n - 1);
        } else {
            // This also catches data that comes before any header. Reading goes on, so the list
            // still shows what else the tape has.
            problem = "unexpected block";
        }
    }
    libspectrum_tape_free(tape);
    return files;
}

TEST(AnimRun, OneTapeHoldsEveryFrame) {
    struct Case {
        int mode;
        std::vector<std::string> names;
        size_t length;
    };
    // The name is the nine-digit frame number plus a tenth character: a space, the number of the
    // part, or the letter of the channel. It has to change with the frame as the part does.
    const Case cases[] = {
        {0, {"000000001 ", "000000002 ", "000000003 "}, 6912},
        {200, {"0000000011", "0000000022", "0000000031"}, 6144},   // the two screens alternate
        {203, {"000000001R", "000000002G", "000000003B"}, 6912},   // one channel per frame
    };
    const auto bytes = handMadeAvi({.frames = 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TempDir tmp;
        Workspace ws;
        AnimRunSetup setup;
        setup.mode = c.mode;
        setup.dir = tmp.path;
        setup.save.format = SaveFormat::Tap;
        setup.save.fileName = "film";
        const RunResult r = runAll(bytes, ws, setup);
        EXPECT_TRUE(r.finished.saved);
        // The frames share one tape, and no temporary file stays behind once the run has finished.
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path), fs::directory_iterator{}), 1) << "one file";
        std::string problem;
        const auto files = readTapFiles(readBytes(tmp.path / "film.tap"), problem);
        EXPECT_EQ(problem, "");
        ASSERT_EQ(files.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(files[i].name, c.names[i]);
            EXPECT_EQ(files[i].data.size(), c.length);
        }
        if (c.mode == 0) {  // frame 2's top line: 32 paper pixels, then ink
            // Frame 2 has 16 x 2 = 32 white pixels, which are bytes 0 to 3; byte 4 is the first
            // with ink.
            EXPECT_EQ(files[1].data[3], 0x00);
            EXPECT_EQ(files[1].data[4], 0xFF);
        }
    }
}

TEST(AnimRun, TruncatedFileEndsTheRunAndKeepsWhatWasWritten) {
    std::vector<uint8_t> bytes = handMadeAvi({.frames = 3, .frameCountField = 6});
    bytes.resize(bytes.size() - 1000);  // frame 3 cut short
    for (SaveFormat format : {SaveFormat::Raw, SaveFormat::Tap}) {
        TempDir tmp;
        Workspace ws;
        AnimRunSetup setup;
        setup.dir = tmp.path;
        setup.save.format = format;
        setup.save.fileName = "film";
        const RunResult r = runAll(bytes, ws, setup);
        // Two saved frames and the one that could not be read. The run stops there, though the
        // header promises six.
        ASSERT_EQ(r.frames.size(), 3u);
        EXPECT_EQ(r.frames[2].status, FrameStatus::Truncated);
        EXPECT_EQ(r.frames[2].message, "Anim file is truncated at frame 3");
        if (format == SaveFormat::Raw) {
            EXPECT_EQ(r.errors, std::vector<std::string>{"Anim file is truncated at frame 3"});
            EXPECT_TRUE(fs::exists(tmp.path / "000000002.scr"));
            EXPECT_FALSE(fs::exists(tmp.path / "000000003.scr"));
        } else {
            // Nothing was at the tape's name, so the frames so far take it, and the report says so.
            EXPECT_EQ(r.errors, std::vector<std::string>{"Anim file is truncated at frame 3; frames 1 to 2 are saved in " +
                                                         (tmp.path / "film.tap").string()});
            std::string problem;
            EXPECT_EQ(readTapFiles(readBytes(tmp.path / "film.tap"), problem).size(), 2u);
        }
    }
}

// A run that ends in error never replaces a file, even one the user agreed to replace: the
// frames so far go beside it, under the first free "-partial" name.
TEST(AnimRun, TruncatedTapeKeepsTheOldTape) {
    std::vector<uint8_t> bytes = handMadeAvi({.frames = 3, .frameCountField = 6});
    bytes.resize(bytes.size() - 1000);
    TempDir tmp;
    writeBytes(tmp.path / "film.tap", {1, 2, 3});
    // Both the tape's own name and the first partial name are taken, so the next free one is
    // "-partial-2".
    writeBytes(tmp.path / "film-partial.tap", {4});
    Workspace ws;
    AnimRunSetup setup;
    setup.dir = tmp.path;
    setup.save.format = SaveFormat::Tap;
    setup.save.fileName = "film";
    // The reporter answers yes to questions about replacing, and film.tap must still not change.
    const RunResult r = runAll(bytes, ws, setup);
    EXPECT_EQ(readBytes(tmp.path / "film.tap"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(readBytes(tmp.path / "film-partial.tap"), std::vector<uint8_t>{4});
    const fs::path partial = tmp.path / "film-partial-2.tap";
    std::string problem;
    EXPECT_EQ(readTapFiles(readBytes(partial), problem).size(), 2u) << problem;
    // finish reports the name really used, not the one asked for, so a caller can show where the
    // frames went.
    EXPECT_EQ(r.finished.path, partial);
    EXPECT_EQ(r.errors, std::vector<std::string>{"Anim file is truncated at frame 3; frames 1 to 2 are saved in " +
                                                 partial.string()});

    // No frame at all: no tape is written, and the old one stays.
    std::vector<uint8_t> empty = handMadeAvi({.frames = 1, .frameCountField = 2});
    empty.resize(empty.size() - 1000);
    const RunResult none = runAll(empty, ws, setup);
    EXPECT_EQ(none.errors, std::vector<std::string>{"Anim file is truncated at frame 1; no tape saved"});
    // "-partial-2" is taken by the first run, so this is the name a second partial tape would have
    // got.
    EXPECT_FALSE(fs::exists(tmp.path / "film-partial-3.tap"));
    EXPECT_EQ(readBytes(tmp.path / "film.tap"), (std::vector<uint8_t>{1, 2, 3}));
}

// A full disk (or any failed write) ends the run at that frame with one report naming the file
// and the reason; a tape that failed is dropped and the old one stays.
TEST(AnimRun, FailedWriteStopsTheRunWithOneReport) {
    const auto bytes = handMadeAvi({.frames = 5});
    for (SaveFormat format : {SaveFormat::Raw, SaveFormat::Png, SaveFormat::Tap}) {
        SCOPED_TRACE(int(format));
        TempDir tmp;
        writeBytes(tmp.path / "film.tap", {1, 2, 3});
        Workspace ws;
        AnimRunSetup setup;
        setup.dir = tmp.path;
        setup.save.format = format;
        setup.save.fileName = "film";
        int writes = 0;
        // The hook returns the error a step should fail with, or 0 to let it pass. Only writes are
        // counted: the first two pass and every later one fails as on a full disk.
        setFileFaultHook([&writes](FileStep step) { return step == FileStep::Write && ++writes > 2 ? ENOSPC : 0; });
        const RunResult r = runAll(bytes, ws, setup);
        // The hook holds a reference to writes, so it must be removed before that variable goes
        // out of scope.
        setFileFaultHook(nullptr);
        const bool tape = format == SaveFormat::Tap;
        // Frames 1 and 2 pass and frame 3 fails in all three formats, so the tape too is written
        // frame by frame and not in one go at the end.
        ASSERT_EQ(r.frames.size(), 3u);
        EXPECT_EQ(r.frames[2].status, FrameStatus::NotSaved);
        ASSERT_EQ(r.errors.size(), 1u);
        const fs::path named = tape ? tmp.path / "film.tap" : tmp.path / r.frames[2].save.path.filename();
        EXPECT_EQ(r.errors[0], "Cannot open file for saving. " + named.string() + ": No space left on device");
        EXPECT_EQ(r.frames[2].save.message, r.errors[0]);
        // Frame files already written are kept and finish succeeds for them. A tape is all or
        // nothing here, so its finish fails.
        EXPECT_EQ(r.finished.saved, !tape);
        if (tape) {
            EXPECT_EQ(readBytes(tmp.path / "film.tap"), (std::vector<uint8_t>{1, 2, 3}));
        } else {
            EXPECT_TRUE(fs::exists(r.frames[1].save.path));
            EXPECT_FALSE(fs::exists(named));
        }
    }
}

// Frame files are named as they come and wait for the disk once, when the run finishes; a flush
// that fails there fails the run with one report.
TEST(AnimRun, FrameFilesWaitForTheDiskOnceAtTheEnd) {
    const auto bytes = handMadeAvi({.frames = 5});
    for (int fault : {0, EIO}) {
        SCOPED_TRACE(fault);
        TempDir tmp;
        Workspace ws;
        AnimRunSetup setup;
        setup.dir = tmp.path;
        int syncs = 0;
        // The count is raised before it is tested and so is never 0: the condition only counts the
        // flushes, and fault decides whether they fail.
        setFileFaultHook([&](FileStep step) { return step == FileStep::Sync && ++syncs ? fault : 0; });
        const RunResult r = runAll(bytes, ws, setup);
        setFileFaultHook(nullptr);
        ASSERT_EQ(r.frames.size(), 5u);
        // Frames are reported as saved before the flush, so even with the fault the failure is
        // seen in finish and not in a frame.
        EXPECT_EQ(r.frames[4].status, FrameStatus::Saved);
        EXPECT_EQ(syncs, 1);
        EXPECT_EQ(r.finished.saved, fault == 0);
        if (fault) {
            ASSERT_EQ(r.errors.size(), 1u);
            // The single flush is for the folder's files together, so the error names the folder.
            EXPECT_EQ(r.errors[0], "Cannot open file for saving. " + tmp.path.string() + ": Input/output error");
        } else {
            EXPECT_TRUE(r.errors.empty());
        }
    }
}

TEST(AnimRun, PictureFramesShowTheirOwnFrame) {
    const auto bytes = handMadeAvi({.frames = 2});
    TempDir tmp;
    Workspace ws;
    AnimRunSetup setup;
    setup.mode = 7;
    setup.dir = tmp.path;
    setup.save.format = SaveFormat::Bmp;
    const RunResult r = runAll(bytes, ws, setup);
    ASSERT_EQ(r.frames.size(), 2u);
    const auto one = readBytes(tmp.path / "000000001.bmp"), two = readBytes(tmp.path / "000000002.bmp");
    // 54 bytes of headers, then 768 bytes a row. 768 is a multiple of 4, so BMP adds no padding
    // and the file is 147510 bytes.
    ASSERT_EQ(one.size(), 54u + 256 * 192 * 3);
    EXPECT_NE(one, two);
    // BMP rows run bottom-up: the top line is the last row; pixel 20 is white in frame 2 only.
    const size_t topRow = 54 + size_t(191) * 256 * 3;
    // The white bar ends after pixel 15 in frame 1 and after pixel 31 in frame 2, so pixel 20
    // tells the two apart.
    EXPECT_EQ(one[topRow + 20 * 3], 0);
    EXPECT_GT(two[topRow + 20 * 3], 0);
}

TEST(AnimRun, TapeThatCannotBeOpenedEndsBeforeAnyFrame) {
    const auto bytes = handMadeAvi({.frames = 2});
    Workspace ws;
    AnimRunSetup setup;
    setup.dir = "/nonexistent-dir";
    setup.save.format = SaveFormat::Tap;
    setup.save.fileName = "film";
    const RunResult r = runAll(bytes, ws, setup);
    // The tape is opened by start, so a bad folder is found before any frame is converted.
    EXPECT_FALSE(r.started.saved);
    EXPECT_EQ(r.started.message, "Cannot open file for saving. /nonexistent-dir/film.tap: No such file or directory");
    EXPECT_TRUE(r.frames.empty());

    // The folder is still the one that does not exist, yet the answer is about the name: the name
    // is checked first.
    setup.save.fileName = "bad:name";
    EXPECT_EQ(runAll(bytes, ws, setup).started.message, "File name not valid, not saved.");
}

TEST(AnimRun, SeededFramesConvertAlikeInAnyWorkspace) {
    // Frame 2 converted after frame 1, or alone in a fresh copy, gives the same screen.
    const auto bytes = handMadeAvi({.frames = 2});
    const AnimHeader h = readAnimHeader(bytes);
    AnimRunSetup setup;
    setup.mode = 1;  // the random dither
    setup.seed = 42;
    Workspace base;
    AnimationRun run(bytes, h, base, setup, quietReporter());
    // a goes through frames 1 and 2 while b only sees frame 2. They can agree only if the dither
    // depends on the seed and the frame, not on what the Workspace converted before.
    Workspace a = base, b = base;
    for (int n : {1, 2}) {
        ASSERT_TRUE(run.loadFrame(a, n));
        run.convertRunFrame(a, n);
    }
    ASSERT_TRUE(run.loadFrame(b, 2));
    run.convertRunFrame(b, 2);
    EXPECT_EQ(a.screen.pixels, b.screen.pixels);
}

// Decoded, converted and handed back by several threads, frames are those one thread makes, in
// order; a file cut short ends them at the missing frame; a pipeline dropped half-way stops.
TEST(FramePipeline, FramesComeInOrderAsOneThreadMakesThem) {
    const auto bytes = handMadeAvi({.frames = 8});
    const AnimHeader h = readAnimHeader(bytes);
    AnimRunSetup setup;
    setup.mode = 1;  // the random dither: a frame converted with another frame's seed differs
    setup.seed = 9;
    Workspace base;
    AnimationRun run(bytes, h, base, setup, quietReporter());
    // The reference screens: each frame is converted on its own in a fresh copy of base, so none
    // can lean on the one before it.
    std::vector<ZeroedBuffer<uint8_t>> alone;
    for (int n = 1; n <= 8; ++n) {
        Workspace ws = base;
        ASSERT_TRUE(run.loadFrame(ws, n));
        run.convertRunFrame(ws, n);
        alone.push_back(ws.screen.pixels);
    }
    for (int converters : {1, 2, 3}) {
        SCOPED_TRACE(converters);
        // The same run serves every pipeline, and the number of converters must not change a
        // pixel.
        FramePipeline frames(run, base, converters);
        for (int n = 1; n <= 8; ++n) {
            const Workspace* ws = frames.take(n);
            ASSERT_NE(ws, nullptr) << n;
            // The screen is compared before release, which gives the Workspace back to the
            // pipeline.
            EXPECT_EQ(ws->screen.pixels, alone[size_t(n - 1)]) << n;
            frames.release(n);
        }
    }
    std::vector<uint8_t> cut = handMadeAvi({.frames = 3, .frameCountField = 6});
    cut.resize(cut.size() - 1000);
    AnimationRun shortRun(cut, readAnimHeader(cut), base, setup, quietReporter());
    FramePipeline frames(shortRun, base, 2);
    for (int n : {1, 2}) {
        EXPECT_NE(frames.take(n), nullptr) << n;
        frames.release(n);
    }
    // The header promises six frames, but take has to answer with null at the cut one instead of
    // waiting for a frame that cannot come.
    EXPECT_EQ(frames.take(3), nullptr);
    // Goes out of scope with frame 1 not released and seven frames not taken. Its destructor has
    // to end the threads, and as it is declared last it does so while run and base still exist.
    FramePipeline dropped(run, base, 2);
    EXPECT_NE(dropped.take(1), nullptr);
}

}  // namespace
}  // namespace vextor
