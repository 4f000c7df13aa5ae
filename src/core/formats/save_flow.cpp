/*
 * Turns screens, palettes and animation tapes into files on disk. Single-file saves funnel into
 * saveFile, which checks the name, asks about overwriting, has the caller's callback make the
 * bytes and hands them to one atomic write; the functions around it differ in the name, the byte
 * maker and the texts they supply. An animation instead opens a TapeContainer, appends one screen
 * at a time through the second saveScreen, then calls close or closeIncomplete. The container
 * carries the target, the format and a sticky failure flag between those calls. Failures come back
 * in a SaveResult, and most also go through the Reporter.
 */
#include "formats/save_flow.h"

#include <cerrno>

#include "formats/picture_writers.h"
#include "formats/raw_layouts.h"

namespace vextor {

namespace fs = std::filesystem;

namespace {

// Both slashes and the colon are in the set, so an accepted name cannot lead out of the folder it
// is joined to.
constexpr std::string_view kForbidden = "\"\\/:*?<>|";

// Works on the text of the path, so the file need not exist and symbolic links are not resolved:
// "/a/b/../c" becomes "/a/c". When the system cannot give an absolute path, the plain join is used
// as it stands. Callers run this before the name check, so a refused name still gets a path in its
// result.
fs::path absoluteTarget(const fs::path& dir, const std::string& fileName) {
    std::error_code ec;
    fs::path p = fs::absolute(dir / fileName, ec);
    return ec ? dir / fileName : p.lexically_normal();
}

// Takes the result by value, so a path or declined flag the caller has already set survives into
// the failed result.
SaveResult failure(SaveResult r, std::string_view text) {
    r.saved = false;
    r.message = std::string(text);
    return r;
}

// Name rule, the saver's own refusal and the overwrite question, in that order: a name that
// will be refused never raises a question about some other file. `existing` is what the
// write may do.
std::optional<std::string_view> checkTarget(const std::string& fileName, std::optional<std::string_view> refusal,
                                            const fs::path& path, const Reporter& reporter, Existing& existing) {
    // Returns the refusal text, or nullopt to go ahead; `existing` is written on that last route
    // alone. Callers recognise a No by comparing the text with kAbortedText, so a saver's own
    // refusal must not use the same wording.
    if (!fileNameValid(fileName)) return kNameNotValidText;
    if (refusal) return refusal;
    const auto answer = askToReplace(path, reporter);
    if (!answer) return kAbortedText;
    existing = *answer;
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
    // Raw and tape formats have no picture encoder and come back as nullopt, the same answer as an
    // encoder that refuses.
    default: return std::nullopt;
    }
}

}  // namespace

RawOptions rawOptionsFrom(const SaveOptions& options, const Settings& settings) {
    RawOptions r;
    r.bwSize = options.bwSize == 1 ? BwSize::Bitmap6144 : BwSize::Full6912;
    // Range check before the cast: a negative or too large stored number falls back to Progressive
    // instead of becoming an enum value with no entry in kEncodings. In the same way, a bwSize
    // other than 1 means the full 6912 bytes.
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
    // NUL is tested by itself because kForbidden, built from a literal, ends before its terminator
    // and would not match one.
    for (char c : name)
        if (c == '\0' || kForbidden.find(c) != std::string_view::npos) return false;
    return true;
}

std::optional<Existing> askToReplace(const fs::path& path, const Reporter& reporter) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // something at the path. It also passes the next test, where status follows the link and finds
    // nothing, and so reaches the question.
    if (!fs::exists(fs::symlink_status(path, ec))) return Existing::Keep;
    if (fs::exists(fs::status(path, ec)) && !fs::is_regular_file(fs::status(path, ec))) return Existing::Keep;
    if (!reporter.ask("Overwrite existing file: " + path.string() + " ?")) return std::nullopt;
    return Existing::Replace;
}

std::string saveErrorText(const fs::path& path, int error, Existing existing) {
    return std::string(existing == Existing::Replace ? kAbortedText : kCannotOpenText) + " " +
           fileErrorText(path, error);
}

