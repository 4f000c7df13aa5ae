#include "formats/save_flow.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "formats/picture_writers.h"
#include "formats/raw_layouts.h"

namespace vextor {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kForbidden = "\"\\/:*?<>|";

fs::path absoluteTarget(const fs::path& dir, const std::string& fileName) {
    std::error_code ec;
    fs::path p = fs::absolute(dir / fileName, ec);
    return ec ? dir / fileName : p.lexically_normal();
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// A new, uniquely named file in `dir`, with the mode a plain new file gets (umask applied)
// or, when it will replace `target`, the old file's mode. -1 when none can be created.
int createTemporary(const fs::path& target, fs::path& temp) {
    static std::atomic<unsigned> counter{0};
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = dir / (".vextor-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp");
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            struct stat old {};
            if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Puts the finished temporary file in place. The old file is only gone once the new one
// is there; a target that cannot be replaced is the "cannot delete the old file" case.
std::optional<std::string> moveIntoPlace(const fs::path& temp, const fs::path& target) {
    std::error_code ec;
    const bool existed = fs::exists(fs::symlink_status(target, ec));
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return std::string(existed ? kAbortedText : kCannotOpenText);
    }
    return std::nullopt;
}

SaveResult failure(SaveResult r, std::string_view text) {
    r.saved = false;
    r.message = std::string(text);
    return r;
}

// The outcome as the save routine reports it: Log text, status line, error box.
SaveResult finish(SaveResult r, const std::string& fileName, bool showErrorBox, const Reporter& reporter) {
    if (r.saved) {
        r.log = "File named " + fileName + " was saved succesfully.";
        reporter.reportStatus(r.path.string() + " saved");
    } else {
        reporter.reportStatus(r.path.string() + " not saved: " + r.message);
        if (showErrorBox) reporter.reportError(r.message);
    }
    return r;
}

// Name check and overwrite question, in that order: a name that will be refused never
// raises a question about some other file.
std::optional<std::string_view> checkTarget(const std::string& fileName, const fs::path& path,
                                            const Reporter& reporter) {
    if (!fileNameValid(fileName)) return kNameNotValidText;
    if (confirmOverwrite(path, reporter)) return kAbortedText;
    return std::nullopt;
}

const char* pictureExtension(PictureType t) {
    switch (t) {
    case PictureType::Bmp: return ".bmp";
    case PictureType::Jpg: return ".jpg";
    case PictureType::Png: return ".png";
    }
    return ".bmp";
}

std::optional<std::vector<uint8_t>> encodePicture(const Screen& s, SaveFormat format, int width, int quality) {
    const RgbImage picture = previewImage(s, width);
    switch (format) {
    case SaveFormat::Bmp: return encodeBmp(picture);
    case SaveFormat::Png: return encodePng(picture);
    case SaveFormat::Jpg: return encodeJpeg(picture, quality);
    default: return std::nullopt;
    }
}

// A file written whole under a checked name (the animation's frames): `contents` builds the
// bytes (none: they cannot be made), and an error is reported once.
template <class Contents>
SaveResult saveWholeFile(const fs::path& dir, const std::string& fileName, std::string_view savedText,
                         const Reporter& reporter, Contents&& contents) {
    SaveResult r;
    r.path = absoluteTarget(dir, fileName);
    std::optional<std::string> error;
    if (auto refused = checkTarget(fileName, r.path, reporter)) {
        error = std::string(*refused);
    } else {
        const std::optional<std::vector<uint8_t>> bytes = contents();
        error = bytes ? writeFileAtomic(r.path, *bytes) : std::string(kCannotOpenText);
    }
    if (error) {
        reporter.reportError(*error);
        return failure(r, *error);
    }
    r.saved = true;
    r.message = std::string(savedText);
    return r;
}

}  // namespace

RawOptions rawOptionsFrom(const SaveOptions& options, const Settings& settings) {
    RawOptions r;
    r.bwSize = options.bwSize == 1 ? BwSize::Bitmap6144 : BwSize::Full6912;
    r.encoding = options.encoding >= 0 && options.encoding < int(std::size(kEncodings))
                     ? static_cast<Encoding>(options.encoding)
                     : Encoding::Progressive;
    r.chunks = options.chunk;
    r.colourDraw = settings.rainbowOn;
    r.colourDrawWindow = {settings.rainbowX, settings.rainbowYTop, settings.rainbowYBottom};
    return r;
}

bool fileNameValid(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '\0' || kForbidden.find(c) != std::string_view::npos) return false;
    return true;
}

