// The save flow on a real folder: names, the overwrite question, atomic replacement, the
// program's messages and where they go.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "formats/raw_layouts.h"
#include "formats/save_flow.h"
#include "picture/image.h"

namespace vextor {
namespace {

namespace fs = std::filesystem;

// Runs the save functions against a real directory and compares what they return, what they report
// and what is left on disk. A typical test makes a TempDir, hands its path and a Reporter from
// Recorder to a save function, then reads the folder back with names and readAll. The Recorder is
// the state shared between a test and the flow: the callbacks add to its lists, and its answer
// steers the overwrite question. Expected contents are built in memory by buildRawImage or
// writeScreenTape from the same screen, so these tests follow the way to the disk rather than the
// layouts.
class TempDir {
public:
    TempDir() {
        // The process id keeps test programs running side by side apart, and the counter separates
        // the folders of one run, as when a loop makes one per case: process 4711 gets
        // vextor-save-4711-0, then vextor-save-4711-1.
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("vextor-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A run that was killed may have left a folder under the same process id. Its files would
        // turn up in names() and raise overwrite questions.
        fs::remove_all(path_);
        fs::create_directories(path_);
        // canonical() fails on a path that does not exist, so this has to follow the creation. It
        // resolves symbolic links, and tests build their expected paths and messages from the
        // resolved form.
        path_ = fs::canonical(path_);
    }
    // Runs after a failed ASSERT as well, since that only returns from the test, and takes
    // subfolders along.
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    // Directory iteration has no defined order, so the names are sorted before they are compared
    // with a literal list. Hidden files and subfolders are listed too, which is how a stray
    // temporary file or a bare ".scr" would show.
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(path_)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }

private:
    fs::path path_;
};

// Records everything the flow reports and answers the overwrite question as told.
struct Recorder {
    std::vector<std::string> errors, statuses, questions;
    // Nobody stands for a caller with no way to ask. No is the default, so a test that wants a
    // file replaced has to say so.
    enum class Answer { Yes, No, Nobody } answer = Answer::No;

