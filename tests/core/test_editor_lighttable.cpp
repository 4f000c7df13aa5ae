// The lighttable background: loading a picture file into the work picture (exactly 256 x 192,
// the decoder chosen by extension) and saving it back as PNG.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/lighttable.h"
#include "formats/picture_writers.h"
#include "picture/decode.h"

namespace vextor {
namespace {

namespace fs = std::filesystem;

// A fresh directory for one test or one case. The process id keeps parallel runs apart and the
// shared counter keeps directories within one process apart, so file counts in a test see only its
// own files. The destructor removes the directory with everything in it.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("vextor-lighttable-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    static inline int counter = 0;
};

// Stands in for the user: it keeps each error and question in order and answers each question with
// `answer`, which is no unless a test sets it. The reporter's callbacks hold a pointer to this
// object, so it must outlive them.
struct Recorder {
    std::vector<std::string> errors, questions;
    bool answer = false;
    Reporter reporter() {
        Reporter r;
        r.error = [this](const std::string& t) { errors.push_back(t); };
        r.confirm = [this](const std::string& q) {
            questions.push_back(q);
            return answer;
        };
        return r;
    }
};

// Red and green alone give the position within 256 x 192, so a shifted, mirrored or
// channel-swapped copy cannot pass. Blue wraps: at (200, 100) it is 300 % 256 = 44.
RgbImage gradient(int w, int h) {
    RgbImage p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.set(x, y, packRgb(x % 256, y, (x + y) % 256));
    return p;
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be loaded right after.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> fixture(const std::string& name) {
    // The result is dereferenced directly, so the named file has to exist under VEXTOR_FIXTURES.
    return *readWholeFile(std::string(VEXTOR_FIXTURES) + "/pictures/" + name);
}

// A work picture whose background is one marked colour, to see it left alone.
std::unique_ptr<WorkPicture> markedWork() {
    auto w = std::make_unique<WorkPicture>();
    // Only the 256 x 192 screen part is marked; the rest stays as the constructor leaves it.
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) w->red(x, y) = 7, w->green(x, y) = 8, w->blue(x, y) = 9;
    return w;
}

bool stillMarked(const WorkPicture& w) {
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x)
            if (w.red(x, y) != 7 || w.green(x, y) != 8 || w.blue(x, y) != 9) return false;
    return true;
}

