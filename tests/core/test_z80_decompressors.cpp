// The compressed screens run on a Z80: every body is loaded into the z80ex emulator and called
// like USR would call it, and the memory at the destination must then hold the screen byte for
// byte. The byte tables are also disassembled and compared with their annotated sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <libspectrum.h>
#include <unistd.h>
#include <z80ex/z80ex.h>
#include <z80ex/z80ex_dasm.h>

#include "external_tool.h"
#include "formats/compression.h"
#include "formats/raw_layouts.h"
#include "formats/tape.h"
#include "formats/z80_routines.h"
#include "modes/driver.h"
#include "picture/decode.h"
#include "picture/fitting.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

using Scr = std::array<uint8_t, kCompressedSourceBytes>;

constexpr uint16_t kReturnTrap = 0x3000;  // the routine has returned when PC gets here
constexpr long kMaxInstructions = 2'000'000;
// Registers BASIC relies on after USR; the routines must leave them alone.
constexpr uint16_t kBasicHl2 = 0x2758, kBasicIy = 0x5C3A, kSomeIx = 0x1234;
// What the interrupt handler below puts on the stack: the return address and four pairs.
constexpr int kHandlerStackBytes = 10;

// A Spectrum reduced to what the routines touch: 64K of memory, the RET at 0x1792 they call,
// and an IM 1 handler at 0x0038 that uses the stack as the ROM's does. Every write is recorded.
class Machine {
public:
    std::vector<uint8_t> mem = std::vector<uint8_t>(65536, 0);
    std::vector<uint8_t> written = std::vector<uint8_t>(65536, 0);

    Machine() {
        cpu_ = z80ex_create(readMem, this, writeMem, this, readPort, this, writePort, this, readVector, this);
        mem[kLocatorRet] = 0xC9;
        // push af / push hl / push bc / push de / pop de / pop bc / pop hl / pop af / ei / ret
        constexpr uint8_t handler[] = {0xF5, 0xE5, 0xC5, 0xD5, 0xD1, 0xC1, 0xE1, 0xF1, 0xFB, 0xC9};
        std::copy(std::begin(handler), std::end(handler), mem.begin() + 0x38);
    }
    ~Machine() { z80ex_destroy(cpu_); }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    void load(int at, std::span<const uint8_t> bytes) {
        ASSERT_LE(at + int(bytes.size()), 65536);
        std::copy(bytes.begin(), bytes.end(), mem.begin() + at);
    }

    struct Outcome {
        bool returned = false;
        int interruptsTaken = 0;
        bool interruptsOn = false;    // IFF1 after the return
        bool registersKept = false;   // HL', IX, IY as before the call
        uint16_t sp = 0;
    };

    // Calls `entry` with the return address on the stack at `stack` - 2, interrupts enabled in
    // IM 1 as BASIC has them. With interruptBefore = k an interrupt is raised once, just before
    // the k-th instruction from the entry (instructions of the ROM RET included).
    Outcome call(int entry, int stack, int interruptBefore = -1) {
        Outcome out;
        z80ex_reset(cpu_);
        mem[size_t(stack - 2)] = kReturnTrap & 0xFF;
        mem[size_t(stack - 1)] = kReturnTrap >> 8;
        z80ex_set_reg(cpu_, regSP, uint16_t(stack - 2));
        z80ex_set_reg(cpu_, regPC, uint16_t(entry));
        z80ex_set_reg(cpu_, regIM, 1);
        z80ex_set_reg(cpu_, regIFF1, 1);
        z80ex_set_reg(cpu_, regIFF2, 1);
        z80ex_set_reg(cpu_, regHL_, kBasicHl2);
        z80ex_set_reg(cpu_, regIY, kBasicIy);
        z80ex_set_reg(cpu_, regIX, kSomeIx);
        std::fill(written.begin(), written.end(), 0);
        for (long n = 0; n < kMaxInstructions; ++n) {
            if (z80ex_get_reg(cpu_, regPC) == kReturnTrap) {
                out.returned = true;
                break;
            }
            if (n == interruptBefore && z80ex_int(cpu_) > 0) ++out.interruptsTaken;
            do z80ex_step(cpu_);
            while (z80ex_last_op_type(cpu_) != 0);
        }
        out.interruptsOn = z80ex_get_reg(cpu_, regIFF1) != 0;
        out.registersKept = z80ex_get_reg(cpu_, regHL_) == kBasicHl2 && z80ex_get_reg(cpu_, regIY) == kBasicIy &&
                            z80ex_get_reg(cpu_, regIX) == kSomeIx;
        out.sp = z80ex_get_reg(cpu_, regSP);
        return out;
    }

