// The option tables against the real binary: --help and the parser name the same options, and
// values given by name reach the conversion as their numbers do.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli_run.h"
#include "picture/decode.h"
#include "zx/diffusion_kernels.h"

namespace {

using vextor::testing_support::CliRun;
using vextor::testing_support::runCli;

// The names at the start of the option lines of a --help text ("  -o, --output OUT  ...").
std::set<std::string> optionsListedIn(const std::string& help) {
    std::set<std::string> names;
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("  -", 0) != 0) continue;
        std::istringstream words(line);
        std::string word;
        while (words >> word && word[0] == '-') {
            const bool more = word.back() == ',';
            if (more) word.pop_back();
            names.insert(word);
            if (!more) break;
        }
    }
    return names;
}

TEST(CliOptions, HelpListsExactlyWhatTheParserAccepts) {
    for (const vextor::cli::Command& command : vextor::cli::commands()) {
        SCOPED_TRACE(std::string(command.name));
        const CliRun help = runCli(std::string(command.name) + " --help");
        ASSERT_EQ(help.exitCode, 0) << help.out;
        std::set<std::string> fromTables;
        if (command.options)
            for (const vextor::cli::ListedOption& option : command.options())
                for (std::string_view name : option.names) fromTables.emplace(name);
        EXPECT_EQ(optionsListedIn(help.out), fromTables) << help.out;
        // Without a value (or a picture) every option stops the command, but never as unknown.
        for (const std::string& name : fromTables) {
            const CliRun run = runCli(std::string(command.name) + " " + name);
            EXPECT_EQ(run.out.find("unknown option"), std::string::npos) << name << ": " << run.out;
        }
    }
}

class CliDiffusion : public vextor::testing_support::CliFolderTest {
protected:
    // The B/W error-diffusion screen of the sample with the given --diffusion value.
    std::vector<uint8_t> screenWith(const std::string& value, const std::string& name) const {
        const CliRun run = runCli(std::string("convert ") + VEXTOR_SAMPLES "/sample.png --mode 3 --diffusion " + value +
                                  " -o " + path(name + ".scr"));
        EXPECT_EQ(run.exitCode, 0) << value << ": " << run.out;
        return vextor::readWholeFile(path(name + ".scr")).value_or(std::vector<uint8_t>{});
    }
};

TEST_F(CliDiffusion, NameAndNumberGiveTheSameScreen) {
    struct Case {
        int number;
        std::vector<std::string> names;  // as a shell word
    };
    const Case cases[] = {
        {2, {"Floyd-Steinberg", "floyd-steinberg", "'FLOYD STEINBERG'"}},
        {5, {"'Stucki (Stucci)'", "stucki-stucci"}},
        {8, {"'F/S Fan mod'", "f/s-fan-mod", "f-s-fan-mod"}},
        {9, {"sierra-2-4a"}},
    };
    std::set<std::vector<uint8_t>> screens;
    for (const Case& c : cases) {
        const auto byNumber = screenWith(std::to_string(c.number), "n" + std::to_string(c.number));
        ASSERT_EQ(byNumber.size(), 6912u);
        screens.insert(byNumber);
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(screenWith(c.names[i], "s" + std::to_string(c.number) + "_" + std::to_string(i)), byNumber)
                << c.names[i];
    }
    EXPECT_EQ(screens.size(), std::size(cases)) << "the kernels should not all give one screen";
}

TEST_F(CliDiffusion, BadValueListsEveryKernel) {
    for (const char* value : {"Jarvis", "10", "''"}) {
        const CliRun run = runCli(std::string("convert ") + VEXTOR_SAMPLES "/sample.png --mode 3 --diffusion " + value);
        EXPECT_EQ(run.exitCode, 2) << value;
        EXPECT_NE(run.out.find("--diffusion expects a number 0..9 or one of"), std::string::npos) << run.out;
        for (const vextor::DiffusionKernel& k : vextor::diffusionKernels)
            EXPECT_NE(run.out.find(std::string("'") + k.name + "'"), std::string::npos) << k.name << "\n" << run.out;
    }
}

}  // namespace
