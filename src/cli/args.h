#pragma once
// A small cursor over the command line: options are read in order, each once.
#include <optional>
#include <string>
#include <vector>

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

// Whole decimal integer, or nullopt.
std::optional<int> parseInt(const std::string& text);
// Comma-separated integers, exactly `count` of them.
std::optional<std::vector<int>> parseInts(const std::string& text, size_t count);

}  // namespace vextor::cli
