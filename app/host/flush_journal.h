// A flush journal: a storage wrapper that records, around every write of the preference store,
// which bytes were about to reach the disk and which did. Crash trials read it to know what a
// killed process had flushed, so they can tell a lost value from one never flushed.
//
// Journal lines (appended and synced, one per event):
//   pending <crc32> <length>    before the store's bytes are handed to the storage
//   done <crc32> <length>       after the storage reported them written
//   failed <crc32> <length>     after the storage reported a failure
// After a crash the store on disk must be the last "done" one, or a "pending" one after it.
#pragma once

#include <memory>
#include <string>

#include "platform/prefs/prefs.h"

namespace offramp {

// The operating system's file calls, except that the `killAt`-th rename onto the store (1 for
// the first save) kills the process with SIGKILL instead: the moment a crash or the system's
// kill can take the app with a save prepared but not landed. Crash trials place a kill at
// every save of an operation this way.
class KillAtSaveFileOps : public FileOps {
   public:
    KillAtSaveFileOps(int killAt, std::string storePath);
    bool ReadFile(const std::string& path, size_t maxBytes, std::string& bytes, bool& absent,
                  std::string& error) override {
        return real_->ReadFile(path, maxBytes, bytes, absent, error);
    }
    bool OpenForWrite(const std::string& path, int& fd, std::string& error) override {
        return real_->OpenForWrite(path, fd, error);
    }
    bool WriteAll(int fd, const std::string& bytes, std::string& error) override {
        return real_->WriteAll(fd, bytes, error);
    }
    bool SyncFile(int fd, std::string& error) override { return real_->SyncFile(fd, error); }
    bool Close(int fd, std::string& error) override { return real_->Close(fd, error); }
    bool Rename(const std::string& from, const std::string& to, std::string& error) override;
    bool SyncDir(const std::string& dir, std::string& error) override {
        return real_->SyncDir(dir, error);
    }
    bool Exists(const std::string& path) override { return real_->Exists(path); }
    void Remove(const std::string& path) override { real_->Remove(path); }

   private:
    std::shared_ptr<FileOps> real_ = PosixFileOps();
    int killAt_;
    std::string storePath_;
    int saves_ = 0;
};

class JournalingPrefStorage : public PrefStorage {
   public:
    JournalingPrefStorage(std::unique_ptr<PrefStorage> inner, std::string journalPath);
    ~JournalingPrefStorage() override;
    bool Read(std::string& bytes, std::string& error) override {
        return inner_->Read(bytes, error);
    }
    bool Write(const std::string& bytes, std::string& error) override;
    void KeepCopy(const std::string& bytes, const std::string& reason) override {
        inner_->KeepCopy(bytes, reason);
    }
    bool UseFallback() override { return inner_->UseFallback(); }
    std::string Describe() const override { return inner_->Describe(); }

   private:
    void Append(const char* event, const std::string& bytes);
    std::unique_ptr<PrefStorage> inner_;
    std::string path_;
    int fd_ = -1;
};

}  // namespace offramp
