#pragma once
// TAP and TZX tape images: CODE files, the one-line BASIC program that carries code in a REM
// statement, and the tape files each screen kind becomes. Writers append to a byte buffer;
// a caller that wants several files in one tape just keeps appending.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/raw_layouts.h"
#include "formats/screen_kinds.h"
#include "zx/screen.h"

namespace vextor {

enum class TapeFormat : uint8_t { Tap, Tzx };

// A data block holds flag, data and checksum under a 16-bit length.
constexpr int kMaxTapeCodeLength = 65535 - 2;
// The BASIC line adds line number, line length, REM token and end byte.
constexpr int kMaxRemCodeLength = 65535 - 2 - 6;
// A ZX BASIC line number is at most 9999.
constexpr int kMaxBasicLine = 9999;

// "ZXTape!", end-of-text, version 1.00. Repeated, it reads as a TZX glue block (ID 'Z').
inline constexpr uint8_t kTzxSignature[10] = {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 0};

// A ColourDraw file loads where its viewer expects it, under the name plus a space.
inline constexpr TapeFile kColourDrawTapeFile{.suffix = ' ', .start = 58500, .content = PieceList{}};

// The ten name bytes of a header: the text cut to 10 characters or padded with spaces.
// Characters are taken as UTF-8; printable ASCII is kept and every other character (a control
// code, a letter beyond ASCII, a byte that is not UTF-8) becomes one '?'.
std::array<uint8_t, 10> tapeBlockName(std::string_view name);

// A CODE file: header (type 3, name, length, start, 32768) and data block (flag 255).
// False, with nothing appended, when the data are too long for a tape block or the start
// address is outside 0..65535.
[[nodiscard]] bool writeTapCode(std::vector<uint8_t>& out, std::string_view name, int start,
                                std::span<const uint8_t> data);
// The same as TZX standard speed blocks, after the TZX signature (repeated on every call).
[[nodiscard]] bool writeTzxCode(std::vector<uint8_t>& out, std::string_view name, int start,
                                std::span<const uint8_t> data);
[[nodiscard]] bool writeTapeCode(std::vector<uint8_t>& out, TapeFormat format, std::string_view name,
                                 int start, std::span<const uint8_t> data);

// A BASIC program of one line, `line REM <code>`, that does not start by itself. False,
// with nothing appended, when the code is too long or the line is outside 0..9999.
[[nodiscard]] bool writeTapRemProgram(std::vector<uint8_t>& out, std::string_view name,
                                      std::span<const uint8_t> code, int line);
[[nodiscard]] bool writeTzxRemProgram(std::vector<uint8_t>& out, std::string_view name,
                                      std::span<const uint8_t> code, int line);

// Appends the tape files of a screen kind, each built just before it is written.
// screenSelector 0 writes every file; the animation passes 1..n for one of the n screens a
// frame of the kind is split into (the kind's frameScreens); other selector values write
// nothing for those kinds and are ignored by the rest. False when the kind does
// not exist or a file cannot be built;
// everything appended before the failure stays.
[[nodiscard]] bool writeScreenTape(std::vector<uint8_t>& out, Screen& s, int kind, const RawOptions& o,
                                   std::string_view baseName, TapeFormat format, int screenSelector);

}  // namespace vextor