    // The first address written outside [from, from + count) and [low, high), or -1.
    int strayWrite(int from, int count, int low, int high) const {
        for (int a = 0; a < 65536; ++a) {
            if (!written[size_t(a)]) continue;
            if ((a >= from && a < from + count) || (a >= low && a < high)) continue;
            return a;
        }
        return -1;
    }

    std::vector<uint8_t> bytes(int at, int count) const {
        return {mem.begin() + at, mem.begin() + at + count};
    }

private:
    Z80EX_CONTEXT* cpu_ = nullptr;

    static Z80EX_BYTE readMem(Z80EX_CONTEXT*, Z80EX_WORD addr, int, void* self) {
        return static_cast<Machine*>(self)->mem[addr];
    }
    static void writeMem(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* self) {
        auto* m = static_cast<Machine*>(self);
        m->mem[addr] = value;
        m->written[addr] = 1;
    }
    static Z80EX_BYTE readPort(Z80EX_CONTEXT*, Z80EX_WORD, void*) { return 0xFF; }
    static void writePort(Z80EX_CONTEXT*, Z80EX_WORD, Z80EX_BYTE, void*) {}
    static Z80EX_BYTE readVector(Z80EX_CONTEXT*, void*) { return 0xFF; }
};

// Bytes each routine keeps on the stack below the caller's SP (its source's "Stack" line).
constexpr int kRoutineStackBytes[4] = {8, 4, 6, 2};

// --- Screens, written as standard 6912-byte screen files -----------------------------------

Screen screenFromScr(const Scr& scr) {
    Screen s;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) s.pixel(x, y) = (scr[size_t(bitmapOffset(x, y))] >> (7 - x % 8)) & 1;
    for (size_t cell = 0; cell < 768; ++cell) {
        const uint8_t a = scr[6144 + cell];
        s.ink[cell] = int16_t(a & 7);
        s.paper[cell] = int16_t((a >> 3) & 7);
        s.bright[cell] = int16_t((a >> 6) & 1);
    }
    return s;
}

Scr scrOf(const Screen& s) { return buildSourceImage(s, 4, AttributeStorage::Packed); }

Scr blankScr() { return Scr{}; }

Scr allPaperScr() {
    Scr scr{};
    std::fill(scr.begin() + 6144, scr.end(), uint8_t(56));
    return scr;
}

Scr randomScr() {
    Scr scr{};
    std::mt19937 rng(8);
    for (auto& b : scr) b = uint8_t(rng());
    for (size_t i = 6144; i < scr.size(); ++i) scr[i] &= 0x7F;  // a screen holds no FLASH bit
    return scr;
}

// Runs of every length that matters, in screen memory order: 3 (literals), 4 (the shortest
// token), 256 (count byte 0), 257 and 300 (a full run and a remainder), and one run of paper
// that crosses from the bitmap into black attributes, so the run carries across the loops.
Scr runsScr() {
    Scr scr{};
    for (size_t i = 0; i < 6144; ++i) scr[i] = uint8_t(i * 7 + (i >> 5));
    size_t at = 100;
    for (int len : {3, 4, 256, 257, 300}) {
        std::fill_n(scr.begin() + long(at), len, uint8_t(0xAA));
        at += size_t(len) + 5;
    }
    std::fill(scr.begin() + 6144 - 37, scr.begin() + 6144, uint8_t(0));
    for (size_t cell = 0; cell < 768; ++cell) scr[6144 + cell] = cell < 11 ? 0 : uint8_t((cell / 5) % 128);
    return scr;
}

