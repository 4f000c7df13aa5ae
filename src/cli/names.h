#pragma once
// The words an option accepts as values, and the lists --help and the error messages make of
// them, so a value the parser takes is always one the texts name.
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vextor::cli {

// One accepted word and what it stands for; the note is shown after it in --help.
template <class T>
struct Named {
    std::string_view name;
    T value;
    std::string_view note = {};
};

template <class Table>
auto findNamed(const Table& table, std::string_view name) -> const decltype(std::begin(table)->value)* {
    for (const auto& entry : table)
        if (entry.name == name) return &entry.value;
    return nullptr;
}

template <class Table, class T>
std::string_view nameOf(const Table& table, const T& value) {
    for (const auto& entry : table)
        if (entry.value == value) return entry.name;
    return {};
}

template <class Table>
std::vector<std::string> namesOf(const Table& table) {
    std::vector<std::string> out;
    for (const auto& entry : table) out.emplace_back(entry.name);
    return out;
}

// A blank --help does not break a line at (helpLine prints it as a blank), so that a list entry
// such as "2 'Floyd-Steinberg'" stays on one line.
inline constexpr char kNoBreak = '\x1f';
std::string unbroken(std::string text);

// "name (note)" for the entries that carry a note, for --help.
template <class Table>
std::vector<std::string> notedNamesOf(const Table& table) {
    std::vector<std::string> out;
    for (const auto& entry : table)
        out.push_back(entry.note.empty() ? std::string(entry.name)
                                         : unbroken(std::string(entry.name) + " (" + std::string(entry.note) + ")"));
    return out;
}

// The names with "(default)" after the one that stands for `value`, for --help.
template <class Table, class T>
std::vector<std::string> namesMarkingDefault(const Table& table, const T& value) {
    std::vector<std::string> out;
    for (const auto& entry : table) out.push_back(std::string(entry.name) + (entry.value == value ? " (default)" : ""));
    return out;
}

// A list of labels (const char*, string_view ...) as words.
template <class Labels>
std::vector<std::string> wordsOf(const Labels& labels) {
    std::vector<std::string> out;
    for (std::string_view label : labels) out.emplace_back(label);
    return out;
}

// Each word between single quotes, for names that hold blanks.
std::vector<std::string> quoted(std::vector<std::string> words);

// "a, b or c" and "a, b and c".
std::string orList(const std::vector<std::string>& words);
std::string andList(const std::vector<std::string>& words);
// The words with `separator` between them: "a|b|c", "a,b,c".
std::string joined(const std::vector<std::string>& words, std::string_view separator);
// The labels as one comma-separated list, each label kept on one line of --help.
template <class Labels>
std::string labelList(const Labels& labels) {
    std::vector<std::string> words = wordsOf(labels);
    for (std::string& w : words) w = unbroken(w);
    return joined(words, ", ");
}

// "0 'a', 1 'b', 2 'c'": a window list's entries with the numbers the options take, for --help.
template <class Labels>
std::string numberedList(const Labels& labels) {
    std::string out;
    int number = 0;
    for (std::string_view label : labels) {
        if (number > 0) out += ", ";
        out += unbroken(std::to_string(number++) + " '" + std::string(label) + "'");
    }
    return out;
}

}  // namespace vextor::cli