namespace {

// The question for a file that took a free name while this one was being written.
std::function<bool()> askAboutNewcomer(const fs::path& path, const Reporter* reporter) {
    // An empty function means there is nobody to ask. Otherwise the lambda holds `path` by
    // reference and must not outlive the write it is passed to. It answers true only after a Yes:
    // if the newcomer has vanished again, or is a folder, askToReplace gives Keep and the answer
    // is false.
    if (!reporter) return {};
    return [&path, reporter] { return askToReplace(path, *reporter) == Existing::Replace; };
}

}  // namespace

std::optional<std::string> writeFileAtomic(const fs::path& path, std::span<const uint8_t> bytes, Existing existing,
                                           Flush flush, const Reporter* reporter) {
    if (const int error = writeFileAtomically(path, bytes, existing, flush, askAboutNewcomer(path, reporter)))
        return saveErrorText(path, error, existing);
    return std::nullopt;
}

std::optional<std::string> writeFileAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
    std::error_code ec;
    // A dangling link counts as taken here too. No reporter is passed on, so this overload never
    // asks.
    const bool taken = fs::exists(fs::symlink_status(path, ec));
    return writeFileAtomic(path, bytes, taken ? Existing::Replace : Existing::Keep);
}

SaveResult saveFile(const FileSave& save, const Reporter& reporter) {
    SaveResult r;
    r.path = absoluteTarget(save.dir, save.fileName);
    // Reports and returns in one step. It copies `r` when called, so anything the result should
    // carry, such as declined, has to be set before.
    auto fail = [&](std::string text) {
        reporter.reportError(text);
        return failure(r, text);
    };
    Existing existing = Existing::Keep;
    if (auto refused = checkTarget(save.fileName, save.refusal, r.path, reporter, existing)) {
        r.declined = *refused == kAbortedText;
        return fail(std::string(*refused));
    }
    // Runs after the question, so a No costs no encoding and leaves the screen as it was.
    // `contents` has to be set, since calling an empty std::function throws.
    const std::optional<std::vector<uint8_t>> bytes = save.contents();
    if (!bytes) return fail(std::string(save.unmadeText));
    if (auto error = writeFileAtomic(r.path, *bytes, existing, save.flush, &reporter)) return fail(*error);
    r.saved = true;
    r.message = save.savedText;
    return r;
}

// The screen is not const because building a raw SM2 image resets part of its palette.
std::optional<std::vector<uint8_t>> buildScreenFile(Screen& s, const ScreenSave& save) {
    switch (save.format) {
    case SaveFormat::Raw: {
        std::vector<uint8_t> bytes = buildRawImage(s, save.kind, save.raw);
        // An empty image is how buildRawImage says the kind does not exist; turned into nullopt,
        // it fails the save instead of leaving a zero-byte file.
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
        // An unknown kind is still saved as a picture, at the standard screen width, whereas raw
        // and tape saves refuse it.
        const ScreenKind* k = findScreenKind(save.kind);
        return encodePicture(s, save.format, k ? k->previewWidth() : kScreenWidth, save.jpegQuality);
    }
    }
    return std::nullopt;
}

SaveResult saveScreen(Screen& s, const fs::path& dir, const std::string& fileName, const ScreenSave& save,
                      const Reporter& reporter) {
    const fs::path path = absoluteTarget(dir, fileName);
    reporter.reportStatus("Saving " + path.string());
    // Failures show in the status line, and in a box when the caller wants one.
    Reporter outcome = reporter;
    // Only the error handler of the copy is replaced. It calls the caller's original reporter, not
    // `outcome`, so it does not call itself, and questions still reach the user unchanged.
    outcome.error = [&](const std::string& text) {
        reporter.reportStatus(path.string() + " not saved: " + text);
        if (save.showErrorBox) reporter.reportError(text);
    };
    // A picture fails only in its encoder; a raw or tape file only for a kind without one.
    const bool picture =
        save.format == SaveFormat::Bmp || save.format == SaveFormat::Png || save.format == SaveFormat::Jpg;
    SaveResult r = saveFile({.dir = dir,
                             .fileName = fileName,
                             .contents = [&] { return buildScreenFile(s, save); },
                             .unmadeText = picture ? kCannotOpenText : kNotSupportedText},
                            outcome);
    // No savedText was given, so the message stays empty on success and the log line carries the
    // news.
    if (r.saved) {
        r.log = "File named " + fileName + " was saved succesfully.";
        reporter.reportStatus(r.path.string() + " saved");
    }
    return r;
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
    // No name at all is refused rather than saved as a bare extension.
    const bool unnamed = baseName.empty() || baseName == ".";
    return saveScreen(s, dir, unnamed ? std::string() : baseName + std::string(kindExtension(kind, raw)), save,
                      reporter);
}