// Every value occurs, and the least frequent one (128, 24 times) sits in the data as lone
// bytes and, in screen memory order, as a run of four; only a permutation of an even spread,
// so the flag stays 128.
Scr flagAsDataScr() {
    Scr scr{};
    for (size_t i = 0; i < 6144; ++i) scr[i] = uint8_t(i);
    for (size_t cell = 0; cell < 768; ++cell) scr[6144 + cell] = uint8_t(cell % 128);
    std::swap(scr[129], scr[384]);
    std::swap(scr[130], scr[640]);
    std::swap(scr[131], scr[896]);
    return scr;
}

// The bundled sample picture through a real conversion (a colour mode when this build has one).
Scr convertedScr() {
    Workspace ws;
    const auto bytes = readWholeFile(VEXTOR_SAMPLES "/sample.png");
    const auto source = bytes ? decodePicture(*bytes, "png") : std::nullopt;
    if (!source) {
        ADD_FAILURE() << "the sample picture cannot be read";
        return randomScr();
    }
    const FitState fit;
    buildWorkPicture(ws.work, fitPicture(*source, fit, 0), fit.offset, 0, 7, true);
    ws.random.seed(3);
    int mode = 0;
    for (int m : {7, 6})
        if (const ModeEntry* e = findMode(m); e && e->chain) { mode = m; break; }
    convertScreen(ws, normaliseSettings({}), mode);
    return scrOf(ws.screen);
}

struct NamedScr {
    const char* name;
    Scr scr;
};

const std::vector<NamedScr>& screens() {
    static const std::vector<NamedScr> all = {
        {"blank", blankScr()},          {"all paper", allPaperScr()}, {"random", randomScr()},
        {"runs", runsScr()},            {"flag as data", flagAsDataScr()}, {"converted", convertedScr()},
    };
    return all;
}

// What the destination holds after unpacking: the screen, with black attributes when blacked out.
Scr expectedMemory(const Scr& scr, AttributeStorage storage) {
    Scr e = scr;
    if (storage != AttributeStorage::Packed) std::fill(e.begin() + 6144, e.end(), uint8_t(0));
    return e;
}

std::string describe(const char* screen, int method, AttributeStorage storage, int destination) {
    return std::string(screen) + ", method " + std::to_string(method) + ", storage " +
           std::to_string(int(storage)) + ", destination " + std::to_string(destination);
}

// --- Every body restores its screen ---------------------------------------------------------

TEST(Z80Decompressors, EveryBodyRestoresItsScreen) {
    struct Placement {
        int destination, load, stack;
    };
    // The screen, the second screen of a 128, and the highest start the address box allows.
    constexpr Placement placements[] = {{16384, 32768, 0xFF00}, {49152, 24576, 0xFF00}, {58624, 24576, 0x8000}};
    constexpr AttributeStorage storages[] = {AttributeStorage::Packed, AttributeStorage::BlackedOutWithUnpacked,
                                             AttributeStorage::BlackedOut};
    // The flag screen is only worth running if its flag really is among the data.
    const Scr flagScr = flagAsDataScr();
    ASSERT_EQ(leastUsedByte(flagScr), 128);
    ASSERT_EQ(std::count(flagScr.begin(), flagScr.end(), 128), 24);
    for (const NamedScr& named : screens()) {
        const Screen screen = screenFromScr(named.scr);
        ASSERT_EQ(scrOf(screen), named.scr) << named.name;
        for (AttributeStorage storage : storages) {
            for (int method = 1; method <= 4; ++method) {
                for (const Placement& p : placements) {
                    const std::string what = describe(named.name, method, storage, p.destination);
                    const CompressedScreen c = compressScreen(screen, method, storage, p.destination);
                    Machine m;
                    m.load(p.load, c.body);
                    const Machine::Outcome out = m.call(p.load, p.stack);
                    ASSERT_TRUE(out.returned) << what;
                    EXPECT_TRUE(out.interruptsOn) << what;
                    EXPECT_TRUE(out.registersKept) << what;
                    EXPECT_EQ(out.sp, p.stack) << what;
                    const Scr want = expectedMemory(named.scr, storage);
                    const auto got = m.bytes(p.destination, kCompressedSourceBytes);
                    const auto diff = std::mismatch(want.begin(), want.end(), got.begin());
                    EXPECT_EQ(diff.first, want.end())
                        << what << ": first difference at offset " << (diff.first - want.begin());
                    const int entrySp = p.stack - 2;
                    EXPECT_EQ(m.strayWrite(p.destination, kCompressedSourceBytes,
                                           entrySp - kRoutineStackBytes[method - 1], entrySp),
                              -1)
                        << what;
                    if (storage == AttributeStorage::BlackedOutWithUnpacked) {
                        // The real attributes wait behind the stream for the program that shows them.
                        const auto tail = m.bytes(p.load + int(c.body.size()) - 768, 768);
                        EXPECT_TRUE(std::equal(tail.begin(), tail.end(), named.scr.begin() + 6144)) << what;
                    }
                }
            }
        }
    }
}

