#pragma once
// A small cursor over the command line: options are read in order, each once.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/names.h"

namespace vextor::cli {

class Args {
public:
    Args(int argc, char** argv, int first);

    bool done() const { return pos_ >= items_.size(); }
    const std::string& peek() const { return items_[pos_]; }
    std::string next() { return items_[pos_++]; }
    // The value after an option; error text when it is missing.
    std::optional<std::string> value(const std::string& option, std::string& error);

private:
    std::vector<std::string> items_;
    size_t pos_ = 0;
};

struct IntRange {
    int lo, hi;
};

// Value readers of one option; each sets `error` and returns false on a missing or bad value.
struct OptionValues {
    const std::string& opt;
    Args& args;
    std::string& error;
    // Set while the shell completion is made: each reader adds the values it accepts here
    // (the value it is then handed is empty, which none accepts).
    std::vector<std::string>* offered = nullptr;

    void offer(const std::vector<std::string>& values) {
        if (offered) offered->insert(offered->end(), values.begin(), values.end());
    }

    std::optional<std::string> value() { return args.value(opt, error); }
    bool text(std::string& out);
    bool intValue(int lo, int hi, int& out);
    bool intList(size_t count, std::vector<int>& out);
    // One comma-separated integer per range, each within it; `rangesText` says them in the error.
    bool intList(std::span<const IntRange> ranges, std::vector<int>& out, const std::string& rangesText);
    // An entry of a window list by its number, 0 for the first.
    template <class Labels>
    bool listIndex(const Labels& labels, int& out) {
        return intValue(0, int(std::size(labels)) - 1, out);
    }
    // One of the table's names (Named rows); the error lists them all.
    template <class Table, class T>
    bool choice(const Table& table, T& out) {
        offer(namesOf(table));
        auto v = value();
        if (!v) return false;
        const auto* found = findNamed(table, *v);
        if (!found) return error = opt + " expects " + orList(namesOf(table)), false;
        out = *found;
        return true;
    }
};

// For options without a value: sets the flag and reports success.
inline bool setFlag(bool& target, bool state) {
    target = state;
    return true;
}

// Whole decimal integer, or nullopt.
std::optional<int> parseInt(const std::string& text);
// Comma-separated integers, exactly `count` of them.
std::optional<std::vector<int>> parseInts(const std::string& text, size_t count);

}  // namespace vextor::cli
