#include "base/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/input_file.h"

namespace vextor {

namespace fs = std::filesystem;

namespace {

std::function<int(FileStep)>& faultHook() {
    static std::function<int(FileStep)> hook;
    return hook;
}

std::atomic<bool> unnamedAllowed{true};

int injectedFault(FileStep step) { return faultHook() ? faultHook()(step) : 0; }

// The failing call's errno, or the injected one.
int failed(int injected) { return injected ? injected : errno; }

// Named temporaries in use, for the interrupt handler: it may only read plain memory, so the
// paths live in fixed slots (0 free, 1 being filled, 2 ready).
// Constant-initialised (all zero), so the table costs nothing until a slot is used.
struct TempSlot {
    // Goes 0, 1, 2 while a path is entered and back to 0 on release; the path may be read only at
    // 2.
    std::atomic<int> state{0};
    char path[PATH_MAX]{};
};
constinit TempSlot tempSlots[64];

// With the default action restored, the raised signal ends the process as that signal would have.
// It is blocked while its own handler runs, so it takes effect once the handler returns.
void removeTemporariesAndStop(int sig) {
    for (TempSlot& slot : tempSlots)
        if (slot.state.load() == 2) ::unlink(slot.path);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Only where nobody else handles the signal: a program with its own handler keeps it.
void installInterruptCleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction old {};
            // A signal that is being ignored, as SIGHUP is under nohup, also differs from SIG_DFL
            // and stays ignored.
            if (::sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
                continue;
            struct sigaction cleanup {};
            cleanup.sa_handler = removeTemporariesAndStop;
            sigemptyset(&cleanup.sa_mask);
            ::sigaction(sig, &cleanup, nullptr);
        }
    });
}

int claimSlot(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < int(std::size(tempSlots)); ++i) {
        // Reset for each slot, because a failed compare-exchange stores the slot's actual state
        // here.
        int expected = 0;
        if (!tempSlots[i].state.compare_exchange_strong(expected, 1)) continue;
        std::memcpy(tempSlots[i].path, path.c_str(), path.size() + 1);
        // Only after the whole path and its terminator are copied, so an interrupt in between does
        // not unlink half a name.
        tempSlots[i].state.store(2);
        return i;
    }
    return -1;  // not listed: a stale-file sweep removes it after an interrupt
}

// Setting the caller's index to -1 makes a second release harmless; discard calls this even after
// placeNamed has done so.
void releaseSlot(int& slot) {
    if (slot >= 0) tempSlots[slot].state.store(0);
    slot = -1;
}

constexpr std::string_view kTempPrefix = ".vextor-", kTempSuffix = ".tmp";

// Process 4711 gets ".vextor-4711-0.tmp", then ".vextor-4711-1.tmp". The id separates processes
// and the atomic counter separates threads; ownerOfTemp parses this form, so the two must change
// together.
std::string newTempName() {
    static std::atomic<unsigned> counter{0};
    return std::string(kTempPrefix) + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
           std::string(kTempSuffix);
}

// The process id in a temporary's name, or 0 for any other name.
pid_t ownerOfTemp(std::string_view name) {
    if (name.substr(0, kTempPrefix.size()) != kTempPrefix || name.size() < kTempPrefix.size() + kTempSuffix.size() ||
        name.substr(name.size() - kTempSuffix.size()) != kTempSuffix)
        return 0;
    pid_t pid = 0;
    size_t i = kTempPrefix.size();
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) pid = pid * 10 + (name[i] - '0');
    // ".vextor-4711-3.tmp" gives 4711, while ".vextor-.tmp" has no dash after the digits and gives
    // 0, which the sweep leaves alone.
    return i < name.size() && name[i] == '-' ? pid : 0;
}

// Signal 0 delivers nothing and only tests for the process; EPERM means that it exists but belongs
// to another user.
bool processAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Temporaries left by killed processes, once per folder in this process: a folder of many
// frames is not listed again for every frame.
void removeStaleTemporaries(int dirFd, const fs::path& dir) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        std::lock_guard lock(mutex);
        if (!swept.insert(dir.string()).second) return;
    }
    // A separate descriptor for the listing, since closedir closes the one it was given and dirFd
    // must stay open for the caller.
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* d = ::fdopendir(listFd);
    if (!d) {
        ::close(listFd);
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        const pid_t owner = ownerOfTemp(e->d_name);
        // Files with this process's own id are skipped, as another AtomicFile here may still be
        // writing them.
        if (owner > 0 && owner != ::getpid() && !processAlive(owner)) ::unlinkat(dirFd, e->d_name, 0);
    }
    ::closedir(d);
}