TEST(Z80Decompressors, AutomaticChoiceRunsToo) {
    for (const NamedScr& named : screens()) {
        const Screen screen = screenFromScr(named.scr);
        const CompressedScreen c = compressScreen(screen, 0, AttributeStorage::Packed, 16384);
        Machine m;
        m.load(40000, c.body);
        ASSERT_TRUE(m.call(40000, 0xFF00).returned) << named.name;
        EXPECT_EQ(m.bytes(16384, 6912), std::vector<uint8_t>(named.scr.begin(), named.scr.end()))
            << named.name << " with method " << c.choice.method;
    }
}

// --- Interrupts -----------------------------------------------------------------------------

// The printed routines had no DI: their first instruction was the CALL, and the locating
// constant was length - 3. Dropping our DI gives exactly those bytes, patched alike.
std::vector<uint8_t> withoutDi(const std::vector<uint8_t>& body) { return {body.begin() + 1, body.end()}; }

constexpr int kLocatingInstructions = 12;  // DI, CALL, RET, DEC SP x2, POP HL .. EXX, LD HL,dest

TEST(Z80Decompressors, AnInterruptAnywhereInTheLocatingSequenceDoesNoHarm) {
    const Scr scr = randomScr();
    const Screen screen = screenFromScr(scr);
    for (int method = 1; method <= 4; ++method) {
        const CompressedScreen c = compressScreen(screen, method, AttributeStorage::Packed, 16384);
        for (int k = 0; k <= kLocatingInstructions; ++k) {
            Machine m;
            m.load(32768, c.body);
            const Machine::Outcome out = m.call(32768, 0xFF00, k);
            ASSERT_TRUE(out.returned) << "method " << method << ", interrupt before instruction " << k;
            // Only an interrupt before the DI gets in; it returns before the routine has begun.
            EXPECT_EQ(out.interruptsTaken, k == 0 ? 1 : 0) << "method " << method << ", k " << k;
            EXPECT_EQ(m.bytes(16384, 6912), std::vector<uint8_t>(scr.begin(), scr.end()))
                << "method " << method << ", interrupt before instruction " << k;
            const int entrySp = 0xFF00 - 2;
            EXPECT_EQ(m.strayWrite(16384, 6912, entrySp - kRoutineStackBytes[method - 1] - kHandlerStackBytes,
                                   entrySp),
                      -1);
        }
    }
}

TEST(Z80Decompressors, WithoutTheDiOneInterruptAfterTheFirstDecSpBreaksTheScreen) {
    // Evidence for the DI: the routines as they were printed unpack correctly when left alone,
    // but an interrupt between the two DEC SPs pushes its return address over the low byte of
    // the word the POP reads back, and the data is then looked for in the wrong place.
    const Scr scr = randomScr();
    const Screen screen = screenFromScr(scr);
    const std::vector<uint8_t> want(scr.begin(), scr.end());
    for (int method = 1; method <= 4; ++method) {
        const std::vector<uint8_t> printed = withoutDi(compressScreen(screen, method, AttributeStorage::Packed, 16384).body);
        std::vector<int> harmful;
        for (int k = 0; k <= kLocatingInstructions - 1; ++k) {
            Machine m;
            m.load(32768, printed);
            const Machine::Outcome out = m.call(32768, 0xFF00, k);
            if (!out.returned || m.bytes(16384, 6912) != want) harmful.push_back(k);
        }
        // CALL, RET, DEC SP: the interrupt before the fourth instruction is the one that hurts.
        EXPECT_EQ(harmful, std::vector<int>{3}) << "method " << method;
    }
}