bool confirmOverwrite(const fs::path& path, const Reporter& reporter) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return false;
    return !reporter.ask("Overwrite existing file: " + path.string() + " ?");
}

std::optional<std::string> writeFileAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
    fs::path temp;
    const int fd = createTemporary(path, temp);
    if (fd < 0) return std::string(kCannotOpenText);
    const bool written = writeAll(fd, bytes);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temp.c_str());
        return std::string(kCannotOpenText);
    }
    return moveIntoPlace(temp, path);
}

std::optional<std::vector<uint8_t>> buildScreenFile(Screen& s, const ScreenSave& save) {
    switch (save.format) {
    case SaveFormat::Raw: {
        std::vector<uint8_t> bytes = buildRawImage(s, save.kind, save.raw);
        if (bytes.empty()) return std::nullopt;
        return bytes;
    }
    case SaveFormat::Tap:
    case SaveFormat::Tzx: {
        std::vector<uint8_t> bytes;
        const TapeFormat f = save.format == SaveFormat::Tap ? TapeFormat::Tap : TapeFormat::Tzx;
        if (!writeScreenTape(bytes, s, save.kind, save.raw, save.tapeName, f, save.screenSelector))
            return std::nullopt;
        return bytes;
    }
    case SaveFormat::Bmp:
    case SaveFormat::Png:
    case SaveFormat::Jpg: {
        const ScreenKind* k = findScreenKind(save.kind);
        return encodePicture(s, save.format, k ? k->previewWidth() : kScreenWidth, save.jpegQuality);
    }
    }
    return std::nullopt;
}

SaveResult saveScreen(Screen& s, const fs::path& dir, const std::string& fileName, const ScreenSave& save,
                      const Reporter& reporter) {
    SaveResult r;
    r.path = absoluteTarget(dir, fileName);
    reporter.reportStatus("Saving " + r.path.string());
    if (auto refused = checkTarget(fileName, r.path, reporter))
        return finish(failure(r, *refused), fileName, save.showErrorBox, reporter);
    const auto bytes = buildScreenFile(s, save);
    if (!bytes) {
        // A picture fails only in its encoder; a raw or tape file only for a kind without one.
        const bool picture = save.format == SaveFormat::Bmp || save.format == SaveFormat::Png ||
                             save.format == SaveFormat::Jpg;
        return finish(failure(r, picture ? kCannotOpenText : kNotSupportedText), fileName, save.showErrorBox,
                      reporter);
    }
    if (auto error = writeFileAtomic(r.path, *bytes))
        return finish(failure(r, *error), fileName, save.showErrorBox, reporter);
    r.saved = true;
    return finish(r, fileName, save.showErrorBox, reporter);
}

SaveResult saveRawWithExtension(Screen& s, const fs::path& dir, const std::string& baseName, int kind,
                                const RawOptions& raw, const Reporter& reporter) {
    ScreenSave save;
    save.kind = kind;
    save.format = SaveFormat::Raw;
    save.raw = raw;
    save.jpegQuality = 10;
    save.screenSelector = 0;
    save.showErrorBox = false;
    return saveScreen(s, dir, baseName + std::string(kindExtension(kind, raw)), save, reporter);
}

