// The installed thumbnailer entry, run as a file manager runs it, on a file of every screen
// kind the viewer recognises.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "formats/screen_kinds.h"
#include "picture/decode.h"

namespace fs = std::filesystem;

namespace {

std::string execLine() {
    std::ifstream in(VEXTOR_THUMBNAILER);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Exec=", 0) == 0) return line.substr(5);
    return {};
}

void replaceAll(std::string& text, const std::string& word, const std::string& value) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + value.size()))
        text.replace(at, word.size(), value);
}

// The entry's command with its fields filled in and the built program in place of the
// installed one; returns the exit status.
int runThumbnailer(const fs::path& input, const fs::path& output, int size) {
    std::string command = execLine();
    replaceAll(command, "%i", "'" + input.string() + "'");
    replaceAll(command, "%o", "'" + output.string() + "'");
    replaceAll(command, "%s", std::to_string(size));
    if (command.rfind("vextor-cli ", 0) == 0) command.replace(0, 10, VEXTOR_CLI);
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Thumbnailer : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vextor-thumbnailer-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, size_t size) const {
        std::mt19937 random{static_cast<unsigned>(size)};
        std::vector<char> bytes(size);
        for (char& b : bytes) b = char(random());
        std::ofstream(dir / name, std::ios::binary).write(bytes.data(), std::streamsize(size));
        return dir / name;
    }
    fs::path dir;
};

TEST_F(Thumbnailer, EntryRunsTheViewerWithABox) {
    EXPECT_EQ(execLine(), "vextor-cli view %i -o %o --size %s --yes");
}

// Random bytes of every recognised layout give a picture of the requested size: the screen's
// 4:3 shape fitted into the box, whatever the kind's own width.
TEST_F(Thumbnailer, EveryKindGivesAPngOfTheRequestedSize) {
    int kinds = 0;
    for (const vextor::ScreenKind& kind : vextor::screenKinds()) {
        if (kind.recognition.empty()) continue;
        ++kinds;
        const vextor::Recognition& r = kind.recognition.front();
        const fs::path input = write("kind" + std::to_string(kind.kind) + "." + r.extension, r.minSize);
        for (int size : {128, 256}) {
            const fs::path output = dir / ("thumb" + std::to_string(kind.kind) + "-" + std::to_string(size) + ".png");
            ASSERT_EQ(runThumbnailer(input, output, size), 0) << input;
            std::ifstream in(output, std::ios::binary);
            const std::vector<uint8_t> png{std::istreambuf_iterator<char>(in), {}};
            const auto picture = vextor::decodePicture(png, "png");
            ASSERT_TRUE(picture) << output;
            EXPECT_EQ(picture->width, size) << "kind " << kind.kind;
            EXPECT_EQ(picture->height, size * 3 / 4) << "kind " << kind.kind;
        }
    }
    EXPECT_GE(kinds, 18);
}

// A file the viewer does not know gives no thumbnail, and nothing is written.
TEST_F(Thumbnailer, UnknownFilesFailCleanly) {
    for (const auto& [name, size] : {std::pair{"odd.scr", size_t(6913)}, {"empty.scr", size_t(0)},
                                     {"picture.png", size_t(6912)}}) {
        const fs::path output = dir / (std::string(name) + ".png");
        EXPECT_NE(runThumbnailer(write(name, size), output, 128), 0) << name;
        EXPECT_FALSE(fs::exists(output)) << name;
    }
}

}  // namespace
