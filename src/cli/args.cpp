/*
 * Reads option values from the command line's words and parses them strictly. Words are queued
 * once and handed out in order; the OptionValues readers take one word each, then check it. Text
 * that does not parse or is out of range sets error, returns false and leaves the caller's
 * variable as it was.
 */
#include "cli/args.h"

#include <charconv>

namespace vextor::cli {

Args::Args(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i) items_.emplace_back(argv[i]);
}

std::optional<std::string> Args::value(const std::string& option, std::string& error) {
    if (done()) {
        error = option + " needs a value";
        return std::nullopt;
    }
    return next();
}

bool OptionValues::text(std::string& out) {
    auto v = value();
    if (v) out = *v;
    return v.has_value();
}

bool OptionValues::intValue(int lo, int hi, int& out) {
    // A short range is a list of choices (list indexes, methods); a long one is a quantity.
    if (offered && hi - lo < 32)
        for (int n = lo; n <= hi; ++n) offered->push_back(std::to_string(n));
    // Choices are recorded before a value is asked for, so they are listed even when none follows.
    // The range 1..64 spans 63 and is not listed.
    auto v = value();
    if (!v) return false;
    auto n = parseInt(*v);
    if (!n || *n < lo || *n > hi) {
        error = opt + " expects a number " + std::to_string(lo) + ".." + std::to_string(hi) + ", got '" + *v + "'";
        return false;
    }
    out = *n;
    return true;
}

bool OptionValues::intList(size_t count, std::vector<int>& out) {
    auto v = value();
    if (!v) return false;
    auto list = parseInts(*v, count);
    if (!list) {
        error = opt + " expects " + std::to_string(count) + " comma-separated numbers, got '" + *v + "'";
        return false;
    }
    out = *list;
    return true;
}

bool OptionValues::intList(std::span<const IntRange> ranges, std::vector<int>& out, const std::string& rangesText) {
    auto v = value();
    if (!v) return false;
    auto list = parseInts(*v, ranges.size());
    bool inRange = list.has_value();
    // inRange starts false when parsing failed, which keeps the loop from touching an empty list;
    // a parsed list has exactly one number per range.
    for (size_t i = 0; inRange && i < ranges.size(); ++i)
        inRange = (*list)[i] >= ranges[i].lo && (*list)[i] <= ranges[i].hi;
    if (!inRange) {
        error = opt + " expects " + std::to_string(ranges.size()) + " comma-separated numbers, " + rangesText +
                ", got '" + *v + "'";
        return false;
    }
    out = *list;
    return true;
}

std::optional<int> parseInt(const std::string& text) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use, so "12x" leaves p short of end and is
    // refused; a number too large for int sets ec.
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return v;
}

std::optional<std::vector<int>> parseInts(const std::string& text, size_t count) {
    std::vector<int> out;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // For "5,10" the pieces are "5", then "10" up to the end. An empty piece, as in "1,,2" or
        // "1,2,", refuses the whole list.
        auto v = parseInt(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!v) return std::nullopt;
        out.push_back(*v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

}  // namespace vextor::cli