SaveResult requestSave(Screen& s, const fs::path& dir, int kind, const SaveOptions& options,
                       const Settings& settings, const Reporter& reporter) {
    const RawOptions raw = rawOptionsFrom(options, settings);
    const std::string name = options.fileName + ".";
    if (options.format == SaveFormat::Raw) return saveRawWithExtension(s, dir, name, kind, raw, reporter);
    static constexpr const char* kExtensions[] = {"", "tap", "tzx", "bmp", "png", "jpg"};
    ScreenSave save;
    save.kind = kind;
    save.format = options.format;
    save.raw = raw;
    save.tapeName = options.tapeName;
    save.jpegQuality = options.jpegQuality;
    save.showErrorBox = true;
    return saveScreen(s, dir, name + kExtensions[static_cast<int>(options.format)], save, reporter);
}

SaveResult saveStandardScr(const Screen& s, const fs::path& dir, const std::string& fileName,
                           const Reporter& reporter) {
    return saveWholeFile(dir, fileName, kScrSavedText, reporter, [&s]() -> std::optional<std::vector<uint8_t>> {
        constexpr PieceList kStandard{{Piece::PixelsZx, Piece::Attributes768}, 2};
        return buildPieces(s, kStandard, ChunkOptions{});
    });
}

SaveResult savePicture(const Screen& s, const fs::path& dir, const std::string& baseName, PictureType type,
                       int jpegQuality, int previewWidth, const Reporter& reporter) {
    const SaveFormat f = type == PictureType::Bmp   ? SaveFormat::Bmp
                         : type == PictureType::Png ? SaveFormat::Png
                                                    : SaveFormat::Jpg;
    return saveWholeFile(dir, baseName + pictureExtension(type), kPictureSavedText, reporter,
                         [&] { return encodePicture(s, f, previewWidth, jpegQuality); });
}

TapeContainer::~TapeContainer() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.c_str());
    }
}

SaveResult TapeContainer::open(const fs::path& dir, const std::string& fileName, TapeFormat format,
                               const Reporter& reporter) {
    SaveResult r;
    r.path = absoluteTarget(dir, fileName);
    if (fd_ >= 0) return failure(r, kCannotOpenText);  // one tape at a time
    if (auto refused = checkTarget(fileName, r.path, reporter)) {
        reporter.reportError(std::string(*refused));
        return failure(r, *refused);
    }
    fd_ = createTemporary(r.path, temp_);
    if (fd_ < 0) {
        reporter.reportError(std::string(kCannotOpenText));
        return failure(r, kCannotOpenText);
    }
    target_ = r.path;
    format_ = format;
    failed_ = false;
    r.saved = true;
    return r;
}

SaveResult TapeContainer::close(const Reporter& reporter) {
    SaveResult r;
    r.path = target_;
    if (fd_ < 0) return failure(r, kCannotOpenText);
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    std::optional<std::string> error;
    if (failed_ || !closed) {
        ::unlink(temp_.c_str());
        error = std::string(kCannotOpenText);
    } else {
        error = moveIntoPlace(temp_, target_);
    }
    if (error) {
        reporter.reportError(*error);
        return failure(r, *error);
    }
    r.saved = true;
    return r;
}

SaveResult saveScreen(Screen& s, TapeContainer& container, const ScreenSave& save, const Reporter& reporter) {
    SaveResult r;
    r.path = container.target_;
    reporter.reportStatus("Saving " + save.tapeName);
    std::vector<uint8_t> bytes;
    std::string_view error;
    if (container.fd_ < 0 || container.failed_) {
        error = kCannotOpenText;
    } else if (!writeScreenTape(bytes, s, save.kind, save.raw, save.tapeName, container.format_,
                                save.screenSelector)) {
        error = kNotSupportedText;
    } else if (!writeAll(container.fd_, bytes)) {
        container.failed_ = true;
        error = kCannotOpenText;
    }
    if (!error.empty()) {
        reporter.reportStatus(save.tapeName + " not saved: " + std::string(error));
        if (save.showErrorBox) reporter.reportError(std::string(error));
        return failure(r, error);
    }
    r.saved = true;
    r.log = "File named " + save.tapeName + " was saved succesfully.";
    reporter.reportStatus(save.tapeName + " saved");
    return r;
}

}  // namespace vextor