bool procFdAvailable() {
    // An unnamed temporary gets its name through this folder, so without it open goes straight to
    // a named one.
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available;
}

std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Beyond every errno value; the low bits keep the file type.
constexpr int kNotRegularFlag = 1 << 24;

// What stands at `name` in the folder (links followed) when it may not be replaced; 0 when the
// name is free or a regular file.
int nameRefusal(int dirFd, const char* name) {
    struct stat st {};
    if (::fstatat(dirFd, name, &st, 0) != 0 || S_ISREG(st.st_mode)) return 0;
    return notRegularFileError(st.st_mode);
}

}  // namespace

int notRegularFileError(unsigned mode) { return kNotRegularFlag | int(mode & S_IFMT); }

std::string fileErrorText(const fs::path& path, int error) {
    if (error & kNotRegularFlag) return path.string() + ": " + notRegularText(unsigned(error & ~kNotRegularFlag));
    return path.string() + ": " + std::error_code(error, std::generic_category()).message();
}

void setFileFaultHook(std::function<int(FileStep)> hook) { faultHook() = std::move(hook); }
void setUnnamedTemporaries(bool allowed) { unnamedAllowed = allowed; }

int AtomicFile::open(const fs::path& target) {
    discard();
    target_ = target;
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    dirFd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ < 0) return failed(0);
    if (const int refusal = nameRefusal(dirFd_, target.filename().c_str())) {
        discard();
        return refusal;
    }
    removeStaleTemporaries(dirFd_, dir);
    if (const int fault = injectedFault(FileStep::Create)) {
        discard();
        return fault;
    }
    if (unnamedAllowed && procFdAvailable()) fd_ = ::openat(dirFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        installInterruptCleanup();
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            tempName_ = newTempName();
            fd_ = ::openat(dirFd_, tempName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        if (fd_ < 0) {
            const int error = errno;
            tempName_.clear();
            discard();
            return error;
        }
        slot_ = claimSlot((dir / tempName_).string());
    }
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 07777);
    return 0;
}

int AtomicFile::write(std::span<const uint8_t> bytes) {
    if (fd_ < 0) return EBADF;
    // Once a write has failed the data has a gap, so later writes and the commit return that same
    // error.
    if (error_) return error_;
    size_t done = 0;
    while (done < bytes.size()) {
        const int fault = injectedFault(FileStep::Write);
        const ssize_t n = fault ? -1 : ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // An injected fault leaves errno stale, so it is returned at once, even when it is
            // EINTR.
            if (!fault && errno == EINTR) continue;
            return error_ = failed(fault);
        }
        // The system may take fewer bytes than offered; the loop continues from there.
        done += size_t(n);
    }
    return 0;
}

int AtomicFile::flush() {
    if (fd_ < 0) return EBADF;
    if (error_) return error_;
    const int fault = injectedFault(FileStep::Sync);
    return fault || ::fsync(fd_) != 0 ? failed(fault) : 0;
}

int AtomicFile::place(const std::string& name, Existing existing) {
    if (const int fault = injectedFault(FileStep::Name)) return fault;
    // Looked at again: a device or FIFO may have taken the name since open().
    if (existing == Existing::Replace)
        if (const int refusal = nameRefusal(dirFd_, name.c_str())) return refusal;
    return tempName_.empty() ? placeUnnamed(name, existing) : placeNamed(name, existing);
}

// The name is only durable once the folder is; a folder that cannot be flushed has it anyway.
void AtomicFile::finish(int error, Flush flush) {
    if (!error && flush == Flush::ToDisk) ::fsync(dirFd_);
    discard();
}

int AtomicFile::commit(Existing existing, Flush flush) {
    if (flush == Flush::ToDisk && FlushGroup::join(target_.parent_path())) flush = Flush::Skip;
    int error = flush == Flush::ToDisk ? this->flush() : error_;
    if (!error) error = place(target_.filename().string(), existing);
    if (error == EEXIST && existing == Existing::Keep) return error;
    finish(error, flush);
    return error;
}

int AtomicFile::commitUnderFreeName(const std::function<std::string(int)>& nameAt, fs::path& placed) {
    int error = flush();
    for (int attempt = 0; !error; ++attempt) {
        const std::string name = nameAt(attempt);
        error = place(name, Existing::Keep);
        if (!error) {
            placed = target_.parent_path() / name;
            break;
        }
        // Clearing the error keeps the loop going to the next name. If nameAt(0) is taken,
        // nameAt(1) is tried; at attempt 999 EEXIST stays set and is returned.
        if (error == EEXIST && attempt + 1 < 1000) error = 0;
    }
    finish(error, Flush::ToDisk);
    return error;
}

