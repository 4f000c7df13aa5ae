#pragma once
// Many pictures in one call: every input converted on its own workspace, as many at once as
// --jobs says, each with the bytes one call per picture would write.
#include <functional>
#include <string>
#include <vector>

#include "base/reporter.h"

namespace vextor::cli {

// True when the inputs ask for a batch: more than one, or a folder among them. One picture
// keeps the single-file rules, whatever -o names.
bool isBatch(const std::vector<std::string>& inputs);

// The pictures the inputs name: files as given, folders by their PC picture files in name order.
std::vector<std::string> expandInputs(const std::vector<std::string>& inputs);

enum class BatchStatus { Converted, Failed, Skipped };

struct BatchOutcome {
    BatchStatus status = BatchStatus::Converted;
    std::string message;  // failed: the reason; converted: the file written
};

// One input converted to `outputBase` (a path without extension, which the save gives its
// kind's). Called on several threads at once; `reporter` collects what it says.
using ConvertOne = std::function<int(const std::string& input, const std::string& outputBase, const Reporter& reporter,
                                     std::string& written)>;

struct BatchRequest {
    std::vector<std::string> inputs;  // as given on the command line
    std::string outputDir;
    int jobs = 0;                     // 0: every core
    bool replace = false;             // --yes
    bool quiet = false;
};

// Converts every picture, prints a line per picture in input order ("IN -> OUT" on stdout, the
// reason on stderr) and last "N converted, F failed, S skipped"; exit code 1 when any failed.
int runBatch(const BatchRequest& request, const ConvertOne& convertOne);

}  // namespace vextor::cli