// --- The all-paper example --------------------------------------------------------------------

TEST(Z80Decompressors, AllPaperScreenPacksTo81BytesBehindTheRoutine) {
    const Screen screen = screenFromScr(allPaperScr());
    const CompressedScreen c = compressScreen(screen, 4, AttributeStorage::Packed, 16384);
    EXPECT_EQ(c.choice.flag, 1);
    EXPECT_EQ(c.choice.packed.size(), 81u);
    // 52 bytes of routine as first published, plus the DI.
    EXPECT_EQ(c.body.size(), 134u);
    Machine m;
    m.load(30000, c.body);
    ASSERT_TRUE(m.call(30000, 0xFF00).returned);
    const auto memory = m.bytes(16384, 6912);
    EXPECT_TRUE(std::all_of(memory.begin(), memory.begin() + 6144, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(memory.begin() + 6144, memory.end(), [](uint8_t b) { return b == 56; }));
}

// --- Tape images, read back by libspectrum and run --------------------------------------------

struct TapeFile {
    int type = -1, length = -1, param1 = -1, param2 = -1;
    std::string name;
    std::vector<uint8_t> data;  // payload without flag and checksum
};

// The files of a TAP or TZX image as libspectrum reads them; checksums verified.
std::vector<TapeFile> readTape(const std::vector<uint8_t>& image, TapeFormat format) {
    static const bool initialised = libspectrum_init() == LIBSPECTRUM_ERROR_NONE;
    std::vector<TapeFile> files;
    if (!initialised) return files;
    libspectrum_tape* tape = libspectrum_tape_alloc();
    const auto id = format == TapeFormat::Tap ? LIBSPECTRUM_ID_TAPE_TAP : LIBSPECTRUM_ID_TAPE_TZX;
    if (libspectrum_tape_read(tape, image.data(), image.size(), id, nullptr) != LIBSPECTRUM_ERROR_NONE) {
        libspectrum_tape_free(tape);
        return files;
    }
    std::vector<std::vector<uint8_t>> blocks;
    libspectrum_tape_iterator it;
    for (libspectrum_tape_block* b = libspectrum_tape_iterator_init(&it, tape); b;
         b = libspectrum_tape_iterator_next(&it)) {
        if (libspectrum_tape_block_type(b) != LIBSPECTRUM_TAPE_BLOCK_ROM) continue;
        const libspectrum_byte* d = libspectrum_tape_block_data(b);
        blocks.emplace_back(d, d + libspectrum_tape_block_data_length(b));
    }
    libspectrum_tape_free(tape);
    auto checksumOk = [](const std::vector<uint8_t>& b) {
        uint8_t x = 0;
        for (uint8_t v : b) x ^= v;
        return b.size() >= 2 && x == 0;
    };
    for (size_t i = 0; i + 1 < blocks.size(); i += 2) {
        const auto& h = blocks[i];
        const auto& d = blocks[i + 1];
        if (h.size() != 19 || h[0] != 0x00 || d.empty() || d[0] != 0xFF || !checksumOk(h) || !checksumOk(d))
            return {};
        TapeFile f;
        f.type = h[1];
        f.name.assign(h.begin() + 2, h.begin() + 12);
        f.length = h[12] | (h[13] << 8);
        f.param1 = h[14] | (h[15] << 8);
        f.param2 = h[16] | (h[17] << 8);
        f.data.assign(d.begin() + 1, d.end() - 1);
        files.push_back(f);
    }
    return files;
}

constexpr int kProg = 23755;  // where BASIC keeps the program on a standard 48K or 128K

TEST(Z80Decompressors, RemProgramsRunFromTheRemLine) {
    const Scr scr = runsScr();
    const Screen screen = screenFromScr(scr);
    struct Case {
        CompressedTarget target;
        TapeFormat format;
        int destination;
    };
    const Case cases[] = {{CompressedTarget::TapRem, TapeFormat::Tap, 16384},
                          {CompressedTarget::TzxRem, TapeFormat::Tzx, 49152}};
    for (const Case& c : cases) {
        const CompressedScreen body = compressScreen(screen, 0, AttributeStorage::Packed, c.destination);
        const auto image = buildCompressedFile(body, c.target, "loader", 1000);
        ASSERT_TRUE(image);
        const std::vector<TapeFile> files = readTape(*image, c.format);
        ASSERT_EQ(files.size(), 1u);
        const TapeFile& f = files[0];
        EXPECT_EQ(f.type, 0);
        EXPECT_EQ(f.name, "loader    ");
        EXPECT_EQ(f.length, int(body.body.size()) + 6);
        EXPECT_EQ(f.param1, 32768);  // no autostart
        EXPECT_EQ(f.param2, int(body.body.size()) + 6);
        ASSERT_EQ(f.data.size(), body.body.size() + 6);
        EXPECT_EQ(f.data[0], 0x03);  // line 1000, high byte first
        EXPECT_EQ(f.data[1], 0xE8);
        EXPECT_EQ(f.data[4], 0xEA);  // REM
        EXPECT_EQ(f.data.back(), 0x0D);

        // LOAD "" puts the program at PROG; RANDOMIZE USR (PROG + 5) runs the code in the REM.
        Machine m;
        m.load(kProg, f.data);
        ASSERT_TRUE(m.call(kProg + 5, 0xFF00).returned);
        EXPECT_EQ(m.bytes(c.destination, 6912), std::vector<uint8_t>(scr.begin(), scr.end()));
    }
}

TEST(Z80Decompressors, CodeBlocksLoadAt50000AndRunThere) {
    const Scr scr = convertedScr();
    const Screen screen = screenFromScr(scr);
    for (auto [target, format] : {std::pair{CompressedTarget::TapCode, TapeFormat::Tap},
                                  std::pair{CompressedTarget::TzxCode, TapeFormat::Tzx}}) {
        const CompressedScreen body = compressScreen(screen, 0, AttributeStorage::Packed, 16384);
        const auto image = buildCompressedFile(body, target, "screen", 1000);
        ASSERT_TRUE(image);
        const std::vector<TapeFile> files = readTape(*image, format);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].type, 3);
        EXPECT_EQ(files[0].name, "screen    ");
        EXPECT_EQ(files[0].param1, 50000);
        EXPECT_EQ(files[0].data, body.body);
        Machine m;
        m.load(files[0].param1, files[0].data);
        ASSERT_TRUE(m.call(50000, 0xFF00).returned);
        EXPECT_EQ(m.bytes(16384, 6912), std::vector<uint8_t>(scr.begin(), scr.end()));
    }
}

