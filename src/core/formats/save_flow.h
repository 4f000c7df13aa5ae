#pragma once
// The one save sequence (saveFile: name check, overwrite question, bytes, one atomic write,
// the outcome through the caller's Reporter) and the saves built on it: "Save now", the
// viewer's re-save buttons, the animation run, compressed screens, block export, the
// lighttable's background and palette files. This is the only place the core writes files.
//
// Targets are a folder plus a plain file name: the GUI passes its working directory, the
// CLI the folder part of its -o path. Only the file name is checked by fileNameValid.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/atomic_file.h"
#include "formats/screen_kinds.h"
#include "formats/tape.h"
#include "sam/palette_editor.h"
#include "base/settings.h"
#include "base/reporter.h"
#include "zx/screen.h"

namespace vextor {

inline constexpr std::string_view kAbortedText = "Aborted, File not saved.";
inline constexpr std::string_view kNameNotValidText = "File name not valid, not saved.";
inline constexpr std::string_view kCannotOpenText = "Cannot open file for saving.";
// A kind with no file of its own yet (ColourDraw before the compressor provides it).
inline constexpr std::string_view kNotSupportedText = "Not supported at present time";
inline constexpr std::string_view kScrSavedText = "SCR saved.";
inline constexpr std::string_view kPictureSavedText = "Picture saved.";

// Everything saveScreen reads besides the screen and the target.
struct ScreenSave {
    int kind = 0;                            // the screenKind
    SaveFormat format = SaveFormat::Raw;     // "Save format"
    RawOptions raw;                          // "B/W scr size", encoding, chunks, ColourDraw
    std::string tapeName;                    // base name of the tape blocks
    int jpegQuality = 10;                    // "JPG save quality" 0..10
    int screenSelector = 0;                  // one screen of a two- or three-screen kind (animation)
    bool showErrorBox = true;                // failures also go to Reporter::error
};

struct SaveResult {
    bool saved = false;
    std::string message;          // the error text (with the path and the system's reason when the
                                  // system refused), or the success text of a viewer save
    std::filesystem::path path;   // absolute path of the target
    std::string log;              // the "Log" text after a successful saveScreen
    bool declined = false;        // nothing was written because the overwrite question was answered No
};

// The raw-layout part of the "Options" tab and the ColourDraw settings.
RawOptions rawOptionsFrom(const SaveOptions& options, const Settings& settings);

// False for an empty name, "." and "..", a NUL, and any of " \ / : * ? < > |.
bool fileNameValid(std::string_view name);

// Asks "Overwrite existing file: <path> ?" when a regular file exists at `path`: nullopt when
// the answer was No, else what the write may do to whatever is at `path` (Keep when no file was
// there, so a file appearing meanwhile is kept unless the question, asked then, says otherwise).
// The old file stays until the new one replaces it. Nothing is asked about a device, FIFO or
// folder: it is never replaced, and the write says what it is.
std::optional<Existing> askToReplace(const std::filesystem::path& path, const Reporter& reporter);

// Writes the file whole or not at all (base/atomic_file.h). Returns the error text,
// "<program's text> <path>: <system's reason>", or nullopt on success. Without `existing`,
// a file already at `path` is replaced and a free name stays free until this write takes it.
// With `reporter`, a file another writer put at a free name meanwhile is asked about.
std::optional<std::string> writeFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                           Existing existing, Flush flush = Flush::ToDisk,
                                           const Reporter* reporter = nullptr);
std::optional<std::string> writeFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// One file to save: a plain name in a folder, how its bytes are made and what success says.
struct FileSave {
    std::filesystem::path dir;
    std::string fileName;
    // Called only once the name passed and any question was answered Yes; nullopt when the
    // bytes cannot be made, which fails the save with `unmadeText`.
    std::function<std::optional<std::vector<uint8_t>>()> contents{};
    std::string_view unmadeText = kCannotOpenText;
    std::string savedText{};  // the result's message after success
    // A refusal of the saver's own (a code block over its own unpacker), given after the name
    // rule and before the question, so nobody is asked about a file that would not be written.
    std::optional<std::string_view> refusal{};
    Flush flush = Flush::ToDisk;
};

// The one save sequence every saver goes through: the name rule, the saver's own refusal, the
// overwrite question through the reporter, the bytes, one atomic write. A failure's text (the
// program's text, then the path and the system's reason when the system refused) goes to
// Reporter::error and comes back as the result's message; the result's path is absolute.
SaveResult saveFile(const FileSave& save, const Reporter& reporter);