std::string saveExtension(int kind, const SaveOptions& options, const Settings& settings) {
    if (options.format == SaveFormat::Raw) return std::string(kindExtension(kind, rawOptionsFrom(options, settings)));
    // Indexed by the numeric value of SaveFormat, so the entries must stay in that enum's order.
    static constexpr const char* kExtensions[] = {"", "tap", "tzx", "bmp", "png", "jpg"};
    return kExtensions[static_cast<int>(options.format)];
}

SaveResult requestSave(Screen& s, const fs::path& dir, int kind, const SaveOptions& options,
                       const Settings& settings, const Reporter& reporter) {
    const RawOptions raw = rawOptionsFrom(options, settings);
    // The dot is added here and extensions come without one: "pic" gives "pic." and then
    // "pic.tap".
    const std::string name = options.fileName + ".";
    // Raw saves leave here with showErrorBox off, so their failures reach the status line alone;
    // the other formats below also raise the box.
    if (options.format == SaveFormat::Raw) return saveRawWithExtension(s, dir, name, kind, raw, reporter);
    ScreenSave save;
    save.kind = kind;
    save.format = options.format;
    save.raw = raw;
    save.tapeName = options.tapeName;
    save.jpegQuality = options.jpegQuality;
    save.showErrorBox = true;
    const bool unnamed = options.fileName.empty();
    return saveScreen(s, dir, unnamed ? std::string() : name + saveExtension(kind, options, settings), save, reporter);
}

SaveResult saveStandardScr(const Screen& s, const fs::path& dir, const std::string& fileName,
                           const Reporter& reporter) {
    // 6144 bitmap bytes followed by 768 attribute bytes make the 6912 of the file.
    static constexpr PieceList kStandard = piecesOf(Piece::PixelsZx, Piece::Attributes768);
    return saveFile({.dir = dir,
                     .fileName = fileName,
                     .contents = [&s] { return std::optional(buildPieces(s, kStandard, ChunkOptions{})); },
                     .savedText = std::string(kScrSavedText)},
                    reporter);
}

SaveResult savePicture(const Screen& s, const fs::path& dir, const std::string& baseName, PictureType type,
                       int jpegQuality, int previewWidth, const Reporter& reporter) {
    // Mapped by name, not by cast: PictureType puts Jpg before Png, while the extension table in
    // saveExtension has png before jpg.
    const SaveFormat f = type == PictureType::Bmp   ? SaveFormat::Bmp
                         : type == PictureType::Png ? SaveFormat::Png
                                                    : SaveFormat::Jpg;
    const std::string name = baseName.empty() ? std::string() : baseName + pictureExtension(type);
    return saveFile({.dir = dir,
                     .fileName = name,
                     .contents = [&] { return encodePicture(s, f, previewWidth, jpegQuality); },
                     .savedText = std::string(kPictureSavedText)},
                    reporter);
}

SaveResult savePaletteFile(const Screen& s, PaletteFader fader, const fs::path& dir, const std::string& fileName,
                           const Reporter& reporter) {
    SaveResult r = saveFile(
        {.dir = dir, .fileName = fileName, .contents = [&] { return std::optional(buildPaletteFile(s, fader)); }},
        reporter);
    // Filled in afterwards because the absolute path is known only once saveFile has worked it
    // out.
    if (r.saved) r.message = "File saved.\n" + r.path.string();
    return r;
}

TapeContainer::~TapeContainer() = default;

