// Video input: choosing frames by time, decoding through the video plugin (checked against the
// frames the ffmpeg program itself extracts as PNG), refusing broken files, and which reader an
// animation file goes to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "anim/animation_input.h"
#include "anim/video_reader.h"
#include "base/progress_meter.h"
#include "modes/driver.h"
#include "picture/decode.h"
#include "test_anim_fixture.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

namespace fs = std::filesystem;
using testanim::TempDir;

// The spaces around the name in the grep pattern make it match a whole word, so "mpeg4" is not
// found inside a longer encoder name. The exit status is that of grep, the last command of the
// pipe: 0 only when a line matched.
bool ffmpegHas(const std::string& encoder) {
    return testanim::haveFfmpeg() &&
           std::system(("ffmpeg -hide_banner -encoders 2>/dev/null | grep -q ' " + encoder + " '").c_str()) == 0;
}

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A 320x240 test pattern clip of `frames` frames at 10 fps, moving so every frame differs.
fs::path makeClip(const fs::path& dir, const std::string& name, const std::string& codecArgs, int frames = 6) {
    const fs::path clip = dir / name;
    // codecArgs stand after the input and just before the output name, so ffmpeg takes them as
    // output options; "-s 256x192" there scales the written clip, not the test pattern.
    const std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc2=size=320x240:rate=10 -frames:v " +
                            std::to_string(frames) + " " + codecArgs + " '" + clip.string() + "'";
    // An empty path stands for a failed ffmpeg run.
    return run(cmd) ? clip : fs::path();
}

// The ffmpeg program's own reading of the clip: every frame as an rgb24 PNG.
std::vector<RgbImage> ffmpegFrames(const fs::path& clip, const fs::path& dir) {
    const fs::path pattern = dir / "frame%03d.png";
    std::vector<RgbImage> out;
    // With "-vsync passthrough" ffmpeg writes each decoded frame once, instead of repeating or
    // dropping some to hold a constant rate; otherwise the PNG numbers would not line up with the
    // frames of the clip. A failed run gives an empty list, which the callers' size checks catch.
    if (!run("ffmpeg -v error -y -i '" + clip.string() + "' -pix_fmt rgb24 -vsync passthrough '" + pattern.string() +
             "'"))
        return out;
    // ffmpeg numbers its images from 1, and the first number without a readable PNG ends the list.
    // Images left in the directory by an earlier, longer clip would be read too, so each clip
    // needs a directory of its own.
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%03d.png", n);
        auto bytes = readWholeFile((dir / name).string());
        if (!bytes) break;
        auto picture = decodePng(*bytes);
        if (!picture) break;
        out.push_back(std::move(*picture));
    }
    return out;
}

// ---- Choosing frames ---------------------------------------------------------------------------

