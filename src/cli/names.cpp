/*
 * Turns word lists into the text of help and error messages, and marks the blanks at which help
 * must not wrap.
 */
#include "cli/names.h"

namespace vextor::cli {

std::string unbroken(std::string text) {
    // helpLine turns the mark back into a blank, so the result is meant for help text.
    for (char& c : text)
        if (c == ' ') c = kNoBreak;
    return text;
}

std::vector<std::string> quoted(std::vector<std::string> words) {
    for (std::string& w : words) w = "'" + w + "'";
    return words;
}

namespace {

std::string listed(const std::vector<std::string>& words, std::string_view lastSeparator) {
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        // Three words give "a, b or c", two give "a or b"; a single word gets no separator.
        if (i > 0) out += i + 1 == words.size() ? lastSeparator : ", ";
        out += words[i];
    }
    return out;
}

}  // namespace

std::string orList(const std::vector<std::string>& words) { return listed(words, " or "); }
std::string andList(const std::vector<std::string>& words) { return listed(words, " and "); }

std::string joined(const std::vector<std::string>& words, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += separator;
        out += words[i];
    }
    return out;
}

}  // namespace vextor::cli