TEST(Z80Decompressors, CodeAt50000CannotUnpackOverItself) {
    // Why such a CODE block is refused: with the destination 49152 the first column written
    // lands on the packed data at 50000 + 115 and onwards before it has been read.
    const Scr scr = randomScr();
    const Screen screen = screenFromScr(scr);
    const CompressedScreen body = compressScreen(screen, 1, AttributeStorage::Packed, 49152);
    ASSERT_TRUE(overlapsCodeBlock(body));
    Machine m;
    m.load(50000, body.body);
    const Machine::Outcome out = m.call(50000, 0xFF00);
    EXPECT_FALSE(out.returned && m.bytes(49152, 6912) == std::vector<uint8_t>(scr.begin(), scr.end()));
    EXPECT_FALSE(buildCompressedFile(body, CompressedTarget::TapCode, "x", 1000));
    EXPECT_TRUE(buildCompressedFile(body, CompressedTarget::TapRem, "x", 1000));  // the REM line lives low
}

using testing_support::runTool;

TEST(Z80Decompressors, ListbasicShowsTheRemLine) {
    if (runTool("command -v listbasic").find("listbasic") == std::string::npos)
        GTEST_SKIP() << "fuse-emulator-utils not installed";
    const Screen screen = screenFromScr(allPaperScr());
    const CompressedScreen body = compressScreen(screen, 4, AttributeStorage::Packed, 16384);
    const auto image = buildCompressedFile(body, CompressedTarget::TapRem, "pic", 4321);
    ASSERT_TRUE(image);
    const auto path = std::filesystem::temp_directory_path() / ("vextor-rem-" + std::to_string(::getpid()) + ".tap");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image->data()), std::streamsize(image->size()));
    const std::string listing = runTool("listbasic '" + path.string() + "' 2>&1");
    std::filesystem::remove(path);
    EXPECT_EQ(listing.find("<exit status"), std::string::npos) << listing;
    // The line holds the code as REM text; its first byte, the DI (0xF3), lists as NEXT.
    EXPECT_NE(listing.find("4321 REM NEXT"), std::string::npos) << listing;
}

