#include "cli/batch_convert.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <thread>

#include "base/atomic_file.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "viewer/screen_file.h"

namespace vextor::cli {

namespace fs = std::filesystem;

namespace {

// What one conversion said: its first error and whether it was refused an overwrite.
struct Collector {
    std::mutex lock;
    std::string error;
    bool declined = false;
};

Reporter collectingReporter(Collector& c, bool replace) {
    Reporter r;
    r.error = [&c](const std::string& text) {
        std::lock_guard hold(c.lock);
        if (c.error.empty()) c.error = text;
    };
    r.confirm = [&c, replace](const std::string&) {
        if (!replace) c.declined = true;
        return replace;
    };
    return r;
}

BatchOutcome convertItem(const std::string& input, const std::string& base, const BatchRequest& request,
                         const ConvertOne& convertOne) {
    Collector said;
    std::string written;
    const int code = convertOne(input, base, collectingReporter(said, request.replace), written);
    if (said.declined) return {BatchStatus::Skipped, {}};
    if (code != 0) return {BatchStatus::Failed, said.error.empty() ? "not converted" : said.error};
    return {BatchStatus::Converted, written};
}

// Prints the outcomes in input order as they become known.
class OrderedLog {
public:
    OrderedLog(const std::vector<std::string>& inputs, ProgressBar& progress)
        : inputs_(inputs), outcomes_(inputs.size()), ready_(inputs.size(), 0), progress_(progress) {}

    void add(size_t i, BatchOutcome outcome) {
        std::lock_guard hold(lock_);
        outcomes_[i] = std::move(outcome);
        ready_[i] = 1;
        ++finished_;
        for (; next_ < inputs_.size() && ready_[next_]; ++next_) print(next_);
        progress_.update(int(finished_));
    }

    int count(BatchStatus status) const {
        return int(std::count_if(outcomes_.begin(), outcomes_.end(), [&](const auto& o) { return o.status == status; }));
    }

private:
    void print(size_t i) {
        const BatchOutcome& o = outcomes_[i];
        switch (o.status) {
        case BatchStatus::Converted: progress_.print(inputs_[i] + " -> " + o.message); break;
        case BatchStatus::Failed:
            // Most reasons name the picture already.
            if (o.message.rfind(inputs_[i], 0) == 0)
                std::fprintf(stderr, "vextor-cli: %s\n", o.message.c_str());
            else
                std::fprintf(stderr, "vextor-cli: %s: %s\n", inputs_[i].c_str(), o.message.c_str());
            break;
        case BatchStatus::Skipped:
            std::fprintf(stderr, "vextor-cli: %s: skipped, %s\n", inputs_[i].c_str(),
                         o.message.empty() ? "its output exists (use --yes to replace it)" : o.message.c_str());
            break;
        }
    }

    const std::vector<std::string>& inputs_;
    std::vector<BatchOutcome> outcomes_;
    std::vector<char> ready_;
    ProgressBar& progress_;
    std::mutex lock_;
    size_t next_ = 0, finished_ = 0;
};

}  // namespace

bool isBatch(const std::vector<std::string>& inputs) {
    std::error_code ec;
    if (inputs.size() > 1) return true;
    return std::any_of(inputs.begin(), inputs.end(), [&](const std::string& in) { return fs::is_directory(in, ec); });
}

std::vector<std::string> expandInputs(const std::vector<std::string>& inputs) {
    std::vector<std::string> out;
    for (const std::string& in : inputs) {
        std::error_code ec;
        if (!fs::is_directory(in, ec)) {
            out.push_back(in);
            continue;
        }
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(in, ec))
            if (entry.is_regular_file(ec) && classifyFile(extensionOf(entry.path().string())) == FileClass::PcPicture)
                found.push_back(entry.path().string());
        std::sort(found.begin(), found.end());
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

int runBatch(const BatchRequest& request, const ConvertOne& convertOne) {
    const std::vector<std::string> inputs = expandInputs(request.inputs);
    std::error_code ec;
    fs::create_directories(request.outputDir, ec);
    const int jobs = std::max(1, request.jobs > 0 ? request.jobs : int(std::thread::hardware_concurrency()));

    ProgressBar progress(int(inputs.size()), progressWanted(request.quiet));
    OrderedLog log(inputs, progress);
    // Two inputs that would write the same name: the first one keeps it.
    std::map<std::string, std::string> firstWithName;
    std::vector<std::string> clash(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        auto [at, fresh] = firstWithName.emplace(baseNameOf(inputs[i]), inputs[i]);
        if (!fresh) clash[i] = "its output name is taken by " + at->second;
    }

    // One wait for the disk for the whole batch, before it counts as done.
    FlushGroup flushTogether;
    std::atomic<size_t> nextItem{0};
    auto worker = [&] {
        for (size_t i; (i = nextItem++) < inputs.size();) {
            if (!clash[i].empty()) {
                log.add(i, {BatchStatus::Failed, clash[i]});
                continue;
            }
            const std::string base = (fs::path(request.outputDir) / baseNameOf(inputs[i])).string();
            try {
                log.add(i, convertItem(inputs[i], base, request, convertOne));
            } catch (const std::bad_alloc&) {
                log.add(i, {BatchStatus::Failed, "not enough memory to convert it"});
            }
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < std::min(jobs, int(inputs.size())); ++t) helpers.emplace_back(worker);
    worker();
    for (std::thread& t : helpers) t.join();
    progress.finish();
    const int flushError = flushTogether.close();
    if (flushError) std::fprintf(stderr, "vextor-cli: %s\n", fileErrorText(request.outputDir, flushError).c_str());

    const int failed = log.count(BatchStatus::Failed);
    std::printf("%d converted, %d failed, %d skipped\n", log.count(BatchStatus::Converted), failed,
                log.count(BatchStatus::Skipped));
    return failed > 0 || flushError ? 1 : 0;
}

}  // namespace vextor::cli
