#pragma once
// Files that appear whole or not at all. The data goes into a temporary file in the target's
// folder (an unnamed one where the file system allows it, so nothing is left behind whatever
// happens to the process); it is flushed to disk before it takes the target's name, and the
// folder is flushed after. Taking a name that is free is atomic: of two writers racing for one
// new name, the second gets EEXIST instead of silently replacing the first.
//
// A target that exists and is not a regular file (a device, a FIFO, a socket, a folder) is never
// replaced: /dev/null stays a device whatever a save is told.
//
// Errors are errno values (0 for success), or notRegularFileError's, so callers can word them
// with the path.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <span>
#include <string>

namespace vextor {

// What a commit may do to a file already at the target.
enum class Existing { Keep, Replace };
// Whether a commit waits for the disk. Skip is for files nobody keeps (a thumbnail handed to a
// file manager): the file still appears whole or not at all, only not surely after a power loss.
enum class Flush { ToDisk, Skip };

// The error of a target that exists and is not a regular file, from its st_mode.
int notRegularFileError(unsigned mode);

// "<path>: <the system's text for error>", or "<path>: is a FIFO, not a regular file".
std::string fileErrorText(const std::filesystem::path& path, int error);

class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile() { discard(); }

    // Starts a new file for `target`: the mode a new file gets, or the mode of the regular file
    // it may replace. Stale temporaries of dead processes in that folder are removed first.
    int open(const std::filesystem::path& target);
    // Appends; after a failed write the file can only be discarded.
    int write(std::span<const uint8_t> bytes);
    // Flushes the data and gives it the target's name, then flushes the folder. With Keep, a
    // taken name gives EEXIST and the file stays open, so that the caller may ask whether to
    // replace the newcomer and commit again; after any other outcome the file is closed.
    int commit(Existing existing, Flush flush = Flush::ToDisk);
    // As commit(Keep), trying the names nameAt(0), nameAt(1) ... in the target's folder until
    // one is free (at most 1000); `placed` is the path taken.
    int commitUnderFreeName(const std::function<std::string(int attempt)>& nameAt, std::filesystem::path& placed);
    // Drops the data; the target is untouched.
    void discard();

    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& target() const { return target_; }

private:
    int flush();
    void finish(int error, Flush flush);
    int placeUnnamed(const std::string& name, Existing existing);
    int placeNamed(const std::string& name, Existing existing);
    int place(const std::string& name, Existing existing);

    int fd_ = -1;
    int dirFd_ = -1;
    int error_ = 0;  // the first failed write
    int slot_ = -1;  // the interrupt list's entry of a named temporary
    std::filesystem::path target_;
    std::string tempName_;  // empty for an unnamed temporary
};

// The files of one run (a batch, an animation's frames) flushed together. While a group is open,
// a commit that would wait for the disk names its file at once and leaves the waiting to the
// group: close() flushes every folder written into, its file system once (syncfs) and then the
// folder. A killed process still leaves every file whole or absent, since the data is written
// before the name appears; only a power cut before close() may leave files of the run short,
// and the run has not reported them saved then. Commits on any thread join every open group.
class FlushGroup {
public:
    FlushGroup();
    FlushGroup(const FlushGroup&) = delete;
    FlushGroup& operator=(const FlushGroup&) = delete;
    ~FlushGroup() { close(); }

    // Waits for the disk, once the run's last commit has returned; 0 when every file is on it,
    // else the first errno. The group takes no more files.
    int close();
    // For AtomicFile::commit: the folder joins every open group; false when none is open.
    static bool join(const std::filesystem::path& folder);

private:
    std::mutex lock_;
    std::set<std::string> folders_;
    bool open_ = true;
};

// open, write and commit in one. When Keep finds the name taken meanwhile (another writer got
// there first), `replaceNewcomer` decides whether this file replaces it after all: the last
// writer wins instead of failing.
int writeFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes, Existing existing,
                        Flush flush = Flush::ToDisk, const std::function<bool()>& replaceNewcomer = {});

// For tests: the steps a fault can be injected into, and the hook that decides. A hook
// returning non-zero makes that step fail with that errno (ENOSPC for a full disk).
enum class FileStep { Create, Write, Sync, Name };
void setFileFaultHook(std::function<int(FileStep)> hook);
// For tests: false makes every temporary a named one, as on file systems without unnamed files.
void setUnnamedTemporaries(bool allowed);

}  // namespace vextor
