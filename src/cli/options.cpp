/*
 * Matches command-line words against option tables and prints those same tables as help.
 * readArguments walks the arguments: a word beginning with a dash goes to OptionSet::apply, which
 * finds its row and lets the row's function write into the record bound to that section, while
 * other words are gathered as positionals. help, names and listing go through the same sections,
 * so a new row shows up in parsing, help text and completion together. An OptionSet refers to the
 * tables and records handed to add, which must outlive it.
 */
#include "cli/options.h"

#include <algorithm>
#include <cstdio>

namespace vextor::cli {

namespace {

// Help lines stay within this many columns unless a single word is longer.
constexpr size_t kHelpWidth = 95;

// The option names of a row: "-o, --output" gives "-o" and "--output".
std::vector<std::string_view> splitNames(std::string_view names) {
    std::vector<std::string_view> out;
    while (true) {
        const size_t comma = names.find(", ");
        out.push_back(names.substr(0, comma));
        if (comma == std::string_view::npos) return out;
        names.remove_prefix(comma + 2);
    }
}

// One paragraph's words in lines of at most `width` characters.
std::vector<std::string> wrapped(std::string_view text, size_t width) {
    // Starting with one empty line makes an empty paragraph yield a blank help line instead of
    // none. A word longer than the width gets a line of its own and is never split.
    std::vector<std::string> lines(1);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
        start = end + 1;
    }
    return lines;
}

constexpr Option<Verbosity> kMessageOptions[] = {
    {"-q, --quiet", "", "no messages and no progress bar, only errors",
     [](Verbosity& v, OptionValues&) { return v = Verbosity::Quiet, true; }},
    {"-v, --verbose", "", "more detail about what is done",
     [](Verbosity& v, OptionValues&) { return v = Verbosity::Verbose, true; }},
};

}  // namespace

OptionSet::OptionSet(int helpColumn) : column_(helpColumn) { add("Messages:", kMessageOptions, verbosity()); }

std::string helpLine(std::string_view left, const std::string& help, int column) {
    std::string out = "  " + std::string(left);
    const size_t indent = size_t(column);
    // A left part that reaches past the column pushes its own help text right, keeping two blanks
    // between: with column 24, "--palette-file F.spl" takes 22 characters with its indent and the
    // help starts at 24; a longer one starts later.
    out.resize(std::max(indent, out.size() + 2), ' ');
    bool first = true;
    size_t start = 0;
    // With <= rather than <, an empty help text still ends its line with a newline; start passes
    // size() once the last paragraph is done.
    while (start <= help.size()) {
        const size_t newline = std::min(help.find('\n', start), help.size());
        const std::string_view paragraph = std::string_view(help).substr(start, newline - start);
        for (const std::string& line : wrapped(paragraph, kHelpWidth - indent)) {
            if (!first) out += std::string(indent, ' ');
            out += line + "\n";
            first = false;
        }
        start = newline + 1;
    }
    // Done last, since wrapped would break lines at these places if they were ordinary blanks
    // before.
    std::replace(out.begin(), out.end(), kNoBreak, ' ');
    return out;
}

std::optional<bool> OptionSet::apply(const std::string& opt, Args& args, std::string& error) const {
    for (const Section& section : sections_)
        for (size_t i = 0; i < section.rows.size(); ++i)
            for (std::string_view name : splitNames(section.rows[i].names))
                if (name == opt) {
                    OptionValues in{opt, args, error};
                    // Row i here is row i of the table captured by add, as both lists are in the
                    // same order.
                    return section.apply(i, in);
                }
    return std::nullopt;
}

std::string OptionSet::help() const {
    std::string out;
    for (const Section& section : sections_) {
        out += "\n" + std::string(section.heading) + "\n";
        for (const Row& row : section.rows) {
            const std::string value = row.value.str();
            const std::string left = std::string(row.names) + (value.empty() ? "" : " " + value);
            out += helpLine(left, row.help.str(), column_);
        }
    }
    return out;
}

std::vector<std::string_view> OptionSet::names() const {
    std::vector<std::string_view> out;
    for (const Section& section : sections_)
        for (const Row& row : section.rows)
            for (std::string_view name : splitNames(row.names)) out.push_back(name);
    return out;
}

