// The preference store: typed values in memory, flushed to a storage on a schedule.
//
// Memory is the truth while the game runs; the storage is brought up to date by a whole-store
// write (stores are small), on request or from Tick. A write that fails leaves the store dirty,
// so the same data is written again later and nothing the game set is dropped.
#include "platform/prefs/prefs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "platform/prefs/prefs_format.h"

namespace offramp {

namespace {

PrefStore* gCurrent = nullptr;

bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case PrefKind::Int:
            return a.i == b.i;
        // Bits, not ==, so 0 and -0 differ and a NaN equals itself.
        case PrefKind::Float:
            return std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
        case PrefKind::Text:
            return a.s == b.s;
    }
    return false;
}

std::string Quoted(const std::string& text) {
    constexpr size_t kMax = 60;
    std::string out = EscapePrefText(std::string_view(text).substr(0, kMax));
    if (text.size() > kMax) out += "...";
    return "\"" + out + "\"";
}

}  // namespace

PrefStore::PrefStore(std::unique_ptr<PrefStorage> storage) : storage_(std::move(storage)) {
    if (!storage_) {
        std::fprintf(stderr,
                     "PrefStore: constructed without a storage. Pass a FilePrefStorage "
                     "(or a MemoryPrefStorage in tests).\n");
        std::abort();
    }
    Load();
}

PrefStore::~PrefStore() {
    FlushIfDirty();
    if (dirty_) {
        Log::Error(
            "The preference store \"" + storage_->Describe() +
            "\" was closed with changes that could not be written; they are lost: " + lastError_);
    }
    if (gCurrent == this) gCurrent = nullptr;
}

void PrefStore::Load() {
    const std::string name = storage_->Describe();
    std::string bytes;
    std::string error;
    if (!storage_->Read(bytes, error)) {
        // It may only be unreadable for now (a permission, a failing card): overwriting it
        // would turn that into a loss, so it stays as it is.
        LoadFallback("Could not read the preference store \"" + name + "\": " + error);
        return;
    }
    if (storage_->SharedWithOthers()) lastSeen_ = bytes;
    PrefParseResult parsed = ParsePrefs(bytes);
    if (parsed.newerVersion) {
        // A newer build's player data: this build cannot tell what its lines mean, and writing
        // its own format over them would reset that player when the newer build returns.
        LoadFallback("The preference store \"" + name + "\" was " + parsed.Summary());
        return;
    }
    entries_ = std::move(parsed.entries);
    if (!parsed.Damaged()) return;

    const std::string summary = parsed.Summary();
    Log::Warning("The preference store \"" + name + "\" is damaged: " + summary +
                 ". Keeping a copy aside and writing back the " + std::to_string(entries_.size()) +
                 " entries that could be read.");
    storage_->KeepCopy(bytes, summary);
    // At once, before play, in one atomic write: until then the damaged file is the only copy
    // on disk of what was read, and a kill would leave the next start to read it again.
    dirty_ = true;
    dirtySince_ = clock_;
    WriteNow(false);
}

void PrefStore::LoadFallback(const std::string& why) {
    if (!storage_->UseFallback()) {
        // Nothing there to keep (no file at all, a path that cannot hold one).
        Log::Warning(why + ". Starting with default settings.");
        return;
    }
    Log::Warning(why + ". It is left as it is, never overwritten; playing from \"" +
                 storage_->Describe() + "\" until it reads again.");
    std::string bytes;
    std::string error;
    if (!storage_->Read(bytes, error)) {
        Log::Warning("Could not read the fallback preference store \"" + storage_->Describe() +
                     "\" either: " + error + ". Starting with default settings.");
        return;
    }
    PrefParseResult parsed = ParsePrefs(bytes);
    entries_ = std::move(parsed.entries);
    if (!parsed.Damaged()) return;
    Log::Warning("The fallback preference store \"" + storage_->Describe() +
                 "\" is damaged: " + parsed.Summary() + "; writing back the " +
                 std::to_string(entries_.size()) + " entries that could be read.");
    storage_->KeepCopy(bytes, parsed.Summary());
    dirty_ = true;
    dirtySince_ = clock_;
    WriteNow(false);
}

int32_t PrefStore::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.kind == PrefKind::Int ? it->second.i : defaultValue;
}

float PrefStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.kind == PrefKind::Float ? it->second.f : defaultValue;
}

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.kind == PrefKind::Text ? it->second.s : defaultValue;
}

void PrefStore::SetInt(const std::string& key, int32_t v) {
    PrefValue value;
    value.kind = PrefKind::Int;
    value.i = v;
    if (!Set(key, std::move(value)) && InBatch()) batchRefused_ = true;
}

void PrefStore::SetFloat(const std::string& key, float v) {
    PrefValue value;
    value.kind = PrefKind::Float;
    value.f = v;
    if (!Set(key, std::move(value)) && InBatch()) batchRefused_ = true;
}

void PrefStore::SetString(const std::string& key, const std::string& v) {
    PrefValue value;
    value.kind = PrefKind::Text;
    value.s = v;
    if (!Set(key, std::move(value)) && InBatch()) batchRefused_ = true;
}