SaveResult TapeContainer::open(const fs::path& dir, const std::string& fileName, TapeFormat format,
                               const Reporter& reporter) {
    SaveResult r;
    r.path = absoluteTarget(dir, fileName);
    // Tested before checkTarget, which would overwrite the existing_ that the tape already open
    // still needs for its commit.
    if (file_.isOpen()) return failure(r, kCannotOpenText);  // one tape at a time
    // The checks of saveFile; the bytes come frame by frame.
    if (auto refused = checkTarget(fileName, std::nullopt, r.path, reporter, existing_)) {
        r.declined = *refused == kAbortedText;
        reporter.reportError(std::string(*refused));
        return failure(r, *refused);
    }
    if (const int error = file_.open(r.path)) {
        r = failure(r, saveErrorText(r.path, error, existing_));
        reporter.reportError(r.message);
        return r;
    }
    // Set only once the temporary file is open, so a failed open leaves the previous target,
    // format and failure flag in place.
    target_ = r.path;
    format_ = format;
    failed_ = false;
    r.saved = true;
    return r;
}

SaveResult TapeContainer::close(const Reporter& reporter) {
    SaveResult r;
    r.path = target_;
    if (!file_.isOpen()) return failure(r, kCannotOpenText);
    if (failed_) {
        // The failed append was reported when it happened.
        file_.discard();
        return failure(r, kCannotOpenText);
    }
    int error = file_.commit(existing_);
    // EEXIST under Keep means another file took the name while the tape was being written. The
    // question is asked now, and a Yes commits the same temporary file again with Replace. On a No
    // the error stays set, and the tape is discarded below.
    if (error == EEXIST && existing_ == Existing::Keep && askToReplace(target_, reporter) == Existing::Replace)
        error = file_.commit(Existing::Replace);
    if (error) {
        file_.discard();
        r = failure(r, saveErrorText(target_, error, existing_));
        reporter.reportError(r.message);
        return r;
    }
    r.saved = true;
    return r;
}

SaveResult TapeContainer::closeIncomplete(const Reporter& reporter) {
    SaveResult r;
    r.path = target_;
    if (!file_.isOpen() || failed_) {
        file_.discard();
        return failure(r, kCannotOpenText);
    }
    const std::string stem = target_.stem().string(), ext = target_.extension().string();
    // For "run.tap" the attempts give "run.tap", "run-partial.tap", "run-partial-2.tap" and so on.
    auto nameAt = [&](int attempt) {
        if (attempt == 0) return target_.filename().string();
        return stem + "-partial" + (attempt > 1 ? "-" + std::to_string(attempt) : std::string()) + ext;
    };
    if (const int error = file_.commitUnderFreeName(nameAt, r.path)) {
        // Keep selects the "cannot open" wording, as this route never replaces a file, whatever
        // was answered in open().
        r = failure(r, saveErrorText(target_, error, Existing::Keep));
        reporter.reportError(r.message);
        return r;
    }
    r.saved = true;
    return r;
}

SaveResult saveScreen(Screen& s, TapeContainer& container, const ScreenSave& save, const Reporter& reporter) {
    SaveResult r;
    r.path = container.target_;
    reporter.reportStatus("Saving " + save.tapeName);
    std::vector<uint8_t> bytes;
    std::string error;
    // The chain stops at the first obstacle, and the frame is built whole in memory before any of
    // it is written. A kind without a tape form fails just its own frame; later ones can still be
    // appended.
    if (!container.file_.isOpen() || container.failed_) {
        error = kCannotOpenText;
    } else if (!writeScreenTape(bytes, s, save.kind, save.raw, save.tapeName, container.format_,
                                save.screenSelector)) {
        error = kNotSupportedText;
    } else if (const int written = container.file_.write(bytes)) {
        // `written` is an error code, not a byte count. The flag is sticky because the temporary
        // file may now end in half a frame: later appends are refused, and both closing calls
        // discard the tape.
        container.failed_ = true;
        error = saveErrorText(container.target_, written, Existing::Keep);
    }
    if (!error.empty()) {
        reporter.reportStatus(save.tapeName + " not saved: " + error);
        if (save.showErrorBox) reporter.reportError(error);
        return failure(r, error);
    }
    r.saved = true;
    r.log = "File named " + save.tapeName + " was saved succesfully.";
    reporter.reportStatus(save.tapeName + " saved");
    return r;
}

}  // namespace vextor