namespace {

// A value that names a file or folder: its reader is not asked, since it would open it.
bool namesFile(const std::string& value) {
    // The test is for a part of the value, so "F.spl" counts as a file through its dot.
    for (std::string_view word : {"FILE", "OUT", "DIR", "."})
        if (value.find(word) != std::string::npos) return true;
    return false;
}

// The plain words of a "original|auto" or "[json]" value, leaving out placeholders ("X,Y").
std::vector<std::string> wordsOf(const std::string& value) {
    std::vector<std::string> out;
    std::string word;
    // The added bar flushes the last word: "original|auto" gives both words, "[json]" gives json,
    // and "X,Y" fails the plain test because of its capitals and comma.
    for (char c : value + "|") {
        if (c == '|' || c == '[' || c == ']') {
            const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char w) {
                return (w >= 'a' && w <= 'z') || (w >= '0' && w <= '9') || w == '-';
            });
            if (plain) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

}  // namespace

std::vector<ListedOption> OptionSet::listing() const {
    std::vector<ListedOption> out;
    for (const Section& section : sections_)
        for (size_t i = 0; i < section.rows.size(); ++i) {
            const Row& row = section.rows[i];
            ListedOption listed{splitNames(row.names), {}};
            const std::string value = row.value.str();
            std::vector<std::string> offered;
            if (!value.empty() && !namesFile(value)) {
                // The reader is handed an empty value, which it refuses after offering its list.
                char program[] = "", empty[] = "";
                char* argv[] = {program, empty};
                Args args(2, argv, 1);
                std::string error;
                const std::string opt(listed.names.back());
                // The apply call has the section's real record behind it, so a reader must refuse
                // the empty value without storing anything; its result and error text are dropped
                // here.
                OptionValues in{opt, args, error, &offered};
                section.apply(i, in);
            }
            if (offered.empty()) offered = wordsOf(value);
            // Repeats are dropped, keeping the first place in the list.
            for (std::string& v : offered)
                if (std::find(listed.values.begin(), listed.values.end(), v) == listed.values.end())
                    listed.values.push_back(std::move(v));
            out.push_back(std::move(listed));
        }
    return out;
}

std::optional<int> readArguments(Args& args, std::string_view command, const std::string& what,
                                 std::string& positional, std::string_view intro, const OptionSet& options) {
    std::vector<std::string> positionals;
    if (auto stop = readArguments(args, command, what, positionals, intro, options)) return stop;
    if (positionals.size() > 1)
        return usageError("only one " + what + ", got '" + positionals[0] + "' and '" + positionals[1] + "'");
    // The call above leaves required at its default of true, so a missing argument has already
    // stopped the command and positionals[0] exists.
    positional = positionals[0];
    return std::nullopt;
}

std::optional<int> readArguments(Args& args, std::string_view command, const std::string& what,
                                 std::vector<std::string>& positionals, std::string_view intro,
                                 const OptionSet& options, bool required) {
    std::string error;
    bool optionsEnded = false;
    while (!args.done()) {
        const std::string opt = args.next();
        // A lone "-" or an empty argument is shorter than two characters and counts as a
        // positional; after "--" so does a word like "-x" or "--help". A negative number standing
        // alone is taken for an option.
        if (optionsEnded || opt.size() < 2 || opt[0] != '-') {
            positionals.push_back(opt);
            continue;
        }
        if (opt == "--") {
            optionsEnded = true;
            continue;
        }
        if (opt == "--help" || opt == "-h") {
            // Help asked for is the data of this call.
            std::printf("%.*s%s", int(intro.size()), intro.data(), options.help().c_str());
            return kExitDone;
        }
        const auto applied = options.apply(opt, args, error);
        if (!applied)
            return usageError("unknown option '" + opt + "' (see vextor-cli " + std::string(command) + " --help)");
        if (!*applied) return usageError(error);
    }
    if (required && positionals.empty())
        return usageError("no " + what + " (see vextor-cli " + std::string(command) + " --help)");
    return std::nullopt;
}

}  // namespace vextor::cli
