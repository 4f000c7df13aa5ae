#pragma once
// Many pictures in one call: every input converted on its own workspace, as many at once as
// --jobs says, each with the bytes one call per picture would write. Results are told in input
// order as they become known: a line each on stderr, or a JSON record each on stdout.
//
// The run is three steps, each its own function, so that a stage can be put between them:
// gather the inputs (input_list.h), convert each (ConvertOne, on the workers), tell each
// result in order (ResultLog).
#include <functional>
#include <string>
#include <vector>

#include "base/reporter.h"
#include "cli/input_list.h"
#include "cli/item_result.h"

namespace vextor::cli {

// One input converted to `outputBase` (a path without extension, which the save gives its
// kind's). Called on several threads at once; `reporter` collects what the save says.
using ConvertOne =
    std::function<ItemResult(const std::string& input, const std::string& outputBase, const Reporter& reporter)>;

struct BatchRequest {
    std::vector<BatchInput> inputs;
    std::string outputDir;
    int jobs = 0;          // 0: every CPU this process may use
    bool replace = false;  // --yes
    bool json = false;     // --report json: records on stdout instead of lines on stderr
};

// Converts every input and tells each result, then "N converted, F failed, S skipped".
// The exit code: all done (converted or skipped), some failed, or none converted.
int runBatch(const BatchRequest& request, const ConvertOne& convertOne);

// A reporter for one input whose errors are kept (the first one) and whose overwrite question
// is answered by --yes; `declined` is set when it said No.
struct ItemReporter {
    std::string error;
    bool declined = false;
    Reporter reporter(bool replace);
};

}  // namespace vextor::cli
