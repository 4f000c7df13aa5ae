// The editor's block export: the values staged for each kind, header and organisation, the
// assembler text of each dialect against hand-written files, the tape files read back by
// libspectrum, and the save itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <libspectrum.h>
#include <unistd.h>

#include "editor/block_export.h"
#include "external_tool.h"
#include "picture/decode.h"

namespace vextor {
namespace {

namespace fs = std::filesystem;

// A fixed time handed to every export that takes one, so text that carries a time stamp comes out
// the same on each run and can be compared with a stored fixture.
constexpr DateTime kWhen{2026, 3, 7, 9, 5, 4};

// The lookup result is dereferenced without a check, so callers must pass a kind number that the
// table holds.
const ScreenKind& kindRow(int kind) { return *findScreenKind(kind); }

// A screen whose bytes tell where they came from: pixel (x, y) is set on the diagonal
// x mod 8 == y mod 8 and where x == y + 1 (so bytes differ line by line), and cell i has
// ink i mod 8, paper (i / 8) mod 8 and bright (i / 64) mod 2.
std::unique_ptr<Screen> markedScreen() {
    auto s = std::make_unique<Screen>();
    for (int y = 0; y < kPixelsLines; ++y)
        for (int x = 0; x < kPixelsStride; ++x) s->pixel(x, y) = x % 8 == y % 8 || x == y + 1;
    // Ink changes with every cell, paper every 8 cells and bright every 64, so the attributes
    // repeat after 128 cells, which is four rows of 32.
    for (int i = 0; i < kAttributeCells; ++i) {
        s->ink[size_t(i)] = int16_t(i % 8);
        s->paper[size_t(i)] = int16_t((i / 8) % 8);
        s->bright[size_t(i)] = int16_t((i / 64) % 2);
    }
    return s;
}

// Packs ink into bits 0-2, paper into bits 3-5 and bright into bit 6, with bit 7 left clear. For
// the values markedScreen sets this equals i mod 128: cell 65 has ink 1, paper 0 and bright 1,
// giving 65, and cell 767 gives 127.
int attributeOfCell(int i) { return i % 8 + 8 * ((i / 8) % 8) + 64 * ((i / 64) % 2); }
// The bitmap byte of markedScreen at pixel (x, y) for a byte-aligned x.
int markedByte(int x, int y) { return (0x80 >> (y % 8)) | (x <= y + 1 && y + 1 < x + 8 ? 0x80 >> (y + 1 - x) : 0); }

// Fields not named here, such as the format, the mask and the tile size, keep the defaults of
// BlockExportSettings.
BlockExportSettings settingsWith(SizeHeader header, Organisation organisation, bool attributes = true) {
    BlockExportSettings s;
    s.sizeHeader = header;
    s.organisation = organisation;
    s.attributes = attributes;
    return s;
}

// The range is not checked: from + count must lie within v. That is why the window tests assert
// the size of the staged vector before slicing it.
std::vector<int> slice(const std::vector<int>& v, size_t from, size_t count) {
    return {v.begin() + std::ptrdiff_t(from), v.begin() + std::ptrdiff_t(from + count)};
}

// ---------------------------------------------------------------------------------------------
// Staging

TEST(BlockExport, FullKind1ScreenAttrAfterData) {
    const auto s = markedScreen();
    const auto v = stageBlock(*s, kindRow(1), {0, 0, 255, 191},
                              settingsWith(SizeHeader::CharsChars, Organisation::AttrAfterData));
    // Two header values, 32 x 192 = 6144 bitmap bytes and 32 x 24 = 768 attributes. This is an
    // ASSERT because the indexing below would run past a shorter vector.
    ASSERT_EQ(v.size(), 6914u);
    EXPECT_EQ(slice(v, 0, 2), (std::vector<int>{32, 24}));
    // Lines in linear order, not the ZX line order.
    for (int y : {0, 1, 7, 8, 63, 64, 191})
        for (int c : {0, 5, 31})
            ASSERT_EQ(v[size_t(2 + 32 * y + c)], markedByte(8 * c, y)) << "line " << y << " byte " << c;
    // The attributes begin straight after the last bitmap byte, at index 2 + 6144, and run row by
    // row.
    for (int i = 0; i < 768; ++i) ASSERT_EQ(v[size_t(2 + 6144 + i)], attributeOfCell(i)) << "cell " << i;
}

TEST(BlockExport, FullKind1ScreenAttrAfterLine) {
    const auto s = markedScreen();
    const auto v = stageBlock(*s, kindRow(1), {0, 0, 255, 191},
                              settingsWith(SizeHeader::CharsChars, Organisation::AttrAfterLine));
    ASSERT_EQ(v.size(), 6914u);
    for (int row = 0; row < 24; ++row) {
        // A group is one character row: 8 lines of 32 bytes, then its 32 attributes, 288 values in
        // all. With 24 groups and the two header values that makes 6914, the same total as with
        // the attributes after the data.
        const size_t group = size_t(2 + row * (256 + 32));
        EXPECT_EQ(v[group + 32 * 3 + 4], markedByte(32, 8 * row + 3)) << "row " << row;
        for (int c = 0; c < 32; ++c) ASSERT_EQ(v[group + 256 + size_t(c)], attributeOfCell(c + 32 * row));
    }
}

TEST(BlockExport, SixteenBySixteenAtEightEight) {
    const auto s = markedScreen();
    const auto v = stageBlock(*s, kindRow(1), {8, 8, 23, 23}, settingsWith(SizeHeader::Pixels, Organisation::AttrAfterData));
    // 16 lines of 2 bytes give 32 bitmap values, and the window covers 2 x 2 cells, so 4
    // attributes follow.
    ASSERT_EQ(v.size(), 2u + 32 + 4);
    EXPECT_EQ(slice(v, 0, 2), (std::vector<int>{16, 16}));
    EXPECT_EQ(slice(v, 2, 2), (std::vector<int>{markedByte(8, 8), markedByte(16, 8)}));
    // Index 32 is 2 + 15 * 2, the start of the last line of the window.
    EXPECT_EQ(slice(v, 32, 2), (std::vector<int>{markedByte(8, 23), markedByte(16, 23)}));
    // The window starts at column 1 of character row 1, cell 32 + 1 = 33. The row below starts 32
    // cells further on, at 65.
    EXPECT_EQ(slice(v, 34, 4), (std::vector<int>{attributeOfCell(33), attributeOfCell(34), attributeOfCell(65),
                                                 attributeOfCell(66)}));
}

TEST(BlockExport, UnalignedAndNarrowWindowsTakeWholeBytesFromTheirFirstPixel) {
    auto s = std::make_unique<Screen>();
    // Line 0: pixels 3..10 set, then 11 clear, 12..14 set.
    for (int x = 3; x <= 14; ++x) s->pixel(x, 0) = x != 11;
    // The byte is gathered from pixels 3 to 10, not from the screen byte that holds pixel 3. The
    // window is one line high, less than a cell, so no attribute row follows the data.
    const auto v = stageBlock(*s, kindRow(1), {3, 0, 14, 0}, settingsWith(SizeHeader::None, Organisation::AttrAfterData));
    EXPECT_EQ(v, (std::vector<int>{0xFF}));  // 12 pixels wide: the last four are dropped
    // Seven pixels make no whole byte, yet the header still gives the window's size in pixels.
    const auto narrow = stageBlock(*s, kindRow(1), {0, 0, 6, 7}, settingsWith(SizeHeader::Pixels, Organisation::AttrAfterData));
    EXPECT_EQ(narrow, (std::vector<int>{7, 8}));  // no whole byte, so no attributes either
}

TEST(BlockExport, SamOddWidthTakesTheLowNibbleFromBeyondTheWindow) {
    auto s = std::make_unique<Screen>();
    // Pixel x holds colour x + 1, so a nibble in the result names the pixel it came from: nibble 4
    // is pixel 3.
    for (int x = 0; x < 12; ++x) s->pixel(x, 5) = uint8_t(x + 1);
    const BlockExportSettings settings = blockExportDefaults(kindRow(20));
    // The vector expected below starts with the SamPut header, so it depends on this default.
    EXPECT_EQ(settings.sizeHeader, SizeHeader::SamPut);
    const auto v = stageBlock(*s, kindRow(20), {3, 5, 7, 5}, settings);
    // The second value is the width halved and rounded down, 5 to 2, and the third is the height.
    // The data rounds up to three bytes: pixels 3 to 7 give 4 5 6 7 8, and pixel 8, outside the
    // window, fills the last nibble with 9.
    EXPECT_EQ(v, (std::vector<int>{0, 2, 1, 0x45, 0x67, 0x89}));
}

// Groups always hold whole cells of lines; rows after the data stop at the last whole one.
TEST(BlockExport, CellRowsOfFineKinds) {
    const auto s = markedScreen();
    struct Case {
        int kind;
        EditorWindow w;
        Organisation organisation;
        std::vector<int> lines;  // staged in this order, one byte each
        std::vector<int> cells;  // where the attribute rows go, marked by a line of -1
    };
    const Case cases[] = {
        {12, {8, 3, 15, 5}, Organisation::AttrAfterLine, {3, 4, -1, 5, 6, -1}, {32 + 1, 64 + 1}},
        {12, {8, 3, 15, 5}, Organisation::AttrAfterData, {3, 4, 5, -1}, {32 + 1}},
        {10, {8, 3, 15, 5}, Organisation::AttrAfterData, {3, 4, 5, -1}, {32 + 1}},
        {2, {8, 3, 15, 4}, Organisation::AttrAfterLine, {3, -1, 4, -1}, {96 + 1, 128 + 1}},
        {3, {8, 3, 15, 4}, Organisation::AttrAfterData, {3, 4, -1, -1}, {96 + 1, 128 + 1}},
        {1, {8, 3, 15, 12}, Organisation::AttrAfterLine, {3, 4, 5, 6, 7, 8, 9, 10, -1, 11, 12, 13, 14, 15, 16, 17, 18, -1},
         {1, 33}},
    };
    for (const Case& c : cases) {
        std::vector<int> want;
        size_t cell = 0;
        // Each -1 takes the next entry of cells, so a case needs as many cells as it has -1 marks.
        for (int line : c.lines) want.push_back(line < 0 ? attributeOfCell(c.cells[cell++]) : markedByte(8, line));
        EXPECT_EQ(stageBlock(*s, kindRow(c.kind), c.w, settingsWith(SizeHeader::None, c.organisation)), want)
            << "kind " << c.kind;
    }
}

TEST(BlockExport, WithoutAttributesOnlyBitmap) {
    const auto s = markedScreen();
    for (Organisation o : {Organisation::AttrAfterData, Organisation::AttrAfterLine}) {
        // With the attributes off the two organisations must stage the same values: 16 lines of 2
        // bytes and nothing between or after them.
        const auto v = stageBlock(*s, kindRow(1), {0, 0, 15, 15}, settingsWith(SizeHeader::None, o, false));
        EXPECT_EQ(v.size(), 32u);
        EXPECT_EQ(v[2], markedByte(0, 1));
    }
}

TEST(BlockExport, SizeHeaders) {
    const auto s = markedScreen();
    struct Case {
        SizeHeader header;
        std::vector<int> values;
    };
    // The values for a window of 256 x 192 pixels. A width of 256 is staged as it is, since
    // staging works with ints and the cut to a byte comes later, when the file is made.
    const Case cases[] = {
        {SizeHeader::None, {}},           {SizeHeader::Pixels, {256, 192}},     {SizeHeader::SamPut, {0, 128, 192}},
        {SizeHeader::CharsPixels, {32, 192}}, {SizeHeader::CharsChars, {32, 24}},
    };
    for (const Case& c : cases) {
        const auto v = stageBlock(*s, kindRow(20), {0, 0, 255, 191}, settingsWith(c.header, Organisation::AttrAfterData));
        EXPECT_EQ(slice(v, 0, c.values.size()), c.values) << int(c.header);
        // Kind 20 packs two pixels into a byte, giving 128 bytes a line, and stages no attributes
        // although the settings ask for them.
        EXPECT_EQ(v.size(), c.values.size() + 128 * 192) << int(c.header);
    }
}

TEST(BlockExport, KindsWithoutBlocksStageOnlyTheHeader) {
    const auto s = markedScreen();
    // A kind that exports no blocks still gets its size header from stageBlock, so callers that
    // need to know must ask exportsBlocks and not test for an empty result.
    for (int kind : {4, 8, 11}) {
        EXPECT_FALSE(exportsBlocks(kindRow(kind)));
        EXPECT_EQ(stageBlock(*s, kindRow(kind), {0, 0, 15, 15}, settingsWith(SizeHeader::Pixels, Organisation::AttrAfterData)),
                  (std::vector<int>{16, 16}));
    }
    for (int kind : {0, 1, 2, 3, 10, 12, 19, 20, 21, 22}) EXPECT_TRUE(exportsBlocks(kindRow(kind))) << kind;
}

// ---------------------------------------------------------------------------------------------
// Files

std::string fixtureText(const std::string& name) {
    const auto bytes = readWholeFile(std::string(VEXTOR_FIXTURES) + "/export/" + name);
    // A fixture that cannot be read becomes a message with its name, so the comparison fails with
    // a readable reason instead of dereferencing an empty result.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("missing fixture " + name);
}

TEST(BlockExport, AssemblerTextOfEachDialect) {
    struct Case {
        const char* fixture;
        AsmDialect dialect;
        EditorWindow w;
        std::vector<int> values;
    };
    // One cell with a diagonal line. Its attribute is 2 + 8 * 5 + 64 = 106, and the bitmap bytes
    // run from 0x80 down to 0x01.
    auto s = std::make_unique<Screen>();
    for (int i = 0; i < 8; ++i) s->pixel(i, i) = 1;
    s->ink[0] = 2;
    s->paper[0] = 5;
    s->bright[0] = 1;
    // Only the first case goes through staging. The others pass values by hand, so the text is
    // checked for a value above 255, for exactly eight values, for a short list and for none.
    const Case cases[] = {
        {"generic_cell.asm", AsmDialect::Generic, {0, 0, 7, 7}, stageBlock(*s, kindRow(1), {0, 0, 7, 7}, {})},
        {"tasm_eight_values.asm", AsmDialect::Tasm, {0, 0, 255, 191}, {256, 192, 0, 7, 8, 99, 100, 255}},
        {"ez80_sam_header.asm", AsmDialect::Ez80, {0, 0, 15, 15}, {0, 8, 16}},
        {"tniasm_no_values.asm", AsmDialect::TniAsm, {4, 4, 4, 4}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(blockAsmText(c.values, c.dialect, c.w, kWhen), fixtureText(c.fixture)) << c.fixture;
}

TEST(BlockExport, GenericLinesHoldEightValues) {
    // Returns the number of DEFB lines and of empty lines after the first blank line, which ends
    // the heading. The walk jumps from one CRLF to the next, so the text has to end with a CRLF
    // for the loop to finish.
    const auto dataLines = [](size_t n) {
        const std::string text = blockAsmText(std::vector<int>(n, 1), AsmDialect::Generic, {}, kWhen);
        const std::string data = text.substr(text.find("\r\n\r\n") + 4);
        int defb = 0, empty = 0;
        for (size_t at = 0; at < data.size(); at = data.find("\r\n", at) + 2) {
            defb += data.compare(at, 6, "\tDEFB\t") == 0;
            empty += data.compare(at, 2, "\r\n") == 0;
        }
        return std::pair{defb, empty};
    };
    // An empty line appears when the count is a multiple of eight, zero included. Nine values
    // leave a second line part filled, and then there is none.
    EXPECT_EQ(dataLines(8), (std::pair{1, 1}));
    EXPECT_EQ(dataLines(9), (std::pair{2, 0}));
    EXPECT_EQ(dataLines(16), (std::pair{2, 1}));
    EXPECT_EQ(dataLines(0), (std::pair{0, 1}));
}

// Tapes are read back by libspectrum: one CODE file "GFX" at 32768 holding the staged bytes.
TEST(BlockExport, TapeFilesHoldOneCodeFile) {
    // The library must be initialised before its other calls are used.
    ASSERT_EQ(libspectrum_init(), LIBSPECTRUM_ERROR_NONE);
    // Five values, so the length in the tape header must be 5. The first does not fit a byte and
    // shows what the file keeps of it.
    const std::vector<int> values = {256, 192, 1, 2, 255};
    for (BlockFormat f : {BlockFormat::Tap, BlockFormat::Tzx}) {
        BlockExportSettings settings;
        settings.format = f;
        const auto bytes = blockFileBytes(values, settings, {}, kWhen);
        ASSERT_TRUE(bytes);
        libspectrum_tape* tape = libspectrum_tape_alloc();
        ASSERT_EQ(libspectrum_tape_read(tape, bytes->data(), bytes->size(),
                                        f == BlockFormat::Tap ? LIBSPECTRUM_ID_TAPE_TAP : LIBSPECTRUM_ID_TAPE_TZX,
                                        nullptr),
                  LIBSPECTRUM_ERROR_NONE);
        std::vector<std::vector<uint8_t>> blocks;
        libspectrum_tape_iterator it;
        for (libspectrum_tape_block* b = libspectrum_tape_iterator_init(&it, tape); b;
             b = libspectrum_tape_iterator_next(&it)) {
            const uint8_t* d = libspectrum_tape_block_data(b);
            // The bytes are copied because the block data belongs to the tape, which is freed
            // before the checks run.
            blocks.emplace_back(d, d + libspectrum_tape_block_data_length(b));
        }
        libspectrum_tape_free(tape);
        ASSERT_EQ(blocks.size(), 2u);
        const auto& header = blocks[0];
        // A flag byte, 17 header bytes and a checksum. The type is therefore at index 1 and the
        // ten-character name, padded with spaces, starts at index 2.
        ASSERT_EQ(header.size(), 19u);
        EXPECT_EQ(header[1], 3);  // CODE
        EXPECT_EQ(std::string(header.begin() + 2, header.begin() + 12), "GFX       ");
        // Tape header words are stored low byte first. This one is the data length, the next the
        // start address.
        EXPECT_EQ(header[12] | header[13] << 8, 5);
        EXPECT_EQ(header[14] | header[15] << 8, 32768);
        // The first and last bytes are the flag and the checksum, so they are cut off before
        // comparing.
        EXPECT_EQ(std::vector<uint8_t>(blocks[1].begin() + 1, blocks[1].end() - 1),
                  (std::vector<uint8_t>{0, 192, 1, 2, 255}));  // 256 keeps its low byte
    }
}

// Gives each test its own folder and a marked screen, and records what the exporter reports.
// GoogleTest builds a new fixture object for each test, so the recorded lists start empty.
class BlockExportSave : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("vextor-block-export-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Exports the whole screen as kind 1 into the test folder. The answer to any confirm question
    // is yes, and it defaults to refusing. Errors and questions pile up over several calls in one
    // test, so later checks look at the last entry.
    SaveResult save(const std::string& name, const BlockExportSettings& settings, bool yes = false) {
        Reporter r;
        r.error = [this](const std::string& t) { errors.push_back(t); };
        r.confirm = [this, yes](const std::string& q) {
            questions.push_back(q);
            return yes;
        };
        return exportBlock(*screen, kindRow(1), {0, 0, 255, 191}, settings, dir, name, r, kWhen);
    }

    fs::path dir;
    std::unique_ptr<Screen> screen = markedScreen();
    std::vector<std::string> errors, questions;
};

TEST_F(BlockExportSave, WritesTheStagedBytesAndReportsFileSaved) {
    const BlockExportSettings settings;  // CDE, X char / Y char sizes, attributes after the data
    const auto name = blockFileName("GFX_block", settings.format);
    // The name is optional, so this assertion also guards the dereference in the next step.
    ASSERT_EQ(name, "GFX_block.CDE");
    const SaveResult r = save(*name, settings);
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.message, "File saved");
    const auto bytes = readWholeFile((dir / "GFX_block.CDE").string());
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 6914u);
    EXPECT_EQ((*bytes)[0], 32);
    // The last byte of the file is the attribute of the last cell, 127.
    EXPECT_EQ((*bytes)[6913], attributeOfCell(767));
    EXPECT_TRUE(errors.empty());
}

TEST_F(BlockExportSave, RefusalsAndTheOverwriteQuestion) {
    BlockExportSettings settings;
    settings.format = BlockFormat::Asm;
    EXPECT_EQ(blockFileName("", settings.format), std::nullopt);  // a cancelled requester
    EXPECT_EQ(blockFileName("tiles", settings.format), "tiles.ASM");

    SaveResult r = save("a:b.ASM", settings);
    EXPECT_FALSE(r.saved);
    // This is the first save of the test, so the whole list can be compared: exactly one error and
    // no second one from a later step.
    EXPECT_EQ(errors, (std::vector<std::string>{"File name not valid, not saved."}));

    // The temporary stream closes at the end of the statement, so the old contents are on disk
    // before the save looks for the file.
    std::ofstream(dir / "old.ASM") << "old";
    r = save("old.ASM", settings);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(errors.back(), "Aborted, File not saved.");
    EXPECT_EQ(questions.back(), "Overwrite existing file: " + (dir / "old.ASM").string() + " ?");
    // A refused overwrite must leave the old file as it was, not emptied by an early open.
    EXPECT_EQ(readWholeFile((dir / "old.ASM").string()), (std::vector<uint8_t>{'o', 'l', 'd'}));

    r = save("old.ASM", settings, true);
    EXPECT_TRUE(r.saved);
    const auto text = readWholeFile((dir / "old.ASM").string());
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(text->begin(), text->begin() + 9), "; GFX Blo");

