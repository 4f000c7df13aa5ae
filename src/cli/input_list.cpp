/*
 * Expands a request into a flat list of pictures, each with its output name. gatherInputs leads:
 * addPath takes a file as it is or hands a folder to addFolder, and readList with splitList
 * supplies the listed paths, which go through addPath too. The order of the list carries meaning,
 * as it decides which input keeps a disputed name and which shard gets which input.
 */
#include "cli/input_list.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "cli/output.h"
#include "base/input_file.h"
#include "viewer/screen_file.h"

namespace vextor::cli {

namespace fs = std::filesystem;

namespace {

// A list of paths is text, but never one larger than this.
constexpr int64_t kMaxListBytes = int64_t(64) << 20;

// Judged by the extension alone; the file is not opened.
bool isPicture(const fs::path& p) { return classifyFile(extensionOf(p.string())) == FileClass::PcPicture; }

// The output name of a picture `relative` below where it was found: its folders, then its base name.
std::string mirroredName(const fs::path& relative) {
    // "a/b/pic.png" becomes "a/b/pic", with forward slashes on every platform.
    const fs::path parent = relative.parent_path();
    const std::string base = baseNameOf(relative.string());
    return parent.empty() ? base : (parent / base).generic_string();
}

// The pictures of a folder (and its subfolders when recursive), sorted by their paths below it.
void addFolder(const fs::path& folder, const fs::path& mirrorBase, bool recursive, std::vector<BatchInput>& out) {
    std::vector<fs::path> found;
    std::error_code ec;
    auto take = [&](const fs::directory_entry& entry) {
        // Only what is found in folders is filtered by extension; a file named directly is taken
        // whatever it is called. Paths are kept relative to the folder so that they can serve as
        // output names.
        if (entry.is_regular_file(ec) && isPicture(entry.path())) found.push_back(entry.path().lexically_relative(folder));
    };
    // Folders without permission are skipped. Any other error reported by increment(ec) ends the
    // walk, and what was found until then is kept.
    if (recursive)
        for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            take(*it);
    else
        for (const auto& entry : fs::directory_iterator(folder, ec)) take(entry);
    // The order of directory iteration is unspecified. Without the sort, shards run on different
    // machines could split the same folder differently and overlap or leave gaps.
    std::sort(found.begin(), found.end());
    // For a folder from the command line the mirror base is empty and a/x.png is named "a/x"; for
    // a listed folder "set" it becomes "set/a/x".
    for (const fs::path& relative : found)
        out.push_back({(folder / relative).string(), mirroredName(mirrorBase / relative), {}});
}

// A listed relative path below the current folder keeps its folders in the output's name;
// anything else (absolute, or reaching above with "..") keeps only its base name.
fs::path listedMirrorBase(const fs::path& listed) {
    // Works on the text alone, without asking the disk: "a/../b/x.png" counts as "b/x.png", and
    // "a/../../x.png" shows itself as "../x.png".
    const fs::path normal = listed.lexically_normal();
    // The emptiness test must precede the look at the first part. A name that kept its ".." would
    // lead out of the output folder.
    if (normal.is_absolute() || normal.empty() || *normal.begin() == "..") return {};
    return normal;
}

void addPath(const std::string& path, bool listed, bool recursive, std::vector<BatchInput>& out) {
    std::error_code ec;
    const fs::path mirror = listed ? listedMirrorBase(path) : fs::path();
    // A path that does not exist is no folder either, so it enters the list as a file and is not
    // reported here.
    if (fs::is_directory(path, ec)) {
        addFolder(path, mirror, recursive, out);
        return;
    }
    out.push_back({path, mirror.empty() ? baseNameOf(path) : mirroredName(mirror), {}});
}

std::optional<std::string> readList(const std::string& from, std::string& error) {
    const InputRead read = readInputFile(from, kMaxListBytes);
    if (!read.bytes) {
        error = "--files-from " + from + ": cannot read the list: " + read.error;
        return std::nullopt;
    }
    return std::string(read.bytes->begin(), read.bytes->end());
}

}  // namespace

std::vector<std::string> splitList(const std::string& text, bool nulSeparated) {
    std::vector<std::string> out;
    const char separator = nulSeparated ? '\0' : '\n';
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        std::string entry = text.substr(start, end - start);
        // Only with lines: in a NUL-separated list a carriage return at the end belongs to the
        // name.
        if (!nulSeparated && !entry.empty() && entry.back() == '\r') entry.pop_back();
        if (!entry.empty()) out.push_back(std::move(entry));
        start = end + 1;
    }
    return out;
}

bool isBatch(const InputRequest& request) {
    std::error_code ec;
    // These tests need no disk access; the folder check below is reached only with at most one
    // path.
    if (request.paths.size() > 1 || request.recursive || request.filesFrom) return true;
    return std::any_of(request.paths.begin(), request.paths.end(),
                       [&](const std::string& in) { return fs::is_directory(in, ec); });
}

InputList gatherInputs(const InputRequest& request) {
    InputList list;
    for (const std::string& path : request.paths) addPath(path, false, request.recursive, list.inputs);
    if (request.filesFrom) {
        const auto text = readList(*request.filesFrom, list.error);
        // The command-line inputs are already in the list at this point, so a caller has to look
        // at `error` before using them.
        if (!text) return list;
        for (const std::string& path : splitList(*text, request.nulSeparated))
            addPath(path, true, request.recursive, list.inputs);
    }
    // Two inputs that would write the same name: the first one keeps it.
    std::map<std::string, std::string> firstWithName;
    // emplace leaves an existing entry alone, so `at` points to the first input with that name.
    // x.png and x.bmp both want "x", and the second is refused. Refused inputs stay in the list
    // and keep their place in the sharding.
    for (BatchInput& in : list.inputs) {
        auto [at, fresh] = firstWithName.emplace(in.outputName, in.path);
        if (!fresh) in.refusal = "its output name is taken by " + at->second;
    }
    if (request.shard) {
        std::vector<BatchInput> mine;
        // Shard 2 of 3 takes positions 1, 4, 7 and so on. The index must be at least 1, as 0 would
        // wrap to a huge position; readShard sees to that.
        for (size_t i = size_t(request.shard->index - 1); i < list.inputs.size(); i += size_t(request.shard->count))
            mine.push_back(std::move(list.inputs[i]));
        list.inputs = std::move(mine);
    }
    return list;
}

bool readShard(OptionValues& in, std::optional<Shard>& shard) {
    auto v = in.value();
    if (!v) return false;
    const size_t slash = v->find('/');
    const auto index = parseInt(v->substr(0, slash));
    const auto count = slash == std::string::npos ? std::nullopt : parseInt(v->substr(slash + 1));
    // Both numbers are tested for presence before they are compared, so "3" without a slash is
    // refused here as well.
    if (!index || !count || *count < 1 || *index < 1 || *index > *count)
        return in.error = "--shard expects I/N with 1 <= I <= N, got '" + *v + "'", false;
    shard = Shard{*index, *count};
    return true;
}

}  // namespace vextor::cli