    // The callbacks capture this, so the Recorder must stay alive and in place for as long as the
    // Reporter is used.
    Reporter reporter() {
        Reporter r;
        r.error = [this](const std::string& t) { errors.push_back(t); };
        r.status = [this](const std::string& t) { statuses.push_back(t); };
        // Nobody is decided here, once: confirm then stays unset in this Reporter. Yes or No is
        // looked up only when the question arrives.
        if (answer != Answer::Nobody)
            r.confirm = [this](const std::string& q) {
                questions.push_back(q);
                return answer == Answer::Yes;
            };
        return r;
    }
};

// A file that cannot be opened gives an empty vector, not an error, so a missing file shows as a
// difference in contents. Binary mode keeps line ends untouched.
std::vector<uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// caller goes on. Existing contents are cut off first.
void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Fills the planes with patterns so that files made from them are not just default values. Only
// 192 lines and 768 cells are set; the rest stays as Screen starts out.
Screen recognisableScreen() {
    Screen s;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 512; ++x) {
            // A one-pixel checkerboard: (0,0) and (1,1) give 0, (1,0) and (0,1) give 1.
            s.pixel(x, y) = uint8_t((x ^ y) & 1);
            // The ramp restarts at column 256, so x = 10 and x = 266 both pass 10, y and 245.
            s.previewAt(x, y) = packRgb(x & 255, y, 255 - (x & 255));
        }
    for (int k = 0; k < 768; ++k) s.paper[size_t(k)] = int16_t(k % 8);
    return s;
}

// showErrorBox keeps its default, and the tests rely on that to find refusals in errors. The kind
// is passed on unchecked, so an unsupported one can be tried.
ScreenSave tapSave(int kind) {
    ScreenSave save;
    save.kind = kind;
    save.format = SaveFormat::Tap;
    save.tapeName = "pic";
    return save;
}

// The rule is about characters, not extensions: spaces, a leading dot and several dots pass, while
// the empty name, the two directory names, separators, wildcards, a colon and an embedded NUL are
// refused.
TEST(SaveFlow, FileNamesArePlainNames) {
    // The NUL case needs its length of 3. Made from the literal alone, the string would end at the
    // NUL and become the valid name "a".
    const std::pair<std::string, bool> cases[] = {
        {"pic.scr", true}, {".scr", true}, {"my picture.png", true}, {"a.b.c", true},
        {"", false}, {".", false}, {"..", false}, {"a\"b", false}, {"a\\b", false}, {"a/b", false},
        {"c:pic", false}, {"p*", false}, {"p?", false}, {"<p", false}, {"p>", false}, {"a|b", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(fileNameValid(name), valid) << name;
}

TEST(SaveFlow, RawSaveAppendsTheKindExtensionAndReportsThePath) {
    TempDir dir;
    Recorder rec;
    Screen s = recognisableScreen();
    const SaveResult r = saveRawWithExtension(s, dir.path(), "pic.", 1, {}, rec.reporter());
    ASSERT_TRUE(r.saved) << r.message;
    const fs::path file = dir.path() / "pic.scr";
    EXPECT_EQ(r.path, file);
    EXPECT_EQ(readAll(file), buildRawImage(s, 1, {}));
    // The log line carries the bare file name while the status lines carry the full path. Both are
    // compared letter for letter.
    EXPECT_EQ(r.log, "File named pic.scr was saved succesfully.");
    EXPECT_EQ(rec.statuses, (std::vector<std::string>{"Saving " + file.string(), file.string() + " saved"}));
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_TRUE(rec.questions.empty());
    EXPECT_EQ(dir.names(), std::vector<std::string>{"pic.scr"});  // no temporary file left behind
}

// With no name at all ("Save now" before any picture) nothing is written: no hidden ".scr".
TEST(SaveFlow, NoNameIsRefusedRatherThanSavedAsABareExtension) {
    TempDir dir;
    Recorder rec;
    Screen s;
    // fileName is left unset, so requestSave has no base name to put its extension on.
    SaveOptions unnamed;
    unnamed.format = SaveFormat::Png;
    // The missing name arrives by several routes: "." is an empty base whose dot has already been
    // added, "" lacks even that, and the last two would add an extension by format or picture
    // type.
    const SaveResult results[] = {
        saveRawWithExtension(s, dir.path(), ".", 0, {}, rec.reporter()),
        saveRawWithExtension(s, dir.path(), "", 1, {}, rec.reporter()),
        requestSave(s, dir.path(), 1, unnamed, Settings{}, rec.reporter()),
        savePicture(s, dir.path(), "", PictureType::Png, 10, 256, rec.reporter()),
    };
    for (const SaveResult& r : results) {
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.message, kNameNotValidText);
    }
    EXPECT_TRUE(dir.names().empty());
    EXPECT_TRUE(rec.questions.empty());
}

// Each name goes through a raw save with the error box off and a tape save with it on, because the
// same refusal has to end up in different places. The old file in sub shows that "sub/pic.scr" is
// refused as a name and not followed as a path.
TEST(SaveFlow, RefusedNamesWriteNothingAndReportWhereTheCallerSaid) {
    for (const std::string name : {"a\\b.scr", "c:pic.scr", "sub/pic.scr", ""}) {
        TempDir dir;
        fs::create_directories(dir.path() / "sub");
        writeText(dir.path() / "sub" / "pic.scr", "old");
        Screen s;

        Recorder raw;
        // With Yes an overwrite would be allowed, so only the name check can be what keeps the old
        // file.
        raw.answer = Recorder::Answer::Yes;
        ScreenSave rawSave;
        rawSave.kind = 1;
        rawSave.showErrorBox = false;  // as a raw save does
        const SaveResult r = saveScreen(s, dir.path(), name, rawSave, raw.reporter());
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.message, kNameNotValidText) << name;
        EXPECT_TRUE(raw.errors.empty()) << name;
        // This has to be an ASSERT, since the next check indexes the second entry, the one with
        // the outcome.
        ASSERT_EQ(raw.statuses.size(), 2u);
        EXPECT_NE(raw.statuses[1].find(" not saved: File name not valid, not saved."), std::string::npos) << raw.statuses[1];
        EXPECT_TRUE(raw.questions.empty()) << "a refused name must not raise an overwrite question";

        Recorder tap;
        tap.answer = Recorder::Answer::Yes;
        EXPECT_FALSE(saveScreen(s, dir.path(), name, tapSave(1), tap.reporter()).saved);
        EXPECT_EQ(tap.errors, std::vector<std::string>{std::string(kNameNotValidText)}) << name;

        EXPECT_EQ(dir.names(), std::vector<std::string>{"sub"}) << name;
        EXPECT_EQ(readAll(dir.path() / "sub" / "pic.scr"), std::vector<uint8_t>({'o', 'l', 'd'}));
    }
}

// The old file must survive both refusals byte for byte, and a later Yes must replace it with
// exactly the expected tape.
TEST(SaveFlow, OverwriteOnlyWhenTheAnswerIsYes) {
    TempDir dir;
    const fs::path file = dir.path() / "pic.tap";
    Screen s = recognisableScreen();
    std::vector<uint8_t> tape;
    ASSERT_TRUE(writeScreenTape(tape, s, 1, {}, "pic", TapeFormat::Tap, 0));

    const std::string old = "old contents";
    // Without a confirm callback nobody has agreed, so the outcome must be the same as for No. The
    // file is rewritten in each round, so the second does not depend on the first.
    for (auto answer : {Recorder::Answer::No, Recorder::Answer::Nobody}) {
        writeText(file, old);
        ::chmod(file.c_str(), 0640);
        Recorder rec;
        rec.answer = answer;
        const SaveResult r = saveScreen(s, dir.path(), "pic.tap", tapSave(1), rec.reporter());
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.message, kAbortedText);
        EXPECT_EQ(rec.errors, std::vector<std::string>{std::string(kAbortedText)});
        EXPECT_EQ(readAll(file), std::vector<uint8_t>(old.begin(), old.end()));
        if (answer == Recorder::Answer::No) {
            EXPECT_EQ(rec.questions, std::vector<std::string>{"Overwrite existing file: " + file.string() + " ?"});
        }
    }

