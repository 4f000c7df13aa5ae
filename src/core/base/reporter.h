#pragma once
// How core operations talk to whoever called them: the GUI connects these to message boxes
// and status fields, the CLI to stderr and its --yes / --no-clobber answers, tests to
// recorders. Any callback may be left empty; an empty `confirm` answers No, so nothing is
// ever overwritten without someone saying so.
#include <functional>
#include <string>

namespace vextor {

struct Reporter {
    std::function<void(const std::string& text)> error;      // a box titled "Error"
    std::function<void(const std::string& text)> status;     // the one-line status field
    std::function<bool(const std::string& question)> confirm; // Yes/No box titled "File exist!"

    void reportError(const std::string& text) const { if (error) error(text); }
    void reportStatus(const std::string& text) const { if (status) status(text); }
    bool ask(const std::string& question) const { return confirm ? confirm(question) : false; }
};

}  // namespace vextor