TEST(EditorLighttableLoad, ScreenSizedBmpAndPngBecomeTheBackground) {
    const RgbImage picture = gradient(256, 192);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The extension's case does not matter, and a PNG named .bmp still loads: these two extensions
    // share one route that tells the formats apart by content.
    const Case cases[] = {{"back.bmp", encodeBmp(picture)}, {"back.PNG", *encodePng(picture)},
                          {"png-named.bmp", *encodePng(picture)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(dir.path / c.name, c.bytes);
        auto work = markedWork();
        Recorder rec;
        EXPECT_EQ(loadBackground(*work, dir.path / c.name, rec.reporter()), std::nullopt);
        EXPECT_TRUE(rec.errors.empty());
        // A sample every 5 columns and 7 lines is enough, and it includes the last column, 255.
        for (int y = 0; y < 192; y += 7)
            for (int x = 0; x < 256; x += 5) {
                ASSERT_EQ(work->red(x, y), x) << x << "," << y;
                ASSERT_EQ(work->green(x, y), y);
                ASSERT_EQ(work->blue(x, y), (x + y) % 256);
            }
        EXPECT_EQ(work->red(256, 0), 0);  // beyond the screen the work picture is not touched
    }
}

TEST(EditorLighttableLoad, RefusalsLeaveTheBackgroundAsItWas) {
    const std::string size(kBackgroundSizeText), cannot(kCannotLoadBackgroundText);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Refers to one of the two strings above, which outlive the table.
        const std::string& message;
    };
    // The message shows how far loading got: the size text means the file was decoded but is not
    // 256 x 192, the other that no picture came out of it. One line too many or one column too few
    // is already refused.
    const Case cases[] = {
        {"wide.png", *encodePng(gradient(320, 200)), size},
        {"tall.bmp", encodeBmp(gradient(256, 193)), size},
        {"narrow.png", *encodePng(gradient(255, 192)), size},
        {"junk.png", {1, 2, 3, 4}, cannot},
        // gif, jpg and jpeg go to the JPEG and GIF decoder, whichever of the two the file is...
        {"gif-named.jpg", fixture("gif_8bit.gif"), size},
        {"jpeg-named.GIF", fixture("jpeg_baseline_420.jpg"), size},
        {"photo.jpeg", fixture("jpeg_baseline_420.jpg"), size},
        // ...and only there; other names go to BMP and PNG.
        {"png-named.jpg", *encodePng(gradient(256, 192)), cannot},
        {"jpeg-named.png", fixture("jpeg_baseline_420.jpg"), cannot},
        {"gif-named.bmp", fixture("gif_8bit.gif"), cannot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(dir.path / c.name, c.bytes);
        auto work = markedWork();
        Recorder rec;
        // A refusal is told twice, as the returned text and as exactly one reported error.
        EXPECT_EQ(loadBackground(*work, dir.path / c.name, rec.reporter()), c.message);
        EXPECT_EQ(rec.errors, std::vector<std::string>{c.message});
        EXPECT_TRUE(stillMarked(*work));
    }

    TempDir dir;
    auto work = markedWork();
    Recorder rec;
    // A file that does not exist gets the same text as one that cannot be decoded.
    EXPECT_EQ(loadBackground(*work, dir.path / "missing.png", rec.reporter()), cannot);
    EXPECT_TRUE(stillMarked(*work));
}

TEST(EditorLighttableSave, WritesThePngUnderTheGivenNameAsIs) {
    TempDir dir;
    auto work = std::make_unique<WorkPicture>();
    const RgbImage picture = gradient(256, 192);
    ASSERT_EQ(setBackground(*work, picture), std::nullopt);
    Recorder rec;
    EXPECT_EQ(backgroundSaveProposal("scene"), "scene-bg.png");
    // "plain" shows that no extension is added and that PNG is written whatever the name says.
    for (const char* name : {"scene-bg.png", "plain"}) {
        SCOPED_TRACE(name);
        const SaveResult r = saveBackground(*work, dir.path, name, rec.reporter());
        EXPECT_TRUE(r.saved);
        EXPECT_EQ(r.message, kBackgroundSavedText);
        const auto bytes = readWholeFile((dir.path / name).string());
        ASSERT_TRUE(bytes);
        const auto back = decodePng(*bytes);
        ASSERT_TRUE(back);
        // PNG is lossless, so the whole picture has to come back equal, not just a sample.
        EXPECT_EQ(*back, picture);
    }
    EXPECT_TRUE(rec.errors.empty());
    // Neither name existed before, so there was nothing to ask about.
    EXPECT_TRUE(rec.questions.empty());
    // Exactly the two saved files, so nothing like "plain.png" was left beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), 2);
}

TEST(EditorLighttableSave, CancelQuestionAndNameCheck) {
    TempDir dir;
    auto work = markedWork();
    // Both names exist before the first case, so a missing question for "old?one.png" comes from
    // the name rule and not from a free name.
    writeBytes(dir.path / "old.png", {1, 2, 3});
    writeBytes(dir.path / "old?one.png", {1, 2, 3});
    struct Case {
        const char* name;
        bool answer;
        bool saved;
        std::string message;
        size_t questions;
    };
    // The cases share one directory and run in order. "old.png" exists throughout, so declining
    // and accepting each meet the overwrite question once.
    const Case cases[] = {
        {"", true, false, "", 0},  // the requester was cancelled: nothing at all
        {"old.png", false, false, std::string(kAbortedText), 1},
        {"old.png", true, true, std::string(kBackgroundSavedText), 1},
        {"new?one.png", true, false, std::string(kNameNotValidText), 0},
        // The name rule comes first: an existing bad name is refused without a question.
        {"old?one.png", false, false, std::string(kNameNotValidText), 0},
        {"old?one.png", true, false, std::string(kNameNotValidText), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder rec;
        rec.answer = c.answer;
        const SaveResult r = saveBackground(*work, dir.path, c.name, rec.reporter());
        EXPECT_EQ(r.saved, c.saved);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(rec.questions.size(), c.questions);
        // Declining the overwrite is reported as an error too, with the aborted text. Only a
        // finished save and a cancelled requester, whose message is empty, report none.
        EXPECT_EQ(rec.errors, c.saved || c.message.empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.message});
    }
    // Still the three bytes written above, although one of the cases would have agreed to
    // overwrite.
    EXPECT_EQ(fs::file_size(dir.path / "old?one.png"), 3u);
    EXPECT_FALSE(fs::exists(dir.path / "new?one.png"));
    // Just the two files from the start: the refused and cancelled saves created nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), 2);
}

}  // namespace
}  // namespace vextor
