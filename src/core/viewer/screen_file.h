#pragma once
// Screen files read back: classification by extension, recognition by extension and exact
// size (the screen kinds' rows), and decoding with the same layout pieces the writer uses:
// a screen decoded here and saved again in the same layout gives back the same bytes,
// wherever the layout keeps them all.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings.h"
#include "formats/screen_kinds.h"
#include "picture/image.h"
#include "zx/screen.h"

namespace vextor {

inline constexpr std::string_view kNotKnownImageText = "Not a known ZX image";

// ---- Classification ------------------------------------------------------------------------

enum class FileClass : int { PcPicture = 0, Animation = 1, ScreenFile = 2, Special = 3, Other = 99 };

struct FileClassEntry {
    const char* extension;
    FileClass fileClass;
};

// Tape images hold screens and open in the viewer like screen files.
inline constexpr std::string_view kTapeExtensions[] = {"tap", "tzx"};

// The files that are not screen files; those are the screen kinds' (kScreenFileExtensions)
// and the tapes.
inline constexpr FileClassEntry kFileClasses[] = {
    {"bmp", FileClass::PcPicture}, {"jpg", FileClass::PcPicture}, {"jpeg", FileClass::PcPicture},
    {"png", FileClass::PcPicture}, {"iff", FileClass::PcPicture}, {"gif", FileClass::PcPicture},
    {"avi", FileClass::Animation}, {"mpg", FileClass::Animation}, {"mpeg", FileClass::Animation},
    {"wmv", FileClass::Animation}, {"asf", FileClass::Animation},
    {"mp4", FileClass::Animation}, {"m4v", FileClass::Animation}, {"mov", FileClass::Animation},
    {"mkv", FileClass::Animation}, {"webm", FileClass::Animation},
    {"sp0", FileClass::Special}, {"tl0", FileClass::Special}, {"fns", FileClass::Special},
};

// By extension (without the dot, any case).
FileClass classifyFile(std::string_view extension);

// The extensions of one class (none for Other), in the order the file requesters list them.
std::vector<std::string_view> fileClassExtensions(FileClass c);

// ---- Decoding options ("Viewing/decoding") ---------------------------------------------------

struct DecodeOptions {
    bool negativeAttr = false;  // "Negative attr"
    bool invertAttr = false;    // "Invert attr"
    ChunkOptions chunks;        // the "Chunk decoding" boxes
    AttributeOrder attributeOrder = AttributeOrder::ZxLines;
    bool glory = false;         // "Multitech Glory (TM)"
    BitmapBackground background = BitmapBackground::Checkboard;
};

// ---- Recognition ----------------------------------------------------------------------------

// A recognised file: its kind's row, the recognition entry that matched, and its bytes,
// exactly the layout's size (bytes a short file does not hold read as 0, so a missing
// palette entry is black rather than whatever the reader last saw).
struct ScreenFile {
    const ScreenKind* screenKind = nullptr;
    const Recognition* entry = nullptr;
    std::vector<uint8_t> bytes;
    std::string container;  // what held the screen when it was not a plain file ("ColourDraw, ...")
    // A ColourDraw file is drawn as the converter shows its window: 128 pixels at the left.
    std::optional<ColourDrawWindow> colourDrawWindow;
    int kind() const { return screenKind->kind; }
    const char* description() const { return screenKind->description; }
    const KindLayout& layout() const { return *screenKind->layout(entry->variant); }
};

// The kind and entry for a file of this extension (any case) and size; kind nullptr when
// it is not a known ZX image.
struct RecognitionMatch {
    const ScreenKind* screenKind = nullptr;
    const Recognition* entry = nullptr;
};
RecognitionMatch findRecognition(std::string_view extension, size_t size);

// Recognises a file from its bytes; nullopt when the extension and size match no row.
std::optional<ScreenFile> recogniseScreenBytes(std::span<const uint8_t> bytes, std::string_view extension);
// The same for bytes of no known name (standard input): the first row whose size matches, in
// table order, so 6912 bytes are a standard screen. ColourDraw files have no size of their own
// and are not taken.
std::optional<ScreenFile> recogniseScreenBytesBySize(std::span<const uint8_t> bytes);

// Which screen of a tape to read: the `number`th (1-based; 0 the first), read as `kind` when
// its blocks are also written by another kind (< 0: the likeliest).
struct TapeChoice {
    int number = 0;
    int kind = -1;
};

// Reads the file only when its size matches a row; a tape image (.tap, .tzx) gives its
// chosen screen. A file that cannot be opened or read, or a folder, gives nullopt like an
// unknown one.
std::optional<ScreenFile> readScreenFile(const std::filesystem::path& path, TapeChoice onTape = {});

// readScreenFile with the reason when there is no file: "Cannot read file: <path>: <the
// system's reason>" for one that cannot be opened or read (a folder among them), else
// "<path>: " and kNotKnownImageText, or for a tape why it holds no such screen.
struct ScreenFileRead {
    std::optional<ScreenFile> file;
    std::string error;
    std::vector<std::string> warnings;  // a tape's bad blocks, also when the screen was found
};
ScreenFileRead readScreenFileWithReason(const std::filesystem::path& path, TapeChoice onTape = {});

// True for the extensions of tape images (any case).
bool isTapeExtension(std::string_view extension);

// The whole of a regular file, when `accept(size)` takes its size; otherwise `error` says why
// not ("Cannot read file: ..." or the path and kNotKnownImageText).
struct FileBytes {
    std::optional<std::vector<uint8_t>> bytes;
    std::string error;
};
FileBytes readRegularFile(const std::filesystem::path& path, const std::function<bool(size_t)>& accept);

// The decoding options a freshly recognised file starts with: the attribute order its entry
// stands for; everything else as the user left it.
DecodeOptions optionsOnLoading(const ScreenFile& file, DecodeOptions current);

// Decodes the file into a cleared screen with the options, through the pieces of its
// layout: pixels, planes, attributes and the SAM palette with its PC colours. Every option
// change decodes again from the bytes, so the toggles never drift from what the file holds.
void decodeScreenFile(const ScreenFile& file, const DecodeOptions& options, Screen& s);

// Recognise, read and decode in one go, starting from the current options (which take the
// file's attribute order). nullopt leaves the screen and the options as they were.
std::optional<ScreenFile> recogniseScreenFile(const std::filesystem::path& path, DecodeOptions& options, Screen& s);

void fillBitmapBackground(Screen& s, BitmapBackground pattern);
// "Negative attr" / "Invert attr" on the cells the kind keeps.
void negateAttributes(Screen& s, int kind);
void swapInkPaper(Screen& s, int kind);

// Draws the decoded screen of the file (and `preview`); `image` comes back 256 or 512 wide.
void renderViewedScreen(Screen& s, const ScreenFile& file, RgbImage& image, bool greyView);

}  // namespace vextor
