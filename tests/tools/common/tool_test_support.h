#pragma once
// Helpers shared by the companion tools' tests: a scratch folder per test, screen files built
// from the bitmap layout written out independently here, and BMP read-back through Qt's own
// decoder, so the tools' writer is checked by code nobody here wrote.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace vextor::tools::testing {

namespace fs = std::filesystem;

// Byte of the 6144-byte bitmap holding pixel row y of character column `column`: thirds,
// pixel lines within a cell, character rows.
constexpr int bitmapOffset(int column, int y) { return (y / 64) * 2048 + (y % 8) * 256 + ((y / 8) % 8) * 32 + column; }

using ScreenBytes = std::vector<uint8_t>;

inline ScreenBytes blankScreen() { return ScreenBytes(6912, 0); }

inline ScreenBytes randomScreen(unsigned seed) {
    std::mt19937 random(seed);
    ScreenBytes screen(6912);
    for (auto& byte : screen) byte = uint8_t(random());
    return screen;
}

class ScratchDir {
public:
    ScratchDir() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("vextor-tools-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                 std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline size_t filesIn(const fs::path& dir) {
    return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

inline QString qpath(const fs::path& path) { return QString::fromStdString(path.string()); }

inline std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A decoded picture as black/white cells; `valid` is false when Qt could not read it.
struct DecodedPicture {
    bool valid = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> black;
    bool onlyBlackAndWhite = true;

    bool isBlack(int x, int y) const { return black[size_t(y) * size_t(width) + size_t(x)] != 0; }
    int blackCount() const {
        int n = 0;
        for (auto b : black) n += b;
        return n;
    }
};

inline DecodedPicture decodeBmp(const fs::path& path) {
    DecodedPicture picture;
    QImage image;
    if (!image.load(QString::fromStdString(path.string()), "BMP")) return picture;
    picture.valid = true;
    picture.width = image.width();
    picture.height = image.height();
    picture.black.resize(size_t(picture.width) * size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const QRgb rgb = image.pixel(x, y);
            if (rgb == qRgb(0, 0, 0))
                picture.black[size_t(y) * size_t(picture.width) + size_t(x)] = 1;
            else if (rgb != qRgb(255, 255, 255))
                picture.onlyBlackAndWhite = false;
        }
    return picture;
}

using PixelSet = std::set<std::pair<int, int>>;

// The black pixels of a MonoPicture or a DecodedPicture, as (x, y).
template <class Picture>
PixelSet blackPixels(const Picture& picture) {
    PixelSet black;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.isBlack(x, y)) black.insert({x, y});
    return black;
}

// Runs a command through the shell with no display at all and returns its exit status.
inline int runWithoutDisplay(const std::string& command) {
    const int status = std::system(("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vextor::tools::testing
