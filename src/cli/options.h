#pragma once
// Option tables: one row per option with its name, its value, its help and how it is applied.
// A command's parser and its --help read the same rows, so neither can name an option the
// other does not know.
#include <concepts>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cli/args.h"

namespace vextor::cli {

// A help text: fixed, or made when --help prints it (from the core's lists).
class HelpText {
public:
    constexpr HelpText(const char* text) : text_(text) {}
    template <class Make>
        requires std::convertible_to<Make, std::string (*)()>
    constexpr HelpText(Make make) : make_(make) {}

    std::string str() const { return make_ ? make_() : std::string(text_); }

private:
    const char* text_ = "";
    std::string (*make_)() = nullptr;
};

template <class Target>
struct Option {
    std::string_view names;  // "--area"; "-o, --output" for one with a short form
    HelpText value;          // its value in the help line, "" for a flag
    HelpText help;           // '\n' starts a new help line; long lines are wrapped
    bool (*apply)(Target& target, OptionValues& in);
};

// "  NAME VALUE" padded to `column`, then the help, wrapped and indented to that column.
std::string helpLine(std::string_view left, const std::string& help, int column);

// An option as the shell completion offers it: its names and, for one whose value comes from
// a list, the values it accepts.
struct ListedOption {
    std::vector<std::string_view> names;
    std::vector<std::string> values;
};

// A command's options: its tables in help order, each under a heading and bound to the record
// it fills.
class OptionSet {
public:
    // Every command takes the message options (--quiet, -v) as well.
    explicit OptionSet(int helpColumn);

    template <class Target>
    void add(std::string_view heading, std::type_identity_t<std::span<const Option<Target>>> rows, Target& target) {
        Section section{heading, {}, [rows, &target](size_t i, OptionValues& in) { return rows[i].apply(target, in); }};
        for (const Option<Target>& row : rows) section.rows.push_back({row.names, row.value, row.help});
        // The message options, added first by the constructor, stay the last section.
        sections_.insert(sections_.empty() ? sections_.end() : sections_.end() - 1, std::move(section));
    }

    // Applies `opt` through its row: nullopt when no table has it, else whether its value was good.
    std::optional<bool> apply(const std::string& opt, Args& args, std::string& error) const;
    // Every section: an empty line, its heading, its option lines.
    std::string help() const;
    // Every name an option is accepted under ("-o" and "--output" both).
    std::vector<std::string_view> names() const;
    // Every option with the values its reader accepts (none for a flag, a file or a number).
    std::vector<ListedOption> listing() const;

private:
    struct Row {
        std::string_view names;
        HelpText value, help;
    };
    struct Section {
        std::string_view heading;
        std::vector<Row> rows;
        std::function<bool(size_t row, OptionValues& in)> apply;
    };
    int column_;
    std::vector<Section> sections_;
};

// Reads a command's one positional argument (`what`, e.g. "INPUT picture") and its options in
// order through `options`; --help prints `intro` and the options; "--" ends the options, and "-"
// is a positional (standard input or output). Returns the exit code when the command should stop
// here (0 after --help, kExitUsage after an error, which is reported), nullopt when it should go on.
std::optional<int> readArguments(Args& args, std::string_view command, const std::string& what,
                                 std::string& positional, std::string_view intro, const OptionSet& options);
// The same for a command that takes one or more positional arguments; with `required` false,
// none is fine as well.
std::optional<int> readArguments(Args& args, std::string_view command, const std::string& what,
                                 std::vector<std::string>& positionals, std::string_view intro,
                                 const OptionSet& options, bool required = true);

}  // namespace vextor::cli
