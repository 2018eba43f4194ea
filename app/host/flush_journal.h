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

class JournalingPrefStorage : public PrefStorage {
   public:
    JournalingPrefStorage(std::unique_ptr<PrefStorage> inner, std::string journalPath);
    ~JournalingPrefStorage() override;
    bool Read(std::string& bytes, std::string& error) override {
        return inner_->Read(bytes, error);
    }
    bool Write(const std::string& bytes, std::string& error) override;
    void KeepAside(const std::string& reason) override { inner_->KeepAside(reason); }
    std::string Describe() const override { return inner_->Describe(); }

   private:
    void Append(const char* event, const std::string& bytes);
    std::unique_ptr<PrefStorage> inner_;
    std::string path_;
    int fd_ = -1;
};

}  // namespace offramp