// The text of a failed write: kAbortedText when a file was to be replaced, else kCannotOpenText,
// then the path and the system's reason.
std::string saveErrorText(const std::filesystem::path& path, int error, Existing existing);

// The whole file a save writes: the raw image, the tape image or the PC picture of the
// preview (as wide as the kind's render). nullopt when the kind has no such file.
std::optional<std::vector<uint8_t>> buildScreenFile(Screen& s, const ScreenSave& save);

// The save routine. Reports "Saving <path>", then "<path> saved" or "<path> not saved: <text>"
// through status, and the failure text through error when showErrorBox is set.
SaveResult saveScreen(Screen& s, const std::filesystem::path& dir, const std::string& fileName,
                      const ScreenSave& save, const Reporter& reporter);

// A raw save: baseName (ending with ".") plus the kind's extension, errors in the status
// line only. An empty base name is refused by the name rule.
SaveResult saveRawWithExtension(Screen& s, const std::filesystem::path& dir, const std::string& baseName,
                                int kind, const RawOptions& raw, const Reporter& reporter);

// The extension (without the dot) "Save now" gives its file: the kind's raw-file extension, or
// the format's own.
std::string saveExtension(int kind, const SaveOptions& options, const Settings& settings);

// The converter's "Save now": the "PC-Container file name" plus the format's extension.
SaveResult requestSave(Screen& s, const std::filesystem::path& dir, int kind, const SaveOptions& options,
                       const Settings& settings, const Reporter& reporter);

// The viewer's "Conv. to SCR": a standard 6912-byte screen of `pixels` and (ink, paper, bright).
// Success and failure texts come back in the result; failures also go to Reporter::error.
SaveResult saveStandardScr(const Screen& s, const std::filesystem::path& dir, const std::string& fileName,
                           const Reporter& reporter);

// The viewer's "Save as BMP / JPG / PNG": baseName plus ".bmp", ".jpg" or ".png".
enum class PictureType { Bmp = 0, Jpg = 1, Png = 2 };
SaveResult savePicture(const Screen& s, const std::filesystem::path& dir, const std::string& baseName,
                       PictureType type, int jpegQuality, int previewWidth, const Reporter& reporter);

// The palette editor's "Save": the .spl file of the screen's palettes. On success the message
// is "File saved." and the path on the next line, for the caller's box.
SaveResult savePaletteFile(const Screen& s, PaletteFader fader, const std::filesystem::path& dir,
                           const std::string& fileName, const Reporter& reporter);

// The animation's single tape file. open() checks the name, asks before replacing and opens
// a temporary file beside the target; every frame is appended with saveScreen below; close()
// puts the finished tape in place. A container dropped without close() leaves the old file
// as it was and removes the temporary one. After the first failed append nothing more is
// written, and closing reports nothing new.
class TapeContainer {
public:
    TapeContainer() = default;
    TapeContainer(const TapeContainer&) = delete;
    TapeContainer& operator=(const TapeContainer&) = delete;
    ~TapeContainer();

    SaveResult open(const std::filesystem::path& dir, const std::string& fileName, TapeFormat format,
                    const Reporter& reporter);
    SaveResult close(const Reporter& reporter);
    // For a run that ended early: the tape so far never replaces a file. It takes the target's
    // name when that is free, else "<name>-partial<ext>" (then -partial-2 ...) beside it; the
    // result's path says which.
    SaveResult closeIncomplete(const Reporter& reporter);
    // Drops the tape; the target stays as it was.
    void abandon() { file_.discard(); }
    bool isOpen() const { return file_.isOpen(); }
    bool failed() const { return failed_; }
    TapeFormat format() const { return format_; }
    const std::filesystem::path& path() const { return target_; }

private:
    friend SaveResult saveScreen(Screen&, TapeContainer&, const ScreenSave&, const Reporter&);
    AtomicFile file_;
    Existing existing_ = Existing::Keep;
    TapeFormat format_ = TapeFormat::Tap;
    std::filesystem::path target_;
    bool failed_ = false;
};

// Appends one screen's tape files (the container's format; save.format is not read) under
// save.tapeName; no name check and no question, as the container was checked when opened.
SaveResult saveScreen(Screen& s, TapeContainer& container, const ScreenSave& save, const Reporter& reporter);

}  // namespace vextor