int AtomicFile::placeUnnamed(const std::string& name, Existing existing) {
    // The /proc entry is a symbolic link, and AT_SYMLINK_FOLLOW makes linkat link the open file
    // behind it. A link never replaces an existing name, which is what Keep asks for.
    if (existing == Existing::Keep)
        return ::linkat(AT_FDCWD, procPath(fd_).c_str(), dirFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    // Replacing needs a name to rename from; it lives only for this moment.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName_ = newTempName();
        if (::linkat(AT_FDCWD, procPath(fd_).c_str(), dirFd_, tempName_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            installInterruptCleanup();
            slot_ = claimSlot((target_.parent_path() / tempName_).string());
            return placeNamed(name, existing);
        }
        if (errno != EEXIST) break;
    }
    const int error = errno;
    tempName_.clear();
    return error;
}

int AtomicFile::placeNamed(const std::string& name, Existing existing) {
    int result = 0;
    if (existing == Existing::Replace) {
        result = ::renameat(dirFd_, tempName_.c_str(), dirFd_, name.c_str()) == 0 ? 0 : errno;
    } else if (::renameat2(dirFd_, tempName_.c_str(), dirFd_, name.c_str(), RENAME_NOREPLACE) == 0) {
        result = 0;
    } else if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        result = errno;
    } else {
        // No atomic rename without replacing here: a hard link fails just as well on a taken name.
        result = ::linkat(dirFd_, tempName_.c_str(), dirFd_, name.c_str(), 0) == 0 ? 0 : errno;
        // The link leaves the file under both names, so the temporary one has to go.
        if (result == 0) ::unlinkat(dirFd_, tempName_.c_str(), 0);
    }
    if (result == 0) {
        // The name no longer belongs to a temporary, so discard must not try to unlink it. On
        // failure it is kept, and discard then removes the file.
        tempName_.clear();
        releaseSlot(slot_);
    }
    return result;
}

void AtomicFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    // The unlink is relative to the folder, so it has to come before dirFd_ is closed.
    if (!tempName_.empty() && dirFd_ >= 0) ::unlinkat(dirFd_, tempName_.c_str(), 0);
    releaseSlot(slot_);
    if (dirFd_ >= 0) ::close(dirFd_);
    fd_ = dirFd_ = -1;
    error_ = 0;
    tempName_.clear();
}

namespace {

std::mutex groupsLock;
std::vector<FlushGroup*> openGroups;

// One syncfs writes the data and names of every file in the folder's file system; the folder's
// own fsync then covers file systems where syncfs alone is not enough.
int flushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int fault = injectedFault(FileStep::Sync);
    const int error = fault || ::syncfs(fd) != 0 || ::fsync(fd) != 0 ? failed(fault) : 0;
    ::close(fd);
    return error;
}

}  // namespace

FlushGroup::FlushGroup() {
    std::lock_guard hold(groupsLock);
    openGroups.push_back(this);
}

bool FlushGroup::join(const fs::path& folder) {
    std::lock_guard hold(groupsLock);
    if (openGroups.empty()) return false;
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder.empty() ? fs::path(".") : folder, ec);
    for (FlushGroup* group : openGroups) {
        std::lock_guard own(group->lock_);
        group->folders_.insert(absolute.string());
    }
    return true;
}

int FlushGroup::close() {
    {
        std::lock_guard hold(groupsLock);
        if (!open_) return 0;
        open_ = false;
        openGroups.erase(std::find(openGroups.begin(), openGroups.end(), this));
    }
    std::lock_guard own(lock_);
    int first = 0;
    for (const std::string& folder : folders_) {
        const int error = flushFolder(folder);
        if (!first) first = error;
    }
    folders_.clear();
    return first;
}

int writeFileAtomically(const fs::path& target, std::span<const uint8_t> bytes, Existing existing, Flush flush,
                        const std::function<bool()>& replaceNewcomer) {
    AtomicFile file;
    if (const int error = file.open(target)) return error;
    if (const int error = file.write(bytes)) return error;
    const int error = file.commit(existing, flush);
    if (error == EEXIST && existing == Existing::Keep && replaceNewcomer && replaceNewcomer())
        return file.commit(Existing::Replace, flush);
    return error;
}

}  // namespace vextor
