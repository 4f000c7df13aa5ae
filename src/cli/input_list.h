#pragma once
// The inputs of a batch: pictures named on the command line, found in folders (with -r in
// their subfolders too), or listed in a file or on standard input (--files-from), then the
// share of one shard (--shard I/N). Each input carries the name its output takes below -o DIR,
// mirroring the tree it was found in, so equal base names in two folders never clash.
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"

namespace vextor::cli {

struct Shard {
    int index = 1, count = 1;  // 1-based: shard I of N takes inputs I, I + N, I + 2N ...
};

struct InputRequest {
    std::vector<std::string> paths;  // from the command line
    bool recursive = false;
    std::optional<std::string> filesFrom;  // a list file, or "-" for standard input
    bool nulSeparated = false;             // -0: the list is separated by NUL bytes, not lines
    std::optional<Shard> shard;
};

struct BatchInput {
    std::string path;
    // The output's path below -o DIR without extension: the base name for a file named
    // directly, with the folders below the given folder (or the listed relative path) before it.
    std::string outputName;
    std::string refusal;  // why it is not converted (its output name is taken); empty when it is
};

struct InputList {
    std::vector<BatchInput> inputs;
    std::string error;  // a list that could not be read
};

// Every input in order (command-line paths, then the list's), folders expanded in name order,
// then the shard's share; the name check runs over all inputs before sharding, so every
// shard refuses the same ones.
InputList gatherInputs(const InputRequest& request);

// True when the inputs ask for a batch: more than one path, a folder, -r or a list.
bool isBatch(const InputRequest& request);

// --shard I/N with 1 <= I <= N.
bool readShard(OptionValues& in, std::optional<Shard>& shard);

// The list's entries: lines (a final line without its newline counts, a carriage return
// before the newline is dropped) or NUL-separated names; empty entries are skipped.
std::vector<std::string> splitList(const std::string& text, bool nulSeparated);

}  // namespace vextor::cli