    Recorder yes;
    yes.answer = Recorder::Answer::Yes;
    ASSERT_TRUE(saveScreen(s, dir.path(), "pic.tap", tapSave(1), yes.reporter()).saved);
    EXPECT_EQ(yes.questions.size(), 1u);
    EXPECT_EQ(readAll(file), tape);
    // The keyword struct is required, because the function stat hides the type of the same name.
    struct stat st {};
    // The mode was set by chmod on the old file. The mask 0777 drops the file type bits, so only
    // the permissions are compared.
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
    EXPECT_EQ(dir.names(), std::vector<std::string>{"pic.tap"});
}

TEST(SaveFlow, FailuresToWriteLeaveEverythingAsItWas) {
    TempDir dir;
    Screen s;

    // The message names the file and the system's reason after the program's own text.
    Recorder missing;
    const SaveResult r = saveScreen(s, dir.path() / "no such folder", "pic.tap", tapSave(1), missing.reporter());
    EXPECT_FALSE(r.saved);
    // The last part is the system's own text for a missing path, so the comparison relies on
    // untranslated system messages.
    const std::string noFolder =
        std::string(kCannotOpenText) + " " + (dir.path() / "no such folder" / "pic.tap").string() +
        ": No such file or directory";
    EXPECT_EQ(r.message, noFolder);
    EXPECT_EQ(missing.errors, std::vector<std::string>{noFolder});

    // A folder in the way is never replaced by a file, whatever the answer would be.
    fs::create_directories(dir.path() / "pic.scr" / "inside");
    Recorder yes;
    // Yes makes sure that a declined question cannot be the reason for the refusal below.
    yes.answer = Recorder::Answer::Yes;
    const SaveResult blocked = saveRawWithExtension(s, dir.path(), "pic.", 1, {}, yes.reporter());
    EXPECT_FALSE(blocked.saved);
    EXPECT_EQ(blocked.message, std::string(kCannotOpenText) + " " + (dir.path() / "pic.scr").string() +
                                   ": is a folder, not a regular file");
    EXPECT_TRUE(yes.errors.empty());  // raw saves report in the status line only
    EXPECT_TRUE(fs::is_directory(dir.path() / "pic.scr" / "inside"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"pic.scr"});
}

// Name and folder are fine here, so the kind alone causes the refusal. The empty folder shows that
// no zero-length x.tap stays behind.
TEST(SaveFlow, KindsWithoutAFileAreNotSaved) {
    TempDir dir;
    Recorder rec;
    Screen s;
    ScreenSave save = tapSave(15);
    const SaveResult r = saveScreen(s, dir.path(), "x.tap", save, rec.reporter());
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, kNotSupportedText);
    EXPECT_TRUE(dir.names().empty());
}

