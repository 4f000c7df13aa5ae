// Hostile inputs and targets through the real binary: special files where a file is expected,
// endless and huge inputs. Each case says which file and why, and writes or replaces nothing.
// Every run is under `timeout`, so a case that hangs fails instead of stalling the suite.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "../core/test_anim_fixture.h"
#include "cli_run.h"

namespace {

namespace fs = std::filesystem;
using vextor::testing_support::CliFolderTest;
using vextor::testing_support::CliRun;
using vextor::testing_support::contentsOf;
using vextor::testing_support::quoted;
using vextor::testing_support::runCliCommand;

// The program in `dir`, so that relative names are the folder's.
CliRun runIn(const fs::path& dir, const std::string& args) {
    return runCliCommand("cd " + quoted(dir) + " && timeout 20 " + std::string(VEXTOR_CLI) + " " + args);
}

// The kinds of special file a user may name by mistake. A device node of our own (the null
// device's numbers) stands in for /dev/null, which a failing test must never touch; it needs
// root, so without it that row is left out.
struct Special {
    std::string kind;  // as the message words it
    std::string name;
};

std::vector<Special> makeSpecials(const fs::path& dir) {
    std::vector<Special> made;
    if (::mkfifo((dir / "fifo.png").c_str(), 0600) == 0) made.push_back({"a FIFO", "fifo.png"});
    fs::create_directories(dir / "folder.png" / "inside");
    made.push_back({"a folder", "folder.png"});
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = (dir / "socket.png").string();
    if (sock >= 0 && sockPath.size() < sizeof addr.sun_path) {
        sockPath.copy(addr.sun_path, sockPath.size());
        if (::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) made.push_back({"a socket", "socket.png"});
    }
    if (sock >= 0) ::close(sock);
    if (::mknod((dir / "device.png").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        made.push_back({"a character device", "device.png"});
    return made;
}

// What each name in the folder is: its type, and a regular file's bytes.
std::map<std::string, std::string> stateOf(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        std::string what = std::to_string(st.st_mode & S_IFMT);
        if (S_ISREG(st.st_mode) && st.st_size > (1 << 20)) {
            what += " size " + std::to_string(st.st_size);
        } else if (S_ISREG(st.st_mode)) {
            std::ifstream in(e.path(), std::ios::binary);
            what += " " + std::to_string(std::hash<std::string>{}(std::string(std::istreambuf_iterator<char>(in), {})));
        }
        out[fs::relative(e.path(), dir).string()] = what;
    }
    return out;
}

// Runs `args` in `dir` and expects a failure whose output holds `said`, with the folder as it was;
// the output, for further checks.
std::string expectRefusedLeavingNothing(const fs::path& dir, const std::string& args, const std::string& said) {
    const auto before = stateOf(dir);
    const CliRun run = runIn(dir, args);
    SCOPED_TRACE(args + "\n" + run.out);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.out.find(said), std::string::npos);
    EXPECT_EQ(stateOf(dir), before);
    return run.out;
}

class CliHostile : public CliFolderTest {
protected:
    void SetUp() override {
        CliFolderTest::SetUp();
        std::ofstream(dir / "shot.scr", std::ios::binary) << std::string(6912, '\x38');
        std::ofstream(dir / "pic.png", std::ios::binary) << std::ifstream(VEXTOR_SAMPLES "/sample.png").rdbuf();
    }
};

// A special file at the target is never replaced, with or without --yes, and the message says
// what it is rather than asking about it.
TEST_F(CliHostile, SpecialFilesAsTargetsAreNeverReplaced) {
    const std::vector<Special> specials = makeSpecials(dir);
    const struct {
        std::string args;  // T: the special file
    } commands[] = {
        {"convert pic.png -o T"},
        {"convert pic.png -o out.scr --preview T"},
        {"view shot.scr -o T"},
        {"gallery pic.png --modes 1,2 -o T"},
    };
    for (const Special& special : specials)
        for (const auto& command : commands)
            for (const std::string yes : {"", " --yes"}) {
                std::string args = command.args;
                args.replace(args.find('T'), 1, special.name);
                const auto before = stateOf(dir);
                const CliRun run = runIn(dir, args + yes);
                SCOPED_TRACE(args + yes + "\n" + run.out);
                EXPECT_NE(run.exitCode, 0);
                EXPECT_NE(run.out.find(special.name + ": is " + special.kind + ", not a regular file"), std::string::npos);
                EXPECT_EQ(run.out.find("Overwrite existing file"), std::string::npos);
                auto after = stateOf(dir);
                after.erase("out.scr");  // the --preview case writes its screen file
                EXPECT_EQ(after, before);
            }
}

// A special file where an input is read is refused at once with its name: nothing waits on a
// FIFO, nothing reads a device without end, and nothing is written.
TEST_F(CliHostile, SpecialFilesAsInputsAreRefusedAtOnce) {
    std::vector<Special> specials = makeSpecials(dir);
    if (::mknod((dir / "zero.png").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0)
        specials.push_back({"a character device", "zero.png"});  // endless, as /dev/zero
    fs::create_directories(dir / "out");
    const std::string commands[] = {
        "convert T -o out/x.scr",
        "convert pic.png -o out/x.scr --mode 500 --palette-file T",
        "convert pic.png T -o out",  // in a batch, the others are converted
        "gallery T --modes 1,2 -o out/sheet.png",
        "view T -o out/x.png",
        "animate T -o out/x.tap",
    };
    for (const Special& special : specials)
        for (std::string args : commands) {
            // A folder given to convert is a batch of the pictures in it.
            if (special.kind == "a folder" && args.starts_with("convert")) continue;
            args.replace(args.find('T'), 1, special.name);
            const CliRun run = runIn(dir, args);
            SCOPED_TRACE(args + "\n" + run.out);
            EXPECT_NE(run.exitCode, 0);
            EXPECT_NE(run.out.find(special.name + ": "), std::string::npos);
            EXPECT_NE(run.out.find("is " + special.kind + ", not a regular file"), std::string::npos);
            const bool batch = args.find(" -o out") != std::string::npos && args.find("out/") == std::string::npos;
            EXPECT_EQ(contentsOf(dir / "out").size(), batch ? 1u : 0u);
            fs::remove_all(dir / "out");
            fs::create_directories(dir / "out");
        }
}

// Whole-file reads stop at the decoding budget before they allocate: a sparse 6 GB file costs a
// refusal naming its size, not the process's memory.
TEST_F(CliHostile, HugeInputsAreRefusedBeforeTheyAreRead) {
    for (const std::string name : {"huge.png", "huge.spl"}) {
        std::ofstream(dir / name).close();
        fs::resize_file(dir / name, int64_t(6) << 30);
    }
    const struct {
        std::string args, said;
    } cases[] = {
        {"convert huge.png -o x.scr", "huge.png: Error occured at reading this file\nthe file is 6.0 GB, the limit is 256 MB"},
        {"convert huge.png -o x.scr --max-memory 64", "the file is 6.0 GB, the limit is 64 MB"},
        {"gallery huge.png --modes 1 -o sheet.png", "the file is 6.0 GB, the limit is 256 MB"},
        {"convert pic.png -o x.scr --mode 500 --palette-file huge.spl",
         "huge.spl: cannot read this palette file: the file is 6.0 GB, the limit is 1 MB"},
    };
    for (const auto& c : cases) expectRefusedLeavingNothing(dir, c.args, c.said);
}

// Animation inputs that would make a run without end, or without frames, that name other files
// to read, or that the wrong reader would describe: refused up front with the file's name and
// the reason, nothing written.
TEST_F(CliHostile, AnimationsThatCannotBeRunAreRefusedUpFront) {
    using namespace vextor::testanim;
    writeBytes(dir / "empty.avi", handMadeAvi({.frames = 0}));
    // A 64x48 AVI of a codec nobody has: the fixed-layout reader's size rule is not its problem.
    std::vector<uint8_t> odd = handMadeAvi({.width = 64, .height = 48, .frames = 1});
    std::memcpy(&odd[188], "ZZZZ", 4);
    writeBytes(dir / "odd.avi", odd);
    struct Case {
        std::string args, said;
    };
    std::vector<Case> cases = {
        {"animate empty.avi -o out.tap", "empty.avi: no frames"},
        {"animate empty.avi -o out", "empty.avi: no frames"},
        {"animate odd.avi -o out", "Cannot read video odd.avi: "},
    };
    // A second frame stamped ten million seconds in: --fps 25 would ask for 500 million frames.
    const std::string far = "ffmpeg -v error -y -f lavfi -i color=c=red:s=64x48:d=0.08:r=25 -vf "
                            "\"setpts='if(eq(N,1),10000000/TB,PTS)'\" -c:v ffv1 " + quoted(dir / "far.mkv");
    if (haveFfmpeg() && std::system(far.c_str()) == 0) {
        cases.push_back({"animate far.mkv --fps 25 -o out",
                         "far.mkv: the chosen frames would be 500000000, more than the limit of 100000 (--max-frames)"});
        cases.push_back({"animate far.mkv --fps 1000 -o out.tap", "the chosen frames would be 20000000000"});
        cases.push_back({"animate far.mkv --max-frames 1 -o out", "the chosen frames would be 2, more than the limit of 1"});
    }
    // A playlist and a list of files saved as videos, each naming a real clip beside them.
    const std::string clip = "ffmpeg -v error -y -f lavfi -i testsrc=s=64x48:d=1:r=10 -c:v mpeg2video " +
                             quoted(dir / "clip.ts");
    if (haveFfmpeg() && std::system(clip.c_str()) == 0) {
        std::ofstream(dir / "list.mp4") << "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\nclip.ts\n#EXT-X-ENDLIST\n";
        std::ofstream(dir / "files.mp4") << "ffconcat version 1.0\nfile " << (dir / "clip.ts").string() << "\n";
        for (const std::string name : {"list.mp4", "files.mp4"})
            cases.push_back({"animate " + name + " -o out.tap",
                             "Cannot read video " + name + ": it names other files to read"});
    }
    for (const Case& c : cases) {
        const std::string out = expectRefusedLeavingNothing(dir, c.args, c.said);
        EXPECT_EQ(out.find("Anim must be"), std::string::npos) << c.args;
        EXPECT_EQ(out.find("finished"), std::string::npos) << c.args;
    }
}

// Names are echoed with their control codes shown, not obeyed, and tape headers hold only
// printable ASCII whatever the file was called.
TEST_F(CliHostile, NamesAreEchoedEscapedAndTapedPrintable) {
    const std::string title = "\x1b]0;owned\x07";
    std::ofstream(dir / (title + ".png")) << "not a picture";
    const CliRun run = runIn(dir, "convert " + quoted(fs::path(title + ".png")) + " -o x.scr");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.out.find("\\x1b]0;owned\\x07.png"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.out.find('\x07'), std::string::npos);

    // AT, ENTER and a keyword token in the picture's name become '?' in the tape's header.
    const std::string name = "a\x16\x0d\xa5z";
    fs::copy_file(dir / "pic.png", dir / (name + ".png"));
    const CliRun taped = runIn(dir, "convert " + quoted(fs::path(name + ".png")) + " -o out.tap");
    ASSERT_EQ(taped.exitCode, 0) << taped.out;
    std::ifstream in(dir / "out.tap", std::ios::binary);
    const std::string tape(std::istreambuf_iterator<char>(in), {});
    ASSERT_GT(tape.size(), 14u);
    EXPECT_EQ(tape.substr(4, 10), "a???z     ");  // after the length, flag and type bytes
}

}  // namespace
