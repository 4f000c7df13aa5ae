// vextor-cli in a shell pipeline: stdout holds data only, '-' reads standard input and -o -
// writes standard output, JSON Lines records, exit codes, and the inputs of a batch from
// folder trees, lists and shards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "picture/decode.h"

namespace {

namespace fs = std::filesystem;
using vextor::testing_support::CliFolderTest;
using vextor::testing_support::CliRun;
using vextor::testing_support::quoted;
using vextor::testing_support::runCli;
using vextor::testing_support::runCliCommand;
using vextor::testing_support::runStdout;

const std::string kCli = VEXTOR_CLI;
const fs::path kSample = fs::path(VEXTOR_SAMPLES) / "sample.png";

// Every file below a folder, by its path below it.
std::set<std::string> filesBelow(const fs::path& root) {
    std::set<std::string> out;
    if (!fs::exists(root)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) out.insert(entry.path().lexically_relative(root).generic_string());
    return out;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class CliPipeline : public CliFolderTest {
protected:
    std::string bytesOf(const fs::path& p) const {
        const auto bytes = vextor::readWholeFile(p.string());
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    void copySample(const fs::path& to) {
        fs::create_directories(to.parent_path());
        fs::copy_file(kSample, to, fs::copy_options::overwrite_existing);
    }
    // Pictures in a tree with equal base names in two folders, an empty folder and a text file.
    fs::path makeTree() {
        const fs::path tree = dir / "tree";
        copySample(tree / "top.png");
        copySample(tree / "a" / "x.png");
        copySample(tree / "b" / "x.png");
        copySample(tree / "b" / "deep" / "y.png");
        fs::create_directories(tree / "empty");
        std::ofstream(tree / "a" / "notes.txt") << "not a picture";
        return tree;
    }
};

// Whatever the command says goes to stderr: stdout stays empty unless data was asked for.
TEST_F(CliPipeline, StdoutHoldsOnlyWhatWasAskedFor) {
    std::ofstream(path("screen.scr"), std::ios::binary) << std::string(6912, '\x55');
    fs::create_directories(dir / "pics");
    copySample(dir / "pics" / "p.png");
    const std::string s = quoted(kSample), o = quoted(dir) + "/";
    const std::string quietCommands[] = {
        "convert " + s + " --mode 7 -o " + o + "a.tap",
        "convert " + s + " --mode 7 -o " + o + "a.tap",  // refused: it exists
        "convert " + s + " --mode 7 --report -o " + o + "b.scr",
        "convert " + s + " --mode 14 --format cde -o " + o + "c",
        "convert " + s + " --mode 7 --offset best --preview " + o + "p.png --fitted " + o + "f.png",
        "convert " + quoted(dir / "pics") + " -o " + o + "out",
        "convert " + quoted(dir / "missing.png") + " -o " + o + "m.scr",
        "convert --bogus",
        "view " + quoted(dir / "screen.scr") + " -o " + o + "v.png",
        "view " + quoted(dir / "screen.scr") + " --format cde -o " + o + "v.cde",
        "export " + quoted(dir / "screen.scr") + " --window 0,0,7,7 -o " + o + "e.cde",
        "gallery " + s + " --modes 0,7 -o " + o + "g.png",
        "nosuchcommand",
        "modes --bogus",
    };
    for (const std::string& command : quietCommands) {
        const CliRun run = runStdout(kCli + " " + command);
        EXPECT_EQ(run.out, "") << command;
    }
    const std::string dataCommands[] = {"modes", "info " + quoted(dir / "screen.scr"),
                                        "convert " + s + " --mode 7 --report json", "--version", "convert --help"};
    for (const std::string& command : dataCommands) EXPECT_NE(runStdout(kCli + " " + command).out, "") << command;
}

// -o - writes the bytes the file would hold; '-' reads the picture, a screen or a palette.
TEST_F(CliPipeline, StandardInputAndOutputHoldTheFilesBytes) {
    const std::string s = quoted(kSample);
    struct Case {
        std::string options, file;
    };
    const Case cases[] = {{"--mode 7 --format tap --tape-name t", "a.tap"},
                          {"--mode 7 --format raw", "a.scr"},
                          {"--mode 52 --format raw", "a.mlt"},
                          {"--mode 14 --format cde-tzx --tape-name t", "a.tzx"},
                          {"--mode 0 --format png", "a.png"}};
    for (const Case& c : cases) {
        ASSERT_EQ(runCli("convert " + s + " " + c.options + " --seed 1 -o " + path(c.file)).exitCode, 0) << c.options;
        const CliRun piped = runStdout(kCli + " convert " + s + " " + c.options + " --seed 1 -o -");
        EXPECT_EQ(piped.exitCode, 0) << c.options;
        EXPECT_EQ(piped.out, bytesOf(dir / c.file)) << c.options;
        // The picture from standard input, by its content, with a JPEG among them.
        const CliRun fromStdin = runStdout(kCli + " convert - " + c.options + " --seed 1 -o - < " + s);
        EXPECT_EQ(fromStdin.out, bytesOf(dir / c.file)) << c.options;
    }
    ASSERT_EQ(std::system(("convert " + s + " -quality 90 " + quoted(dir / "p.jpg")).c_str()), 0);
    EXPECT_EQ(runStdout(kCli + " convert - --format raw -o - < " + quoted(dir / "p.jpg")).out,
              runStdout(kCli + " convert " + quoted(dir / "p.jpg") + " --format raw -o -").out);
    // A screen file on standard input, known by its size.
    EXPECT_EQ(runStdout(kCli + " info - < " + quoted(dir / "a.scr")).out, "kind 1: SCR, 32x24 attribute\n");
    ASSERT_EQ(runCli("view - -o " + path("v.png") + " < " + quoted(dir / "a.scr")).exitCode, 0);
    ASSERT_EQ(runCli("view " + path("a.scr") + " -o " + path("w.png")).exitCode, 0);
    EXPECT_EQ(bytesOf(dir / "v.png"), bytesOf(dir / "w.png"));
    // view writes to standard output what it would write to the file.
    for (const char* format : {"png", "bmp", "tap", "raw", "cde"}) {
        const std::string view = kCli + " view " + quoted(dir / "a.scr") + " --format " + format + " --yes -o ";
        ASSERT_EQ(runCli(std::string("view ") + quoted(dir / "a.scr") + " --format " + format + " --yes -o " +
                         path(std::string("v.") + format)).exitCode, 0) << format;
        EXPECT_EQ(runStdout(view + "-").out, bytesOf(dir / (std::string("v.") + format))) << format;
    }
    // A palette file on standard input.
    std::ofstream(path("p.spl"), std::ios::binary) << std::string(32, '\x22');
    const std::string sam = kCli + " convert " + s + " --mode 300 --format raw -o - --palette-file ";
    EXPECT_EQ(runStdout(sam + "- < " + quoted(dir / "p.spl")).out, runStdout(sam + quoted(dir / "p.spl")).out);

    // /dev/stdout is standard output too, never a folder to save "stdout.scr" in.
    EXPECT_EQ(runStdout(kCli + " convert " + s + " --mode 7 --format raw -o /dev/stdout").out, bytesOf(dir / "a.scr"));
    EXPECT_EQ(runCli("convert " + s + " -o /dev/stdout").exitCode, 2);
    EXPECT_FALSE(fs::exists("/dev/stdout.scr"));

    const CliRun noFormat = runCli("convert " + s + " -o -");
    EXPECT_EQ(noFormat.exitCode, 2);
    EXPECT_NE(noFormat.out.find("--format"), std::string::npos) << noFormat.out;
    EXPECT_FALSE(fs::exists(dir / "-.scr"));
}

// One record a line, valid JSON, in input order whatever finishes first, named after its input.
TEST_F(CliPipeline, ReportJsonIsOneRecordALineInInputOrder) {
    for (const char* name : {"c.png", "a.png", "b.png"}) copySample(dir / "in" / name);
    std::ofstream(dir / "in" / "broken.png") << "no picture";
    std::ofstream(dir / "in" / "d.png") << "still none";
    const std::string batch = kCli + " convert " + quoted(dir / "in") + " --mode 7 --jobs 3 --report json -o " +
                              quoted(dir / "out");
    const CliRun run = runStdout(batch + " | jq -c '[.input, .status, .output != null, .mean != null, .error != null]'");
    EXPECT_EQ(run.exitCode, 0) << run.out;  // jq's: every line parsed
    const std::string in = (dir / "in").string() + "/";
    EXPECT_EQ(linesOf(run.out), (std::vector<std::string>{
                                    "[\"" + in + "a.png\",\"ok\",true,true,false]",
                                    "[\"" + in + "b.png\",\"ok\",true,true,false]",
                                    "[\"" + in + "broken.png\",\"failed\",false,false,true]",
                                    "[\"" + in + "c.png\",\"ok\",true,true,false]",
                                    "[\"" + in + "d.png\",\"failed\",false,false,true]",
                                }))
        << run.out;
    // Run again: the existing outputs are skipped, and said so.
    const CliRun again = runStdout(batch + " | jq -r .status");
    EXPECT_EQ(linesOf(again.out), (std::vector<std::string>{"skipped", "skipped", "failed", "skipped", "failed"}));
    // Every field is there, with its figures.
    const CliRun one = runStdout(kCli + " convert " + quoted(kSample) + " --mode 7 --report json -o " + path("x.scr") +
                                 " | jq -r '[.mode, (.p95 > .mean), (.blurred > 0), (.time_ms >= 0), .output] | @tsv'");
    EXPECT_EQ(one.out, "7\ttrue\ttrue\ttrue\t" + path("x.scr") + "\n");
}

// -r walks the tree; the outputs mirror it below -o DIR, so equal base names never clash.
TEST_F(CliPipeline, RecursionMirrorsTheTree) {
    const fs::path tree = makeTree();
    const CliRun run = runCli("convert -r " + quoted(tree) + " --mode 7 -o " + quoted(dir / "out"));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(filesBelow(dir / "out"), (std::set<std::string>{"a/x.scr", "b/deep/y.scr", "b/x.scr", "top.scr"}));
    EXPECT_EQ(bytesOf(dir / "out" / "a" / "x.scr"), bytesOf(dir / "out" / "top.scr"));
    // Without -r only the folder's own pictures; a folder without any is nothing to convert.
    const CliRun flat = runCli("convert " + quoted(tree) + " --mode 7 --yes -o " + quoted(dir / "flat"));
    EXPECT_EQ(flat.exitCode, 0) << flat.out;
    EXPECT_EQ(filesBelow(dir / "flat"), (std::set<std::string>{"top.scr"}));
    const CliRun empty = runCli("convert " + quoted(tree / "empty") + " -o " + quoted(dir / "none"));
    EXPECT_EQ(empty.exitCode, 3) << empty.out;
    EXPECT_NE(empty.out.find("nothing to convert"), std::string::npos) << empty.out;
    // Two pictures of one name given by hand: the first keeps it.
    const CliRun clash = runCli("convert " + quoted(tree / "a" / "x.png") + " " + quoted(tree / "b" / "x.png") +
                                " -o " + quoted(dir / "clash"));
    EXPECT_EQ(clash.exitCode, 1) << clash.out;
    EXPECT_NE(clash.out.find("its output name is taken by"), std::string::npos) << clash.out;
}

// A list from a file or from standard input, by lines or NUL-separated, gives the same run.
TEST_F(CliPipeline, FilesFromAFileOrStandardInput) {
    makeTree();
    const std::string cd = "cd " + quoted(dir) + " && ";
    std::ofstream(path("list.txt")) << "tree/a/x.png\r\n\ntree/b/x.png\n" + (dir / "tree" / "top.png").string();
    const std::string convert = kCli + " convert --mode 7 --format tap ";
    const CliRun fromFile = runCliCommand(cd + convert + "--files-from list.txt -o out1");
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.out;
    const std::set<std::string> expected{"top.tap", "tree/a/x.tap", "tree/b/x.tap"};
    EXPECT_EQ(filesBelow(dir / "out1"), expected);
    const CliRun fromStdin = runCliCommand(cd + "find tree -name x.png -print0 | sort -z | " + convert +
                                           "--files-from - -0 -o out2 && " + convert + "tree/top.png -o out2/top.tap");
    EXPECT_EQ(fromStdin.exitCode, 0) << fromStdin.out;
    EXPECT_EQ(filesBelow(dir / "out2"), expected);
    for (const std::string& f : expected) EXPECT_EQ(bytesOf(dir / "out1" / f), bytesOf(dir / "out2" / f)) << f;

    const CliRun missingList = runCli("convert --files-from " + path("nope.txt") + " -o " + path("o"));
    EXPECT_EQ(missingList.exitCode, 3) << missingList.out;
    const CliRun bothStdin = runCli("convert - --files-from - -o " + path("o"));
    EXPECT_EQ(bothStdin.exitCode, 2) << bothStdin.out;
}

// The shards of a list share it out: every input converted once over I = 1..N.
TEST_F(CliPipeline, ShardsCoverEveryInputOnce) {
    fs::create_directories(dir / "in");
    for (int i = 0; i < 7; ++i) copySample(dir / "in" / ("p" + std::to_string(i) + ".png"));
    std::multiset<std::string> converted;
    for (int shard = 1; shard <= 3; ++shard) {
        const fs::path out = dir / ("out" + std::to_string(shard));
        const CliRun run = runStdout(kCli + " convert " + quoted(dir / "in") + " --mode 0 --report json --shard " +
                                     std::to_string(shard) + "/3 -o " + quoted(out) + " | jq -r .input");
        for (const std::string& line : linesOf(run.out)) converted.insert(fs::path(line).filename().string());
        EXPECT_EQ(filesBelow(out).size(), shard == 1 ? 3u : 2u);
    }
    EXPECT_EQ(converted, (std::multiset<std::string>{"p0.png", "p1.png", "p2.png", "p3.png", "p4.png", "p5.png",
                                                     "p6.png"}));
    for (const char* bad : {"0/3", "4/3", "1/0", "2", "a/b"})
        EXPECT_EQ(runCli("convert " + quoted(dir / "in") + " --shard " + bad + " -o " + path("o")).exitCode, 2) << bad;
}

// The README's runners: GNU parallel over shards or over chunks of the list, and the Slurm
// array script run as each task of the array; every input converted once, and a run again
// converts nothing.
TEST_F(CliPipeline, RunnersShareTheListOut) {
    for (const char* name : {"a/p.png", "a/q.png", "b/p.png", "b/r.png", "c/s.png", "t.png", "u.png"})
        copySample(dir / "photos" / name);
    const std::string cd = "cd " + quoted(dir) + " && PATH=" + quoted(fs::path(kCli).parent_path()) + ":$PATH && ";
    ASSERT_EQ(runCliCommand(cd + "find photos -name '*.png' | sort > list.txt").exitCode, 0);
    std::set<std::string> expected;
    for (const char* name : {"a/p", "a/q", "b/p", "b/r", "c/s", "t", "u"})
        expected.insert(std::string("photos/") + name + ".scr");
    // One line a result on stdout, with its status: what each runner converted.
    auto statuses = [](const std::string& out) {
        std::multiset<std::string> seen;
        for (const std::string& line : linesOf(out)) seen.insert(line);
        return seen;
    };
    std::multiset<std::string> allOk;
    for (const std::string& f : expected) allOk.insert("ok " + f.substr(0, f.size() - 4) + ".png");
    const std::string script = (fs::path(VEXTOR_SAMPLES) / ".." / "scripts" / "slurm-array-convert.sh").string();

    if (std::system("parallel --version >/dev/null 2>&1") == 0) {
        const CliRun shards = runCliCommand(cd + "parallel -j 4 vextor-cli convert --files-from list.txt --shard {}/4 "
                                                 "--mode 7 -o screens1/ --report json ::: 1 2 3 4 2>/dev/null | jq -r '.status + \" \" + .input'");
        EXPECT_EQ(statuses(shards.out), allOk) << shards.out;
        EXPECT_EQ(filesBelow(dir / "screens1"), expected);
        const CliRun chunks = runCliCommand(cd + "parallel --pipe -N 2 vextor-cli convert --files-from - --mode 7 "
                                                 "-o screens2/ --report json < list.txt 2>/dev/null | jq -r '.status + \" \" + .input'");
        EXPECT_EQ(statuses(chunks.out), allOk) << chunks.out;
        EXPECT_EQ(filesBelow(dir / "screens2"), expected);
    }
    for (const char* round : {"ok", "skipped"}) {
        std::string out;
        for (int task = 1; task <= 3; ++task) {
            const CliRun run = runCliCommand(cd + "SLURM_ARRAY_TASK_ID=" + std::to_string(task) +
                                             " SLURM_ARRAY_TASK_COUNT=3 bash " + quoted(fs::path(script)) +
                                             " list.txt screens3 --mode 7 --report json 2>/dev/null | jq -r '.status + \" \" + .input'");
            EXPECT_EQ(run.exitCode, 0) << run.out;
            out += run.out;
        }
        std::multiset<std::string> wanted;
        for (const std::string& line : allOk) wanted.insert(round + line.substr(2));
        EXPECT_EQ(statuses(out), wanted) << round << "\n" << out;
        EXPECT_EQ(filesBelow(dir / "screens3"), expected);
    }
}

// One meaning of each exit code for every command.
TEST_F(CliPipeline, ExitCodes) {
    std::ofstream(path("screen.scr"), std::ios::binary) << std::string(6912, '\0');
    std::ofstream(path("broken.png")) << "no picture";
    const std::string s = quoted(kSample), o = quoted(dir) + "/";
    const struct {
        std::string command;
        int exitCode;
    } cases[] = {
        {"modes", 0},
        {"modes --bogus", 2},
        {"modes extra", 2},
        {"nosuchcommand", 2},
        {"", 2},
        {"convert " + s + " --bogus", 2},
        {"convert " + s + " --mode 9999", 2},
        {"convert", 2},
        {"convert " + s + " -o " + o + "ok.scr", 0},
        {"convert " + o + "broken.png -o " + o + "b.scr", 3},
        {"convert " + s + " " + o + "broken.png -o " + o + "dir", 1},
        {"convert " + o + "broken.png " + o + "broken.png -o " + o + "dir2", 3},
        {"info " + o + "screen.scr", 0},
        {"info " + o + "broken.png", 3},
        {"info", 2},
        {"view " + o + "screen.scr -o " + o + "v.png", 0},
        {"view " + o + "screen.scr", 2},
        {"export " + o + "screen.scr --window 0,0,7,7 -o " + o + "e.cde", 0},
        {"export " + o + "screen.scr -o " + o + "e2.cde", 2},
        {"gallery " + s + " --modes 0 -o " + o + "g.png", 0},
        {"gallery " + s + " --modes 0", 2},
        {"animate " + o + "missing.avi", 3},
        {"animate --fps 0 x.avi", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(runCli(c.command).exitCode, c.exitCode) << c.command;
}

// "--" ends the options, so a picture whose name starts with a dash can be converted.
TEST_F(CliPipeline, DoubleDashEndsTheOptions) {
    copySample(dir / "-v.png");
    const CliRun run = runCliCommand("cd " + quoted(dir) + " && " + kCli + " convert --mode 7 -o out.scr -- -v.png");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(fs::exists(dir / "out.scr"));
}

// --jobs defaults to the CPUs the process may use, not every core of the machine.
TEST_F(CliPipeline, JobsFollowTheAffinityMask) {
    if (std::system("taskset -c 0 true 2>/dev/null") != 0) GTEST_SKIP() << "taskset cannot pin here";
    fs::create_directories(dir / "in");
    for (int i = 0; i < 4; ++i) copySample(dir / "in" / ("p" + std::to_string(i) + ".png"));
    const CliRun run = runCliCommand("taskset -c 0 " + kCli + " convert " + quoted(dir / "in") + " -v -o " +
                                     quoted(dir / "out"));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("4 pictures on 1 thread"), std::string::npos) << run.out;
}

}  // namespace