bool PrefStore::Set(const std::string& key, PrefValue value) {
    if (key.size() > kMaxPrefKeyBytes) {
        Log::Error("Preference key " + Quoted(key) + " is " + std::to_string(key.size()) +
                   " bytes, more than the " + std::to_string(kMaxPrefKeyBytes) +
                   "-byte limit; the value was not stored.");
        return false;
    }
    if (value.kind == PrefKind::Text && value.s.size() > kMaxPrefTextBytes) {
        Log::Error("Preference " + Quoted(key) + ": the text is " + std::to_string(value.s.size()) +
                   " bytes, more than the " + std::to_string(kMaxPrefTextBytes) +
                   "-byte limit; the value was not stored.");
        return false;
    }
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        if (!RoomFor(key)) {
            Log::Error("Preference " + Quoted(key) + " was not stored: the store already holds " +
                       std::to_string(kMaxPrefEntries) + " keys, its limit.");
            return false;
        }
        entries_.emplace(key, std::move(value));
    } else if (SameValue(it->second, value)) {
        return true;  // nothing changed, nothing to write
    } else {
        it->second = std::move(value);
    }
    if (storage_->SharedWithOthers()) unwritten_.insert(key);
    if (!dirty_) {
        dirty_ = true;
        dirtySince_ = clock_;
    }
    return true;
}

void PrefStore::TakeOthersWrites() {
    if (!storage_->SharedWithOthers()) return;
    std::string bytes;
    std::string error;
    if (!storage_->Read(bytes, error) || bytes == lastSeen_) return;
    PrefParseResult parsed = ParsePrefs(bytes);
    // A damaged store from another writer is not taken in; this store's next write replaces
    // it with everything this one holds.
    if (parsed.Damaged()) return;
    lastSeen_ = bytes;
    int taken = 0;
    for (auto& [key, value] : parsed.entries) {
        if (unwritten_.count(key)) continue;
        auto it = entries_.find(key);
        if (it != entries_.end() && SameValue(it->second, value)) continue;
        if (it == entries_.end() && !RoomFor(key)) continue;
        entries_[key] = value;
        ++taken;
    }
    if (taken > 0)
        Log::Info("Preferences: took in " + std::to_string(taken) +
                  " values another tab or window stored in \"" + storage_->Describe() + "\".");
}

bool PrefStore::RoomFor(const std::string& key) const {
    if (entries_.size() >= kMaxStoredPrefEntries) return false;
    if (entries_.size() < kMaxPrefEntries) return true;
    if (own_ && own_(key)) return true;
    // Only a store this full needs the others counted.
    size_t others = 0;
    for (const auto& entry : entries_)
        if (!own_ || !own_(entry.first)) ++others;
    return others < kMaxPrefEntries;
}

bool PrefStore::HasKey(const std::string& key) const {
    return entries_.count(key) != 0;
}

bool PrefStore::Save() {
    if (!dirty_) return true;
    // Inside a batch the write waits for the batch's close, which reports its own failure.
    if (InBatch()) return true;
    return WriteNow(false);
}

void PrefStore::FlushIfDirty() {
    if (dirty_ && !InBatch()) WriteNow(true);
}

void PrefStore::Tick(double realSeconds) {
    if (std::isfinite(realSeconds) && realSeconds > 0.0) clock_ += realSeconds;
    if (!dirty_ || InBatch()) return;
    if (lastWriteFailed_) {
        if (clock_ - lastFailureAt_ < kRetrySeconds) return;
    } else if (clock_ - dirtySince_ < kFlushDelaySeconds) {
        return;
    }
    WriteNow(true);
}

bool PrefStore::WriteNow(bool quietIfRepeated) {
    // Another tab's newer values for keys this store did not change are written with ours,
    // never over.
    TakeOthersWrites();
    std::string error;
    const std::string bytes = SerializePrefs(entries_);
    if (storage_->Write(bytes, error)) {
        if (storage_->SharedWithOthers()) {
            lastSeen_ = bytes;
            unwritten_.clear();
        }
        if (failedAttempts_ > 0) {
            Log::Info("Wrote the preference store \"" + storage_->Describe() + "\" after " +
                      std::to_string(failedAttempts_) + " failed attempts.");
        }
        dirty_ = false;
        lastWriteFailed_ = false;
        failedAttempts_ = 0;
        lastError_.clear();
        return true;
    }
    ++failedAttempts_;
    lastWriteFailed_ = true;
    lastFailureAt_ = clock_;
    // The retry every second would repeat the same line forever on a read-only disk.
    if (!quietIfRepeated || error != lastError_) {
        Log::Warning("Could not write the preference store \"" + storage_->Describe() + "\": " +
                     error + ". The changes are kept in memory and written again in a second.");
    }
    lastError_ = error;
    return false;
}

PrefStore::Batch::Batch(PrefStore& store) : store_(store) {
    if (store_.openBatches_++ > 0) return;
    store_.TakeOthersWrites();
    store_.beforeBatch_ = store_.entries_;
    store_.dirtyBeforeBatch_ = store_.dirty_;
    store_.batchRefused_ = false;
}

PrefStore::Batch::~Batch() {
    if (--store_.openBatches_ > 0) return;
    if (store_.batchRefused_) {
        // Half an operation (a pass without its streak, coins without the claim) would be a
        // state no code expects; none of it is the honest answer.
        store_.entries_ = std::move(store_.beforeBatch_);
        store_.dirty_ = store_.dirtyBeforeBatch_;
        store_.batchRefused_ = false;
        Log::Error(
            "The preference store refused a write of an operation that changes several values; "
            "none of the operation's values were stored.");
    } else if (store_.dirty_) {
        store_.WriteNow(false);
    }
    store_.beforeBatch_.clear();
}

void PrefStore::SetCurrent(PrefStore* store) {
    gCurrent = store;
}

PrefStore& PrefStore::Current() {
    if (!gCurrent) {
        std::fprintf(stderr,
                     "PrefStore::Current(): no preference store is set. Create the app's "
                     "store at start-up and call PrefStore::SetCurrent(&store) before "
                     "game code reads a preference.\n");
        std::abort();
    }
    return *gCurrent;
}

}  // namespace offramp