// --- The annotated sources match the tables ---------------------------------------------------

std::string upper(std::string s) {
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The instructions of an .asm source, each normalised to the disassembler's form: upper case,
// one blank after the mnemonic, labels and 0x numbers as decimal offsets.
std::vector<std::string> sourceInstructions(const std::filesystem::path& file,
                                            const std::vector<int>& offsets) {
    std::ifstream in(file);
    std::vector<std::pair<std::string, std::vector<std::string>>> raw;
    std::map<std::string, int> labels;
    for (std::string line; std::getline(in, line);) {
        line = trim(line.substr(0, line.find(';')));
        if (line.empty()) continue;
        if (const size_t colon = line.find(':'); colon != std::string::npos) {
            labels[upper(trim(line.substr(0, colon)))] = int(raw.size());
            line = trim(line.substr(colon + 1));
            if (line.empty()) continue;
        }
        const size_t space = line.find_first_of(" \t");
        std::vector<std::string> operands;
        if (space != std::string::npos) {
            std::stringstream ops(line.substr(space + 1));
            for (std::string op; std::getline(ops, op, ',');) operands.push_back(upper(trim(op)));
        }
        raw.emplace_back(upper(line.substr(0, space)), operands);
    }
    std::vector<std::string> out;
    for (auto& [mnemonic, operands] : raw) {
        std::string text = mnemonic;
        for (size_t i = 0; i < operands.size(); ++i) {
            std::string op = operands[i];
            if (auto l = labels.find(op); l != labels.end() && size_t(l->second) < offsets.size())
                op = std::to_string(offsets[size_t(l->second)]);
            else if (op.rfind("0X", 0) == 0)
                op = std::to_string(std::stoi(op.substr(2), nullptr, 16));
            text += (i == 0 ? " " : ",") + op;
        }
        out.push_back(text);
    }
    return out;
}

TEST(Z80Decompressors, AnnotatedSourcesMatchTheByteTables) {
    const std::filesystem::path dir = std::filesystem::path(VEXTOR_FIXTURES) / ".." / ".." / "src" / "core" /
                                      "formats" / "z80";
    const char* files[4] = {"columns.asm", "blocks.asm", "progressive.asm", "standard.asm"};
    for (const Z80Decompressor& d : kDecompressors) {
        const auto file = dir / files[d.method - 1];
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        std::vector<int> offsets;
        std::vector<std::string> listing;
        struct Reader {
            static Z80EX_BYTE read(Z80EX_WORD addr, void* user) {
                const auto* bytes = static_cast<const std::span<const uint8_t>*>(user);
                return addr < bytes->size() ? (*bytes)[addr] : 0;
            }
        };
        std::span<const uint8_t> bytes = d.bytes;
        for (int pc = 0; pc < int(bytes.size());) {
            char text[64];
            int t = 0, t2 = 0;
            const int n = z80ex_dasm(text, sizeof text, WORDS_DEC | BYTES_DEC, &t, &t2, Reader::read, Z80EX_WORD(pc),
                                     &bytes);
            offsets.push_back(pc);
            listing.push_back(text);
            pc += n;
        }
        EXPECT_EQ(sourceInstructions(file, offsets), listing) << file;
    }
}

}  // namespace
}  // namespace vextor