// options.fileName carries no extension. The format supplies it, except that a raw save goes by
// the kind: 0 gives scr, 21 gives ss3.
TEST(SaveFlow, RequestSaveNamesTheFileByFormat) {
    // An empty magic matches any contents, so the raw rows check the file name only. The TAP row
    // starts with block length 19, low byte first, then flag 0 and type 3.
    struct Case { SaveFormat format; int kind; const char* name; std::vector<uint8_t> magic; };
    const Case cases[] = {
        {SaveFormat::Raw, 0, "pic.scr", {}},
        {SaveFormat::Raw, 21, "pic.ss3", {}},
        {SaveFormat::Tap, 1, "pic.tap", {0x13, 0x00, 0x00, 0x03}},
        {SaveFormat::Tzx, 1, "pic.tzx", {'Z', 'X', 'T', 'a', 'p', 'e', '!'}},
        {SaveFormat::Bmp, 1, "pic.bmp", {'B', 'M'}},
        {SaveFormat::Png, 8, "pic.png", {0x89, 'P', 'N', 'G'}},
        {SaveFormat::Jpg, 1, "pic.jpg", {0xFF, 0xD8, 0xFF}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Recorder rec;
        Screen s = recognisableScreen();
        SaveOptions options;
        options.format = c.format;
        options.fileName = "pic";
        options.tapeName = "pic";
        options.jpegQuality = 0;  // still a JPEG
        const SaveResult r = requestSave(s, dir.path(), c.kind, options, Settings{}, rec.reporter());
        ASSERT_TRUE(r.saved) << c.name << ": " << r.message;
        ASSERT_EQ(dir.names(), std::vector<std::string>{c.name});
        const auto bytes = readAll(dir.path() / c.name);
        EXPECT_TRUE(std::equal(c.magic.begin(), c.magic.end(), bytes.begin())) << c.name;
        if (c.format == SaveFormat::Png) {  // a 512-pixel kind: IHDR width 0x00000200
            // The width starts at byte 16, after 8 bytes of signature, 4 of chunk length and 4 of
            // chunk type, high byte first. Its low half is 2 * 256 + 0 = 512.
            EXPECT_EQ(bytes[18], 2);
            EXPECT_EQ(bytes[19], 0);
        }
    }
}

TEST(SaveFlow, RawOptionsComeFromTheOptionsTabAndColourDrawSettings) {
    SaveOptions options;
    options.bwSize = 1;
    options.encoding = 2;
    options.chunk.reverseY = true;
    Settings settings;
    settings.rainbowOn = true;
    settings.rainbowX = 4;
    settings.rainbowYTop = 150;
    settings.rainbowYBottom = 10;
    const RawOptions r = rawOptionsFrom(options, settings);
    EXPECT_EQ(r.bwSize, BwSize::Bitmap6144);
    EXPECT_EQ(r.encoding, Encoding::Glory);
    EXPECT_TRUE(r.chunks.reverseY);
    EXPECT_TRUE(r.colourDraw);
    EXPECT_EQ(r.colourDrawWindow.x, 4);
    // An unknown position falls back to Progressive, not to the nearest entry.
    options.encoding = 9;  // not in the list
    EXPECT_EQ(rawOptionsFrom(options, settings).encoding, Encoding::Progressive);
}

// saveStandardScr takes the complete file name, while savePicture adds the extension for its type.
// That is why "shot" can be used three times without an overwrite question.
TEST(SaveFlow, ViewerSavesReportDoneOrError) {
    TempDir dir;
    Recorder rec;
    Screen s = recognisableScreen();
    const SaveResult scr = saveStandardScr(s, dir.path(), "shot.scr", rec.reporter());
    ASSERT_TRUE(scr.saved);
    EXPECT_EQ(scr.message, kScrSavedText);
    EXPECT_EQ(readAll(dir.path() / "shot.scr"), buildRawImage(s, 1, {}));

    const SaveResult png = savePicture(s, dir.path(), "shot", PictureType::Png, 10, 512, rec.reporter());
    ASSERT_TRUE(png.saved);
    EXPECT_EQ(png.message, kPictureSavedText);
    const SaveResult jpg = savePicture(s, dir.path(), "shot", PictureType::Jpg, 0, 256, rec.reporter());
    ASSERT_TRUE(jpg.saved);
    const SaveResult bmp = savePicture(s, dir.path(), "shot", PictureType::Bmp, 10, 256, rec.reporter());
    ASSERT_TRUE(bmp.saved);
    // 54 header bytes plus 147456 for the pixels. A row takes 768 bytes, a multiple of 4, so BMP
    // adds no padding.
    EXPECT_EQ(fs::file_size(dir.path() / "shot.bmp"), 54u + 256 * 192 * 3);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"shot.bmp", "shot.jpg", "shot.png", "shot.scr"}));
    EXPECT_TRUE(rec.errors.empty());

    EXPECT_FALSE(saveStandardScr(s, dir.path(), "shot.scr", rec.reporter()).saved);  // answered No
    EXPECT_FALSE(savePicture(s, dir.path(), "a:b", PictureType::Png, 10, 256, rec.reporter()).saved);
    EXPECT_EQ(rec.errors, (std::vector<std::string>{std::string(kAbortedText), std::string(kNameNotValidText)}));
}

