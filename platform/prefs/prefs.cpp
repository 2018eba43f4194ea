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
        // Moved aside so that the first save does not destroy a store that may only be
        // unreadable for now.
        Log::Warning("Could not read the preference store \"" + name + "\": " + error +
                     ". Keeping it aside and starting with default settings.");
        storage_->KeepAside("unreadable: " + error);
        return;
    }
    PrefParseResult parsed = ParsePrefs(bytes);
    entries_ = std::move(parsed.entries);
    if (!parsed.Damaged()) return;

    const std::string summary = parsed.Summary();
    Log::Warning("The preference store \"" + name + "\" is damaged: " + summary +
                 ". Keeping it aside and continuing with the " + std::to_string(entries_.size()) +
                 " entries that could be read.");
    storage_->KeepAside(summary);
    // The original has moved away: write what was saved from it, or the next start loses it.
    if (!entries_.empty()) {
        dirty_ = true;
        dirtySince_ = clock_;
    }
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
    Set(key, std::move(value));
}

void PrefStore::SetFloat(const std::string& key, float v) {
    PrefValue value;
    value.kind = PrefKind::Float;
    value.f = v;
    Set(key, std::move(value));
}

void PrefStore::SetString(const std::string& key, const std::string& v) {
    PrefValue value;
    value.kind = PrefKind::Text;
    value.s = v;
    Set(key, std::move(value));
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
        if (entries_.size() >= kMaxPrefEntries) {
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
    if (!dirty_) {
        dirty_ = true;
        dirtySince_ = clock_;
    }
    return true;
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
    std::string error;
    if (storage_->Write(SerializePrefs(entries_), error)) {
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
    ++store_.openBatches_;
}

PrefStore::Batch::~Batch() {
    if (--store_.openBatches_ == 0 && store_.dirty_) store_.WriteNow(false);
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