TEST(VideoFrameChoice, ByTimeRateAndStep) {
    const std::vector<double> tenFps = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    // The last frame has no successor to end it, so it takes the length of the step before: 2.0 -
    // 0.6 = 1.4 s, which ends it at 3.4 s. A start of 3.3 therefore still finds frame 3, and 3.5
    // finds nothing.
    const std::vector<double> uneven = {0.0, 0.5, 0.6, 2.0};  // a still held, as GIFs do
    struct Case {
        const char* what;
        const std::vector<double>* times;
        FrameSelection selection;
        std::vector<int> frames;
    };
    // With a rate, frames are sampled at start + k / fps and each sample takes the frame showing
    // then. At 2 fps the uneven times are sampled at 0, 0.5, 1, 1.5, 2, 2.5 and 3 s, giving 0, 1,
    // 2, 2, 3, 3, 3. The step given by "every" counts samples, not source frames: 5 fps picks 0,
    // 2, 4, 6, 8, and every second of those is 0, 4, 8.
    const Case cases[] = {
        {"every frame", &tenFps, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"start on a frame", &tenFps, {.start = 0.3}, {3, 4, 5, 6, 7, 8, 9}},
        {"start inside a frame takes the one showing", &tenFps, {.start = 0.35}, {3, 4, 5, 6, 7, 8, 9}},
        {"duration ends before the frame at its end", &tenFps, {.start = 0.2, .duration = 0.3}, {2, 3, 4}},
        {"duration past the end", &tenFps, {.start = 0.8, .duration = 5}, {8, 9}},
        {"start past the end", &tenFps, {.start = 3}, {}},
        {"lower rate drops", &tenFps, {.fps = 5}, {0, 2, 4, 6, 8}},
        {"higher rate repeats", &tenFps, {.duration = 0.2, .fps = 20}, {0, 0, 1, 1}},
        {"every third", &tenFps, {.every = 3}, {0, 3, 6, 9}},
        {"rate, then every second", &tenFps, {.fps = 5, .every = 2}, {0, 4, 8}},
        {"rate over a held still", &uneven, {.fps = 2}, {0, 1, 2, 2, 3, 3, 3}},
        {"the last frame lasts as long as the step before it", &uneven, {.start = 3.3}, {3}},
        {"and no longer", &uneven, {.start = 3.5}, {}},
        {"zero duration", &tenFps, {.duration = 0}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(selectFrames(*c.times, c.selection), c.frames) << c.what;
    // With no times at all there is no last step to measure either; the result must simply be
    // empty.
    EXPECT_TRUE(selectFrames({}, {}).empty());
}

// ---- Decoding ------------------------------------------------------------------------------------

struct ClipCase {
    const char* encoder;  // needed by ffmpeg to make the clip
    const char* name;
    // Handed to makeClip as codecArgs. Empty for the GIF, where ffmpeg chooses the encoder from
    // the file extension.
    const char* args;
};

constexpr ClipCase kClips[] = {
    {"libx264", "h264.mp4", "-c:v libx264 -pix_fmt yuv420p"},
    {"mpeg4", "mpeg4.mp4", "-c:v mpeg4 -q:v 3"},
    {"libvpx", "vp8.webm", "-c:v libvpx -b:v 1M"},
    {"gif", "anim.gif", ""},
    {"mpeg4", "compressed.avi", "-c:v mpeg4"},
};

// Each frame fitted and converted from the video gives what the same frame extracted by ffmpeg
// as a PNG gives when fitted and converted the same way.
TEST(VideoInput, FramesMatchTheOnesFfmpegExtracts) {
    if (!testanim::haveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    // Original size, original size cut at a snapped offset, automatic resize, and the two fits that
    // keep the aspect ratio (on a 4:3 frame both are the stretch, and the offset has no room).
    const FitState fits[] = {FitState{}, FitState{Fitting::Original, {40, 30}, 2, 0}, FitState{Fitting::Auto, {}, 0, 0},
                             FitState{Fitting::Contain, {}, 0, 0}, FitState{Fitting::Cover, {3, -2}, 0, 0}};
    for (const ClipCase& c : kClips) {
        // An encoder this ffmpeg lacks leaves out its clip only; the other formats are still
        // compared.
        if (!ffmpegHas(c.encoder)) continue;
        // Declared inside the loop because ffmpegFrames uses the same image names for every clip.
        TempDir tmp;
        const fs::path clip = makeClip(tmp.path, c.name, c.args);
        ASSERT_FALSE(clip.empty()) << c.name;
        const std::vector<RgbImage> expected = ffmpegFrames(clip, tmp.path);
        ASSERT_EQ(expected.size(), 6u) << c.name;
        for (const FitState& fit : fits) {
            // The fit is part of what a video is opened with, so each fit opens the clip again.
            VideoOpen video = openVideo(clip.string(), VideoInput{FrameSelection{}, fit});
            ASSERT_TRUE(video.source) << c.name << ": " << video.error;
            ASSERT_EQ(video.source->frameCount(), 6) << c.name;
            Workspace fromVideo, fromPng;
            for (int n = 1; n <= 6; ++n) {
                ASSERT_TRUE(video.source->load(n, fromVideo.work)) << c.name << " frame " << n;
                // load() counts frames from 1 and the vector of PNGs from 0, hence n - 1.
                loadFittedFrame(expected[size_t(n - 1)], fit, fromPng.work);
                // Both sides go through the same mode and settings, so a difference below can only
                // come from the decoding or the fitting.
                for (Workspace* ws : {&fromVideo, &fromPng}) ASSERT_TRUE(convertFrame(*ws, normaliseSettings({}), 7));
                EXPECT_EQ(animFramePicture(fromVideo.work), animFramePicture(fromPng.work))
                    << c.name << " frame " << n << " offset " << fit.offset.x;
                EXPECT_EQ(fromVideo.resultView, fromPng.resultView) << c.name << " frame " << n;
            }
            // One past the last frame must be refused, not answered with the last picture again.
            EXPECT_FALSE(video.source->load(7, fromVideo.work));
        }
    }
}

// A phone clip stands on its side in the file and says so in its display matrix: its frames
// come upright, as the ffmpeg program shows them, whichever quarter turn it records.
TEST(VideoInput, RotatedClipsComeUpright) {
    if (!ffmpegHas("libx264")) GTEST_SKIP() << "ffmpeg with libx264 is not installed";
    TempDir tmp;
    const fs::path plain = makeClip(tmp.path, "plain.mp4", "-c:v libx264 -pix_fmt yuv420p", 3);
    ASSERT_FALSE(plain.empty());
    for (int rotation : {90, 180, 270}) {
        const fs::path clip = tmp.path / ("rotated" + std::to_string(rotation) + ".mp4");
        // "-c copy" keeps the coded pictures at 320x240 and changes only the recorded rotation, so
        // the turn has to be made by whoever reads the clip.
        ASSERT_TRUE(run("ffmpeg -v error -y -i '" + plain.string() + "' -c copy -metadata:s:v:0 rotate=" +
                        std::to_string(rotation) + " '" + clip.string() + "'"));
        // Each rotation gets its own subdirectory, since the image names are the same for all
        // three.
        const fs::path frames = tmp.path / std::to_string(rotation);
        fs::create_directories(frames);
        const std::vector<RgbImage> expected = ffmpegFrames(clip, frames);
        ASSERT_EQ(expected.size(), 3u) << rotation;
        // A quarter turn swaps the sides, 320x240 to 240x320, while a half turn keeps them. For 90
        // and 270 this also proves that ffmpeg recorded the rotation; without it the comparison
        // would only cover unturned frames.
        EXPECT_EQ(expected[0].width, rotation == 180 ? 320 : 240) << rotation;
        // Cover fills the screen from an upright 240x320 frame as phone clips want.
        const FitState fit{Fitting::Cover, {0, 10}, 0, 0};
        VideoOpen video = openVideo(clip.string(), VideoInput{FrameSelection{}, fit});
        ASSERT_TRUE(video.source) << video.error;
        Workspace fromVideo, fromPng;
        for (int n = 1; n <= 3; ++n) {
            ASSERT_TRUE(video.source->load(n, fromVideo.work)) << rotation << " frame " << n;
            loadFittedFrame(expected[size_t(n - 1)], fit, fromPng.work);
            for (Workspace* ws : {&fromVideo, &fromPng}) ASSERT_TRUE(convertFrame(*ws, normaliseSettings({}), 7));
            EXPECT_EQ(animFramePicture(fromVideo.work), animFramePicture(fromPng.work)) << rotation << " frame " << n;
            EXPECT_EQ(fromVideo.resultView, fromPng.resultView) << rotation << " frame " << n;
        }
    }
}

TEST(VideoInput, ChosenFramesAreTheFramesAtThoseTimes) {
    if (!ffmpegHas("libx264")) GTEST_SKIP() << "ffmpeg with libx264 is not installed";
    TempDir tmp;
    const fs::path clip = makeClip(tmp.path, "clip.mp4", "-c:v libx264 -pix_fmt yuv420p", 10);
    const std::vector<RgbImage> all = ffmpegFrames(clip, tmp.path);
    ASSERT_EQ(all.size(), 10u);
    // From 0.3 s at 5 frames a second, every second one: source frames 3, 7.
    VideoOpen video = openVideo(clip.string(), VideoInput{FrameSelection{0.3, -1, 5, 2}, FitState{}});
    ASSERT_TRUE(video.source) << video.error;
    // The samples fall at 0.3, 0.5, 0.7 and 0.9 s, which are source frames 3, 5, 7 and 9; every
    // second one leaves 3 and 7. The duration of -1 sets no limit.
    ASSERT_EQ(video.source->frameCount(), 2);
    Workspace ws, expected;
    for (int n = 1; n <= 2; ++n) {
        ASSERT_TRUE(video.source->load(n, ws.work));
        // Numbers passed to load() count the chosen frames, not those of the clip: 1 is source
        // frame 3 and 2 is source frame 7.
        loadFittedFrame(all[size_t(n == 1 ? 3 : 7)], {}, expected.work);
        EXPECT_EQ(animFramePicture(ws.work), animFramePicture(expected.work)) << "frame " << n;
    }
}

TEST(VideoInput, BrokenFilesAreRefusedWithAReason) {
    if (!ffmpegHas("libx264")) GTEST_SKIP() << "ffmpeg with libx264 is not installed";
    TempDir tmp;
    const fs::path clip = makeClip(tmp.path, "clip.mp4", "-c:v libx264 -pix_fmt yuv420p", 10);
    auto bytes = *readWholeFile(clip.string());
    // The stream is a temporary that closes at the end of its statement, so the content is on disk
    // before the path is returned and opened.
    auto write = [&](const std::string& name, std::vector<uint8_t> content) {
        std::ofstream(tmp.path / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
        return (tmp.path / name).string();
    };
    // ffmpeg by default writes the index of an MP4 after the frame data, so the first third of the
    // file has lost the table that locates the frames. The other three have no video structure at
    // all, or no file.
    const std::string refused[] = {
        write("truncated.mp4", {bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 3)}),
        write("noise.mp4", std::vector<uint8_t>(5000, 0x5A)),
        write("empty.mp4", {}),
        (tmp.path / "missing.mp4").string(),
    };
    for (const std::string& path : refused) {
        const VideoOpen video = openVideo(path, {});
        EXPECT_FALSE(video.source) << path;
        EXPECT_FALSE(video.error.empty()) << path;
    }
    // Damage inside the frame data: whatever can be decoded loads, nothing crashes, and a frame
    // that cannot be had says so.
    std::vector<uint8_t> damaged = bytes;
    // XOR with a nonzero value changes every byte it touches. The run is up to 2000 bytes from the
    // middle, and the second bound stops it at the end of a shorter file.
    for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 2000 && i < damaged.size(); ++i) damaged[i] ^= 0xA5;
    VideoOpen video = openVideo(write("damaged.mp4", damaged), {});
    // Refusing the damaged file outright is accepted as well. If it opens, frames are loaded up to
    // the first failure, which must carry a reason.
    if (video.source) {
        Workspace ws;
        for (int n = 1; n <= video.source->frameCount(); ++n)
            if (!video.source->load(n, ws.work)) {
                EXPECT_FALSE(video.source->failure(n).empty());
                break;
            }
    }
}

// ---- Which reader ------------------------------------------------------------------------------

TEST(AnimationInput, UncompressedScreenSizeAviKeepsItsReader) {
    if (!ffmpegHas("mpeg4")) GTEST_SKIP() << "ffmpeg is not installed";
    TempDir tmp;
    const auto plain = testanim::ffmpegAvi(tmp.path, 3);
    ASSERT_TRUE(plain);
    AnimationInput in = openAnimation(plain->string(), {});
    ASSERT_TRUE(in.source) << in.error;
    // The video flag tells which reader took the file: false for the fixed-layout AVI reader, true
    // for the video libraries.
    EXPECT_FALSE(in.video);
    EXPECT_EQ(in.source->frameCount(), 3);

    // The same size compressed, and uncompressed at another size: the video libraries read both.
    const fs::path compressed = makeClip(tmp.path, "small.avi", "-s 256x192 -c:v mpeg4", 4);
    // No "-s" here, so the clip stays at 320x240: it is uncompressed, and its size alone keeps it
    // from the fixed-layout reader.
    const fs::path large = makeClip(tmp.path, "large.avi", "-c:v rawvideo -pix_fmt bgr24", 4);
    for (const fs::path& clip : {compressed, large}) {
        AnimationInput video = openAnimation(clip.string(), {});
        ASSERT_TRUE(video.source) << clip << ": " << video.error;
        EXPECT_TRUE(video.video) << clip;
        EXPECT_EQ(video.source->frameCount(), 4) << clip;
    }
}

TEST(AnimationInput, UnreadableFilesGetTheirMessages) {
    TempDir tmp;
    std::ofstream(tmp.path / "notes.mp4") << "not a video at all";
    struct Case {
        std::string path;
        // The expected start of the error, not all of it. A trailing space marks a message that a
        // reason must follow.
        std::string message;
    };
    const Case cases[] = {
        // An AVI nothing reads still hears what the fixed-layout reader found wrong.
        {(fs::path(VEXTOR_FIXTURES) / "anim/size_320x240.avi").string(),
         "Anim must be 256x192 pixels or smaller, current: 320x240"},
        {(fs::path(VEXTOR_FIXTURES) / "anim/depth16_no_movi.avi").string(), "Anim must be 24 bit depth: 16"},
        {(tmp.path / "missing.avi").string(), "Cannot open anim file: " + (tmp.path / "missing.avi").string()},
        {(tmp.path / "notes.mp4").string(), "Cannot read video " + (tmp.path / "notes.mp4").string() + ": "},
    };
    for (const Case& c : cases) {
        const AnimationInput in = openAnimation(c.path, {});
        EXPECT_FALSE(in.source) << c.path;
        // substr() stops at the end of a shorter error, so a message that is too short fails the
        // comparison instead of throwing.
        EXPECT_EQ(in.error.substr(0, c.message.size()), c.message) << in.error;
        if (c.message.back() == ' ') {
            EXPECT_GT(in.error.size(), c.message.size()) << "a reason follows the name";
        }
    }
}

// ---- Progress figures --------------------------------------------------------------------------

TEST(ProgressMeter, RateAndTimeLeft) {
    // Times are built from a fixed start instead of the running clock, so the figures do not
    // depend on how fast the test runs.
    const auto t0 = ProgressMeter::Clock::time_point{} + std::chrono::hours(1);
    const ProgressMeter meter(1000, t0);
    struct Case {
        int done;
        double seconds;
        const char* text;
    };
    // The rate is done / seconds and the time left is the remainder over that rate: 10 in 4 s is
    // 2.5/s, and 990 / 2.5 = 396 s, or 6:36. At 0.1/s the remaining 999 take 9990 s, which needs
    // the hours: 2:46:30. With nothing done there is no rate to divide by, so dashes stand in for
    // both.
    const Case cases[] = {
        {0, 0, "0/1000  -/s  -:-- left"},
        {0, 5, "0/1000  -/s  -:-- left"},
        {10, 4, "10/1000  2.5/s  6:36 left"},
        {500, 2, "500/1000  250/s  0:02 left"},
        {1, 10, "1/1000  0.1/s  2:46:30 left"},
        {1000, 8, "1000/1000  125/s  0:00 left"},
    };
    for (const Case& c : cases) {
        // The seconds are fractional, and turning them into a clock duration counted in whole
        // ticks needs an explicit cast.
        const auto now = t0 + std::chrono::duration_cast<ProgressMeter::Clock::duration>(
                                  std::chrono::duration<double>(c.seconds));
        EXPECT_EQ(progressText(meter.at(c.done, now)), c.text);
    }
}

}  // namespace
}  // namespace vextor