// Walks a TAP image by its block lengths; -1 when the lengths do not add up.
int tapBlockCount(const std::vector<uint8_t>& tap) {
    size_t at = 0;
    int blocks = 0;
    // A length takes two bytes. A single byte left over ends the loop and then fails the final
    // comparison.
    while (at + 2 <= tap.size()) {
        // The length is stored low byte first and does not count itself, hence the extra 2: 0x13
        // 0x00 moves on by 21.
        at += 2 + size_t(tap[at] | tap[at + 1] << 8);
        ++blocks;
    }
    // A block that claims more than is there pushes the position past the end, which gives -1. An
    // empty image gives 0.
    return at == tap.size() ? blocks : -1;
}

TEST(SaveFlow, AnimationTapeCollectsFramesAndAppearsOnlyWhenClosed) {
    TempDir dir;
    Recorder rec;
    Screen s = recognisableScreen();
    {
        TapeContainer tape;
        ASSERT_TRUE(tape.open(dir.path(), "anim.tap", TapeFormat::Tap, rec.reporter()).saved);
        for (int frame = 1; frame <= 4; ++frame) {
            ScreenSave save;
            save.kind = 6;
            save.tapeName = "00000000" + std::to_string(frame);
            // Odd frames take the first screen of kind 6 and even frames the second, so each frame
            // adds one file of two blocks.
            save.screenSelector = frame % 2 ? 1 : 2;
            ASSERT_TRUE(saveScreen(s, tape, save, rec.reporter()).saved);
        }
        EXPECT_FALSE(fs::exists(dir.path() / "anim.tap"));
        ASSERT_TRUE(tape.close(rec.reporter()).saved);
    }
    const auto bytes = readAll(dir.path() / "anim.tap");
    EXPECT_EQ(tapBlockCount(bytes), 8);
    // Each frame is a header block of 2 + 19 bytes, then a length word and 6146 bytes of flag,
    // bitmap and checksum: 4 * 6169 = 24676.
    EXPECT_EQ(bytes.size(), 4u * (21 + 2 + 6146));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"anim.tap"});
    EXPECT_TRUE(rec.errors.empty());
}

TEST(SaveFlow, AnimationTapeThatIsNotClosedLeavesTheOldFile) {
    TempDir dir;
    writeText(dir.path() / "anim.tzx", "old");
    Screen s;
    {
        // The inner scope destroys the container while the test goes on. Even after a Yes, the old
        // file has to stay until close(), and the names check shows that no working file remains.
        Recorder yes;
        yes.answer = Recorder::Answer::Yes;
        TapeContainer tape;
        ASSERT_TRUE(tape.open(dir.path(), "anim.tzx", TapeFormat::Tzx, yes.reporter()).saved);
        ScreenSave save;
        save.kind = 1;
        save.tapeName = "000000001";
        ASSERT_TRUE(saveScreen(s, tape, save, yes.reporter()).saved);
    }  // abandoned: the run ended without close()
    EXPECT_EQ(readAll(dir.path() / "anim.tzx"), std::vector<uint8_t>({'o', 'l', 'd'}));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"anim.tzx"});

    // The question belongs to open(), so a No leaves the container closed, and a later save into
    // it must fail instead of writing somewhere.
    Recorder no;
    TapeContainer refused;
    const SaveResult r = refused.open(dir.path(), "anim.tzx", TapeFormat::Tzx, no.reporter());
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(no.errors, std::vector<std::string>{std::string(kAbortedText)});
    EXPECT_FALSE(refused.isOpen());
    ScreenSave save;
    save.kind = 1;
    EXPECT_FALSE(saveScreen(s, refused, save, no.reporter()).saved);
}

}  // namespace
}  // namespace vextor
