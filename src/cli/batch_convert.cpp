/*
 * Converts a list of pictures on several threads and tells the results in the order of the inputs.
 * The workers draw indices from one atomic counter, convertItem turns an index's input into a
 * result, and ResultLog holds that result back until every earlier one has been told. The counts
 * are read and the flush group is closed only after the helpers are joined. Both then decide the
 * exit code.
 */
#include "cli/batch_convert.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <new>
#include <thread>

#include "base/atomic_file.h"
#include "base/helper_thread.h"
#include "cli/console.h"
#include "cli/output.h"
#include "cli/progress.h"

namespace vextor::cli {

namespace fs = std::filesystem;

namespace {

// Tells the results in input order as they become known, and counts them.
class ResultLog {
public:
    ResultLog(const std::vector<BatchInput>& inputs, bool json, ProgressBar& progress)
        : inputs_(inputs), results_(inputs.size()), ready_(inputs.size(), 0), json_(json), progress_(progress) {}

    // Called from any worker. The lock covers storing, telling and the bar, so the lines of two
    // inputs cannot mix. If inputs finish in the order 2, 0, 1, the first call tells nothing, the
    // second tells 0 and the third tells 1 and 2.
    void add(size_t i, ItemResult result) {
        std::lock_guard hold(lock_);
        results_[i] = std::move(result);
        ready_[i] = 1;
        ++finished_;
        for (; next_ < inputs_.size() && ready_[next_]; ++next_) tell(next_);
        // Counts finished inputs, not told ones, so the bar moves on while a slow early picture
        // holds back the lines.
        progress_.update(int(finished_));
    }

    // Takes no lock, so it may run only once no worker can call add any more.
    int count(ItemStatus status) const {
        return int(std::count_if(results_.begin(), results_.end(), [&](const auto& r) { return r.status == status; }));
    }

private:
    // Runs under the lock that add holds. An error that already starts with the input's path is
    // not given that path again.
    void tell(size_t i) {
        const std::string& input = inputs_[i].path;
        const ItemResult& r = results_[i];
        if (json_) dataLine(jsonRecord(input, r));
        switch (r.status) {
        case ItemStatus::Converted: message(input + " -> " + r.output); break;
        case ItemStatus::Failed:
            // Most reasons name the picture already.
            errorLine(r.error.rfind(input, 0) == 0 ? r.error : input + ": " + r.error);
            break;
        case ItemStatus::Skipped: message(input + ": skipped, " + r.error); break;
        }
    }

    // Held by reference: the list must outlive the log and keep its size.
    const std::vector<BatchInput>& inputs_;
    std::vector<ItemResult> results_;
    std::vector<char> ready_;
    bool json_;
    ProgressBar& progress_;
    std::mutex lock_;
    size_t next_ = 0, finished_ = 0;
};

ItemResult convertItem(const BatchInput& input, const BatchRequest& request, const ConvertOne& convertOne) {
    if (!input.refusal.empty()) return {ItemStatus::Failed, input.refusal, {}, {}};
    ItemReporter said;
    const std::string base = (fs::path(request.outputDir) / input.outputName).string();
    // A folder that cannot be made (a read-only disk) is the reason, not the missing name below it.
    if (auto problem = makeFolder(fs::path(base).parent_path())) return {ItemStatus::Failed, *problem, {}, {}};
    // `said` must outlive this call, because the reporter's functions point back into it.
    ItemResult result = convertOne(input.path, base, said.reporter(request.replace));
    // Looked at before the status, so an overwrite answered with No counts as skipped whatever
    // convertOne returned.
    if (said.declined) return {ItemStatus::Skipped, "its output exists (use --yes to replace it)", {}, {}};
    // convertPicture leaves the error empty when the save fails; the first error the reporter
    // heard then becomes the reason.
    if (result.status == ItemStatus::Failed && result.error.empty())
        result.error = said.error.empty() ? "not converted" : said.error;
    return result;
}

}  // namespace

Reporter ItemReporter::reporter(bool replace) {
    Reporter r;
    // One input's save runs on one thread: no lock needed.
    r.error = [this](const std::string& text) {
        if (error.empty()) error = text;
    };
    r.confirm = [this, replace](const std::string&) {
        if (!replace) declined = true;
        return replace;
    };
    return r;
}

int runBatch(const BatchRequest& request, const ConvertOne& convertOne) {
    const std::vector<BatchInput>& inputs = request.inputs;
    if (inputs.empty()) return fail("nothing to convert: no picture among the inputs");
    const int jobs = request.jobs > 0 ? request.jobs : availableCpus();

    // The calling thread is one of these: 3 inputs with 8 jobs give 3 threads, of which 2 are
    // helpers.
    const int threads = std::min(jobs, int(inputs.size()));
    detail(std::to_string(inputs.size()) + (inputs.size() == 1 ? " picture" : " pictures") + " on " +
           std::to_string(threads) + (threads == 1 ? " thread" : " threads"));
    // One wait for the disk for the whole batch, before it counts as done.
    FlushGroup flushTogether;
    ProgressBar progress(int(inputs.size()), progressWanted());
    ResultLog log(inputs, request.json, progress);
    std::atomic<size_t> nextItem{0};
    auto worker = [&] {
        // The atomic increment hands each index to one worker. Each worker stops at its first
        // index past the end.
        for (size_t i; (i = nextItem++) < inputs.size();) {
            // An exception leaving a thread's function would end the process, so running out of
            // memory becomes this one picture's failure.
            try {
                log.add(i, convertItem(inputs[i], request, convertOne));
            } catch (const std::bad_alloc&) {
                log.add(i, {ItemStatus::Failed, "not enough memory to convert it", {}, {}});
            }
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(worker);
    worker();
    for (std::thread& t : helpers) t.join();
    progress.finish();
    const int flushError = flushTogether.close();
    if (flushError) errorLine(fileErrorText(request.outputDir, flushError));

    const int converted = log.count(ItemStatus::Converted), failed = log.count(ItemStatus::Failed),
              skipped = log.count(ItemStatus::Skipped);
    message(std::to_string(converted) + " converted, " + std::to_string(failed) + " failed, " +
            std::to_string(skipped) + " skipped");
    // Outputs not known to be on the disk are not done.
    if (flushError) return exitCodeFor(0, converted + failed);
    // Skipped outputs count as done: 0 converted, 4 skipped and 0 failed give kExitDone, while 3
    // converted and 1 failed give kExitSomeFailed.
    return exitCodeFor(converted + skipped, failed);
}

}  // namespace vextor::cli
