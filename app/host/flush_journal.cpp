// The flush journal's storage wrapper (flush_journal.h): each write of the store is noted before
// and after it reaches the wrapped storage, so a test can tell what a kill at any point leaves.
#include "app/host/flush_journal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "platform/core/log.h"
#include "platform/prefs/prefs_format.h"

namespace offramp {

KillAtSaveFileOps::KillAtSaveFileOps(int killAt, std::string storePath)
    : killAt_(killAt), storePath_(std::move(storePath)) {}

bool KillAtSaveFileOps::Rename(const std::string& from, const std::string& to, std::string& error) {
    // Only saves count (of the store, or of its fallback while the store cannot be read); the
    // copy of a damaged store goes to another name.
    const bool save = to == storePath_ || to == storePath_ + kPrefFallbackSuffix;
    if (save && ++saves_ == killAt_) ::kill(::getpid(), SIGKILL);
    return real_->Rename(from, to, error);
}

JournalingPrefStorage::JournalingPrefStorage(std::unique_ptr<PrefStorage> inner,
                                             std::string journalPath)
    : inner_(std::move(inner)), path_(std::move(journalPath)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0)
        Log::Warning("Flush journal '" + path_ + "' cannot be opened; nothing is recorded");
}

JournalingPrefStorage::~JournalingPrefStorage() {
    if (fd_ >= 0) ::close(fd_);
}

void JournalingPrefStorage::Append(const char* event, const std::string& bytes) {
    if (fd_ < 0) return;
    char line[96];
    int n = std::snprintf(line, sizeof line, "%s %08x %zu\n", event,
                          static_cast<unsigned>(Crc32(bytes)), bytes.size());
    // One write per line with O_APPEND keeps lines whole; the sync makes the line as durable
    // as the store it describes.
    if (::write(fd_, line, size_t(n)) == n) ::fsync(fd_);
}

bool JournalingPrefStorage::Write(const std::string& bytes, std::string& error) {
    Append("pending", bytes);
    bool ok = inner_->Write(bytes, error);
    Append(ok ? "done" : "failed", bytes);
    return ok;
}

}  // namespace offramp
