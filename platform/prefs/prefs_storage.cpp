// The storages behind the preference store: a file written by atomic replacement, and memory.
//
// A file save never writes the store in place: it writes a temporary file beside it, forces it
// to the device, renames it over the store and forces the directory, so at every instant the
// path names either the previous store or the new one, both whole. A crash before the rename
// leaves the previous store and at most a stale temporary file, which the next save removes
// before it creates its own, fresh and never through a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_format.h"

namespace offramp {

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

std::string DirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

class Posix : public FileOps {
   public:
    bool ReadFile(const std::string& path, size_t maxBytes, std::string& bytes, bool& absent,
                  std::string& error) override {
        bytes.clear();
        absent = false;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) {
                absent = true;
                return true;
            }
            error = ErrnoText();
            return false;
        }
        char buffer[16384];
        while (bytes.size() < maxBytes) {
            size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
            ssize_t got = ::read(fd, buffer, want);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                error = ErrnoText();
                ::close(fd);
                return false;
            }
            if (got == 0) break;
            bytes.append(buffer, static_cast<size_t>(got));
        }
        ::close(fd);
        return true;
    }

    bool OpenForWrite(const std::string& path, int& fd, std::string& error) override {
        // Fresh, never through a link: a stray link at the temporary name would otherwise
        // have the save overwrite whatever it points to, and the rename make the store a link.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) error = ErrnoText();
        return fd >= 0;
    }

    bool WriteAll(int fd, const std::string& bytes, std::string& error) override {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = n < 0 ? ErrnoText() : "the device accepted no bytes";
                return false;
            }
            done += static_cast<size_t>(n);
        }
        return true;
    }

    bool SyncFile(int fd, std::string& error) override {
        if (::fsync(fd) == 0) return true;
        error = ErrnoText();
        return false;
    }

    bool Close(int fd, std::string& error) override {
        // On Linux the descriptor is gone even when close reports EINTR; retrying could close
        // a descriptor opened meanwhile.
        if (::close(fd) == 0 || errno == EINTR) return true;
        error = ErrnoText();
        return false;
    }

    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
        error = ErrnoText();
        return false;
    }

    bool SyncDir(const std::string& dir, std::string& error) override {
        int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = ErrnoText();
            return false;
        }
        int rc = ::fsync(fd);
        // Some file systems cannot sync a directory and say so with EINVAL; there is nothing
        // more to do on them, and failing would make every save fail for good.
        bool ok = rc == 0 || errno == EINVAL;
        if (!ok) error = ErrnoText();
        ::close(fd);
        return ok;
    }

    bool Exists(const std::string& path) override {
        struct stat st;
        // lstat, so a dangling link counts as taken and is never renamed over.
        return ::lstat(path.c_str(), &st) == 0;
    }

    void Remove(const std::string& path) override { ::unlink(path.c_str()); }
};