    // Calls exportBlock directly because save is tied to the test folder. No callbacks are set in
    // this reporter, so the failure has to be read from the returned message.
    const SaveResult noFolder = exportBlock(*screen, kindRow(1), {}, settings, dir / "missing", "x.ASM", {}, kWhen);
    EXPECT_FALSE(noFolder.saved);
    EXPECT_EQ(noFolder.message,
              "Cannot open file for saving. " + (dir / "missing" / "x.ASM").string() + ": No such file or directory");
}


// ---------------------------------------------------------------------------------------------
// Sprite sheets, masks and C headers

std::vector<uint8_t> bytesOf(const std::vector<int>& values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(uint8_t(v & 0xff));
    return out;
}

// A grid writes exactly the one-tile exports of its tiles one after the other, in rows, for
// the raw and tape containers, ZX and SAM, with and without masks; the rest of the window
// that makes no whole tile is left out.
TEST(BlockExport, GridIsTheOneTileExportsInRows) {
    const auto s = markedScreen();
    for (int kind : {1, 2, 20})
        for (bool mask : {false, true})
            for (BlockFormat f : {BlockFormat::Cde, BlockFormat::Tap, BlockFormat::Tzx}) {
                BlockExportSettings settings = blockExportDefaults(kindRow(kind));
                settings.format = f;
                settings.mask = mask;
                settings.tileWidth = 16;
                settings.tileHeight = 8;
                // x runs from 8 to 61 and y from 16 to 37, which is 54 x 22 pixels. Tiles of 16 x
                // 8 fit 3 x 2 times and leave 6 pixels over each way.
                const EditorWindow window{8, 16, 8 + 16 * 3 + 5, 16 + 8 * 2 + 5};  // 3 x 2 tiles and a rest
                const auto tiles = blockTiles(window, settings);
                ASSERT_EQ(tiles.size(), 6u);
                // Tiles go left to right and then down: the second is 16 pixels to the right of
                // the first, and the fourth starts the next row.
                EXPECT_EQ(tiles[1], (EditorWindow{24, 16, 39, 23}));
                EXPECT_EQ(tiles[3], (EditorWindow{8, 24, 23, 31}));
                std::vector<uint8_t> expected;
                BlockExportSettings single = settings;
                // A tile size of zero turns the grid off, so the tile's own window is exported
                // whole.
                single.tileWidth = single.tileHeight = 0;
                for (const EditorWindow& t : tiles) {
                    // Each single export is a complete file, so in the tape formats the expected
                    // sheet repeats the container's own bytes for every tile.
                    const auto one = blockFileBytes(stageBlock(*s, kindRow(kind), t, single), single, t, kWhen);
                    expected.insert(expected.end(), one->begin(), one->end());
                }
                // The sheet gets a name and the single tiles do not, so equal bytes also show that
                // these formats do not write it.
                const auto sheet = blockFileBytes(stageTiles(*s, kindRow(kind), window, settings), settings, tiles[0],
                                                  kWhen, "sheet");
                ASSERT_TRUE(sheet);
                EXPECT_EQ(*sheet, expected) << "kind " << kind << " mask " << mask << " format " << int(f);
            }
}

// The mask follows the size header and comes before the data, in the layout of the bitmap:
// ZX bits set where the pixel is ink (attributes have none), SAM nibbles 0xF where the colour
// is not 0.
TEST(BlockExport, MaskComesBeforeEachTilesData) {
    auto s = markedScreen();
    BlockExportSettings settings = settingsWith(SizeHeader::Pixels, Organisation::AttrAfterData);
    settings.mask = true;
    const auto zx = stageBlock(*s, kindRow(1), {8, 8, 15, 15}, settings);
    // The header, 8 mask bytes, 8 bitmap bytes and one attribute. The mask adds no attribute of
    // its own.
    ASSERT_EQ(zx.size(), 2u + 8 + 8 + 1);
    for (int y = 0; y < 8; ++y) {
        // For a ZX kind a set pixel is ink, so the mask and the bitmap that follows hold the same
        // bytes.
        EXPECT_EQ(zx[size_t(2 + y)], markedByte(8, 8 + y)) << y;
        EXPECT_EQ(zx[size_t(10 + y)], markedByte(8, 8 + y)) << y;
    }
    for (int x = 0; x < 6; ++x) s->pixel(x, 0) = uint8_t(x % 3);  // colours 0, 1, 2, 0, 1, 2
    settings.sizeHeader = SizeHeader::SamPut;
    const auto sam = stageBlock(*s, kindRow(20), {0, 0, 5, 0}, settings);
    // The header is 0, 6 / 2 = 3 and a height of 1. Colours 0 1 2 0 1 2 give mask nibbles 0 F F 0
    // F F, then the data nibbles 0 1 2 0 1 2.
    EXPECT_EQ(sam, (std::vector<int>{0, 3, 1, 0x0F, 0xF0, 0xFF, 0x01, 0x20, 0x12}));
}

// The C header compiles without a warning, and the arrays hold the bytes of the raw export:
// the window whole as NAME, or each tile of a grid as NAME_0, NAME_1 …, with the sizes as
// defines.
TEST(BlockExport, CHeaderCompilesAndHoldsTheRawBytes) {
    if (testing_support::runTool("command -v cc").empty()) GTEST_SKIP() << "no C compiler";
    const fs::path dir = fs::temp_directory_path() / ("vextor_c_export_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto s = markedScreen();
    struct Case {
        int kind;
        EditorWindow window;
        int tileWidth, tileHeight;
        bool mask;
    };
    // A whole window without a grid, a masked grid of 16 x 12 = 192 tiles, and a kind 20 window of
    // 38 x 26 pixels that holds 4 x 3 tiles of 8 x 8 with a rest.
    for (const Case& c : {Case{1, {8, 8, 39, 23}, 0, 0, false}, Case{1, {0, 0, 255, 191}, 16, 16, true},
                          Case{20, {3, 5, 40, 30}, 8, 8, false}}) {
        BlockExportSettings settings = blockExportDefaults(kindRow(c.kind));
        settings.tileWidth = c.tileWidth;
        settings.tileHeight = c.tileHeight;
        settings.mask = c.mask;
        const bool grid = c.tileWidth > 0;
        // Both formats are written from the same staged tiles, so a difference between them can
        // only come from the file writers.
        const auto tiles = stageTiles(*s, kindRow(c.kind), c.window, settings);
        const EditorWindow first = blockTiles(c.window, settings)[0];
        settings.format = BlockFormat::C;
        const auto header = blockFileBytes(tiles, settings, first, kWhen, "sprite");
        settings.format = BlockFormat::Cde;
        const auto raw = blockFileBytes(tiles, settings, first, kWhen, "sprite");
        ASSERT_TRUE(header && raw);
        std::ofstream(dir / "sprite.h", std::ios::binary)
            .write(reinterpret_cast<const char*>(header->data()), std::streamsize(header->size()));
        // Writes every array in order, then the defines.
        std::string program = "#include <stdio.h>\n#include \"sprite.h\"\nint main(void) {\n";
        for (size_t t = 0; t < tiles.size(); ++t) {
            const std::string name = grid ? "sprite_" + std::to_string(t) : "sprite";
            // The arrays go to stdout in tile order, which is the order of the raw file. The sizes
            // go to stderr so that they do not mix with those bytes.
            program += "    fwrite(" + name + ", 1, sizeof " + name + ", stdout);\n";
        }
        program += grid ? "    fprintf(stderr, \"%d %d %d\", sprite_WIDTH, sprite_HEIGHT, sprite_TILES);\n"
                        : "    fprintf(stderr, \"%d %d\", sprite_WIDTH, sprite_HEIGHT);\n";
        program += "    return 0;\n}\n";
        std::ofstream(dir / "main.c") << program;
        // The quotes keep a temporary path with spaces as one shell word.
        const std::string d = "'" + dir.string() + "'";
        const std::string built =
            testing_support::runTool("cc -Wall -Werror -o " + d + "/main " + d + "/main.c 2>&1");
        // Compiler messages are sent to the captured output, so an empty string means a build
        // without warnings or errors.
        ASSERT_EQ(built, "") << built;
        // The order of the redirections matters: stderr is first pointed at the captured output,
        // and only then does stdout go to the file. The other way round both would end up in
        // out.bin.
        const std::string sizes = testing_support::runTool(d + "/main 2>&1 >" + d + "/out.bin");
        std::ifstream in(dir / "out.bin", std::ios::binary);
        const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(written, *raw) << "kind " << c.kind;
        // The defines give the size of one tile, not of the sheet. Without a grid the first tile
        // is the window itself.
        const std::string want = std::to_string(first.width()) + " " + std::to_string(first.height()) +
                                 (grid ? " " + std::to_string(tiles.size()) : "");
        EXPECT_EQ(sizes, want);
    }
    fs::remove_all(dir);
}

TEST(BlockExport, NamesAndGridsThatCannotBe) {
    // A byte that cannot stand in a C identifier becomes an underscore, so a two-byte UTF-8 letter
    // gives two. A leading digit or a C keyword gets an underscore in front.
    const std::pair<const char*, const char*> names[] = {
        {"sprites", "sprites"}, {"my-tiles 2", "my_tiles_2"}, {"1up", "_1up"}, {"int", "_int"}, {"", "gfx"},
        {"caf\xc3\xa9", "caf__"}};
    for (const auto& [base, id] : names) EXPECT_EQ(cIdentifier(base), id) << base;
    BlockExportSettings settings;
    const EditorWindow w{0, 0, 31, 15};
    EXPECT_FALSE(gridProblem(w, settings));
    // The window is 32 x 16. A width of 12 is no multiple of 8, 40 is wider than the window and 17
    // is taller than it. A zero width with a height set is refused, unlike the default settings
    // above, and so is a negative height.
    for (auto [tw, th, ok] : {std::tuple{16, 16, true}, {32, 8, true}, {12, 8, false}, {40, 8, false},
                              {8, 17, false}, {0, 8, false}, {8, -8, false}}) {
        settings.tileWidth = tw;
        settings.tileHeight = th;
        EXPECT_EQ(!gridProblem(w, settings), ok) << tw << "x" << th;
    }
}

}  // namespace
}  // namespace vextor
