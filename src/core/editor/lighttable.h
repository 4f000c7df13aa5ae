#pragma once
// The lighttable's background: the work picture, shown through the pixels of the lighttable
// colour, loaded from and saved to picture files.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/reporter.h"
#include "formats/save_flow.h"
#include "picture/image.h"
#include "picture/work_picture.h"

namespace vextor {

inline constexpr std::string_view kCannotLoadBackgroundText = "Cannot load this file";
inline constexpr std::string_view kBackgroundSizeText = "Picture size does not match 256x192";
inline constexpr std::string_view kBackgroundSavedText = "Background saved succesfuly";

// The requesters' filters and the name the save proposes.
inline constexpr std::string_view kLoadBackgroundFilter = "All bitmaps|*.bmp;*.png;*.jpg;*.jpeg;*.gif";
inline constexpr std::string_view kSaveBackgroundFilter = "Bitmaps|*.png";
inline std::string backgroundSaveProposal(const std::string& baseName) { return baseName + "-bg.png"; }

// Decodes a background file's bytes: gif, jpg and jpeg (any case) as JPEG or GIF, anything
// else as BMP or PNG. nullopt when neither reads it.
std::optional<RgbImage> decodeBackground(std::span<const uint8_t> bytes, std::string_view extension);

// Copies a 256 x 192 picture into the work picture's red, green and blue. Returns the error
// text, and leaves the background as it was, when the picture is another size.
std::optional<std::string> setBackground(WorkPicture& work, const RgbImage& picture);

// "Load new background": reads and decodes the file and sets it as the background. Returns
// the error text (also reported through Reporter::error), or nullopt when loaded.
std::optional<std::string> loadBackground(WorkPicture& work, const std::filesystem::path& file,
                                          const Reporter& reporter);

// The background as a 256 x 192 picture.
RgbImage backgroundImage(const WorkPicture& work);

// "Save background as...": writes the background as PNG under `fileName` in `dir`, no
// extension added, through saveFile (formats/save_flow.h). A cancelled requester
// (an empty name) saves nothing and says nothing. Failures go to Reporter::error; the success
// text comes back in the result.
SaveResult saveBackground(const WorkPicture& work, const std::filesystem::path& dir, const std::string& fileName,
                          const Reporter& reporter);

}  // namespace vextor