// The first of `prefix`1, `prefix`2, ... `prefix``limit` that does not exist yet: where a file in
// the way is moved aside without replacing one moved there before. None once all are taken.
std::optional<std::string> FreeNumberedName(FileOps& ops, const std::string& prefix, int limit) {
    for (int n = 1; n <= limit; ++n) {
        std::string name = prefix + std::to_string(n);
        if (!ops.Exists(name)) return name;
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<FileOps> PosixFileOps() {
    static std::shared_ptr<FileOps> ops = std::make_shared<Posix>();
    return ops;
}

// [SECTION] FilePrefStorage

FilePrefStorage::FilePrefStorage(std::string path, std::shared_ptr<FileOps> ops)
    : path_(std::move(path)), ops_(std::move(ops)) {}

bool FilePrefStorage::Read(std::string& bytes, std::string& error) {
    bool absent = false;
    // One byte over the limit lets the parser tell an over-long store from one at the limit.
    if (!ops_->ReadFile(path_, kMaxPrefStoreBytes + 1, bytes, absent, error)) return false;
    if (!absent && bytes.empty()) {
        // The writer never produces an empty file; some file systems leave one after a power
        // cut. There is nothing in it to keep.
        Log::Warning("The preference store \"" + path_ +
                     "\" is an empty file; starting with "
                     "default settings.");
    }
    return true;
}

bool FilePrefStorage::Write(const std::string& bytes, std::string& error) {
    return WriteAtomically(path_, bytes, error);
}

bool FilePrefStorage::WriteAtomically(const std::string& target, const std::string& bytes,
                                      std::string& error) {
    const std::string temp = target + ".tmp";
    std::string why;
    int fd = -1;
    ClearTemporary(temp);
    if (!ops_->OpenForWrite(temp, fd, why)) {
        error = "cannot create \"" + temp + "\": " + why;
        return false;
    }
    // Every failure before the rename leaves the store untouched; only the temporary goes.
    auto abandon = [&](const std::string& step, bool closeFirst) {
        error = step + " \"" + temp + "\": " + why;
        std::string ignored;
        if (closeFirst) ops_->Close(fd, ignored);
        ops_->Remove(temp);
        return false;
    };
    if (!ops_->WriteAll(fd, bytes, why)) return abandon("cannot write", true);
    if (!ops_->SyncFile(fd, why)) return abandon("cannot sync", true);
    if (!ops_->Close(fd, why)) return abandon("cannot close", false);
    if (!ops_->Rename(temp, target, why)) {
        error = "cannot rename \"" + temp + "\" to \"" + target + "\": " + why;
        ops_->Remove(temp);
        return false;
    }
    const std::string dir = DirOf(target);
    if (!ops_->SyncDir(dir, why)) {
        // The new store is in place but might not survive a power cut; report it so the store
        // stays dirty and writes again.
        error = "cannot sync the directory \"" + dir + "\": " + why;
        return false;
    }
    return true;
}

void FilePrefStorage::ClearTemporary(const std::string& temp) {
    // A stale temporary (a save cut off by a crash), or a link someone left there, goes; the
    // new one is then created fresh. Removing a link removes the link, not what it names.
    ops_->Remove(temp);
    if (!ops_->Exists(temp)) return;
    // What cannot be removed like a file is a folder: it is moved out of the way, so that it
    // does not fail every save from now on, and kept for whoever made it.
    const std::optional<std::string> target = FreeNumberedName(*ops_, temp + ".aside-", 100);
    if (!target) return;
    std::string why;
    if (ops_->Rename(temp, *target, why)) {
        Log::Warning("\"" + temp + "\" was in the way of the preference store's save and " +
                     "could not be removed (a folder?); moved it aside as \"" + *target + "\"");
    } else {
        Log::Warning("\"" + temp + "\" is in the way of the preference store's save and " +
                     "can neither be removed nor moved aside: " + why + "; remove it");
    }
}

void FilePrefStorage::KeepCopy(const std::string& bytes, const std::string& reason) {
    constexpr int kMaxCopies = 1000;
    const std::optional<std::string> target =
        FreeNumberedName(*ops_, path_ + ".damaged-", kMaxCopies);
    if (!target) {
        Log::Warning("Could not keep a copy of the damaged preference store \"" + path_ +
                     "\": " + std::to_string(kMaxCopies) +
                     " damaged copies are already there; remove them.");
        return;
    }
    std::string why;
    if (!WriteAtomically(*target, bytes, why)) {
        Log::Warning("Could not keep a copy of the damaged preference store \"" + path_ +
                     "\": " + why + ".");
        return;
    }
    Log::Info("Kept a copy of the damaged preference store as \"" + *target + "\" (" + reason +
              ").");
}

bool FilePrefStorage::UseFallback() {
    if (!ops_->Exists(path_)) return false;
    path_ += kPrefFallbackSuffix;
    return true;
}

// [SECTION] MemoryPrefStorage

bool MemoryPrefStorage::Read(std::string& out, std::string& error) {
    if (usingFallback) {
        out = fallback;
        return true;
    }
    if (failReads) {
        error = "reading is switched off";
        return false;
    }
    out = bytes;
    return true;
}

bool MemoryPrefStorage::Write(const std::string& in, std::string& error) {
    ++writeAttempts;
    if (failWrites) {
        error = "writing is switched off";
        return false;
    }
    (usingFallback ? fallback : bytes) = in;
    ++writes;
    return true;
}

void MemoryPrefStorage::KeepCopy(const std::string& copy, const std::string& reason) {
    keptCopy = copy;
    keptCopyReason = reason;
}

bool MemoryPrefStorage::UseFallback() {
    usingFallback = true;
    return true;
}

}  // namespace offramp
