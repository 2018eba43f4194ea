// The preference store: everything the game remembers between sessions.
//
// A map from exact, case-sensitive text keys to typed values (32-bit int, 32-bit float or
// text). Writes change memory at once; the store reaches its storage on an explicit Save(), on
// FlushIfDirty() (pause, scene change, exit) and from Tick() within a second of the first
// unflushed write. A failed write keeps the changes in memory and is retried, so nothing is lost
// while the disk is full or read-only. A damaged store is reported and copied aside for
// inspection, and every entry that could still be read is written back at once, before play. A
// store that cannot be read at all, or that a newer build wrote, is left as it is, never
// overwritten: play goes on from a separate fallback store until it reads again.
//
// Storage is pluggable: a file on the desktop and in the headless runner, the browser's local
// storage on the web, memory in tests. The on-disk format lives in prefs_format.h.
//
// The store is used from the main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace offramp {

enum class PrefKind { Int, Float, Text };

// One stored value. Only the member matching `kind` is meaningful.
struct PrefValue {
    PrefKind kind = PrefKind::Int;
    int32_t i = 0;
    float f = 0.0f;
    std::string s;
};

// "int", "float" or "text".
const char* PrefKindName(PrefKind kind);

// Bounds on what the store holds, so a stored store always reads back and reading any input
// takes bounded memory. The game's keys and texts are far shorter.
inline constexpr size_t kMaxPrefKeyBytes = 256;
inline constexpr size_t kMaxPrefTextBytes = 4096;
inline constexpr size_t kMaxPrefEntries = 1024;
// Room kept beyond kMaxPrefEntries for the keys the app names its own (PrefStore::KeepRoomFor),
// so a store that other keys filled (another build's, a hand-edited file's) still takes the
// game's progress. The reader's bound covers both.
inline constexpr size_t kPrefRoomForOwnKeys = 256;
inline constexpr size_t kMaxStoredPrefEntries = kMaxPrefEntries + kPrefRoomForOwnKeys;

// Appended to a store's name for the store played from while the store itself cannot be read or
// belongs to a newer build.
inline constexpr const char* kPrefFallbackSuffix = ".fallback";

// Where the serialised store lives.
class PrefStorage {
   public:
    virtual ~PrefStorage() = default;
    // Fills `bytes` with the stored store; empty bytes and true when none exists yet. False and
    // `error` when a store exists but cannot be read.
    virtual bool Read(std::string& bytes, std::string& error) = 0;
    // Replaces the stored store with `bytes` atomically: afterwards readers see either the old
    // or the new bytes in full, whatever happens during the call. False and `error` on failure.
    virtual bool Write(const std::string& bytes, std::string& error) = 0;
    // Keeps a copy of a damaged store's `bytes` beside it for inspection, leaving the store in
    // place (the readable entries are written over it next). Best effort; logs what it did.
    virtual void KeepCopy(const std::string& bytes, const std::string& reason) {}
    // From now on reads and writes go to a fallback place beside the store, leaving the store
    // itself untouched (it cannot be read now, or a newer build wrote it). False when this
    // storage has no such place, or nothing is there to keep.
    virtual bool UseFallback() { return false; }
    // Names the storage in log lines (a file path, "memory", ...).
    virtual std::string Describe() const = 0;
    // True when other writers share it (other tabs of the page, an installed app beside a tab):
    // the store then takes in their writes before each of its own.
    virtual bool SharedWithOthers() const { return false; }
};

// The file-system calls FilePrefStorage makes, one per step, so tests can fail or cut off a
// save at any step. The real implementation is PosixFileOps().
class FileOps {
   public:
    virtual ~FileOps() = default;
    // Reads at most `maxBytes` bytes of the file; `absent` is set when it does not exist.
    virtual bool ReadFile(const std::string& path, size_t maxBytes, std::string& bytes,
                          bool& absent, std::string& error) = 0;
    // Creates `path` fresh for writing; fails when anything (a file, a link, a folder) is
    // already there, and never follows a link.
    virtual bool OpenForWrite(const std::string& path, int& fd, std::string& error) = 0;
    // Writes every byte, retrying short writes.
    virtual bool WriteAll(int fd, const std::string& bytes, std::string& error) = 0;
    // Forces the file's data to the device.
    virtual bool SyncFile(int fd, std::string& error) = 0;
    virtual bool Close(int fd, std::string& error) = 0;
    // Atomically replaces `to` with `from`.
    virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
    // Forces the directory entry changes (the rename) to the device.
    virtual bool SyncDir(const std::string& dir, std::string& error) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // Removes a file, ignoring errors (used to clean up a temporary file).
    virtual void Remove(const std::string& path) = 0;
};

// The operating system's file calls.
std::shared_ptr<FileOps> PosixFileOps();

// The store as one file. A save writes "<path>.tmp" in the same directory, syncs it, renames it
// over the file and syncs the directory, so a crash at any point leaves the previous or the new
// store whole. A copy of a damaged file is kept as "<path>.damaged-<n>"; the fallback store is
// "<path>.fallback".
class FilePrefStorage : public PrefStorage {
   public:
    explicit FilePrefStorage(std::string path, std::shared_ptr<FileOps> ops = PosixFileOps());
    bool Read(std::string& bytes, std::string& error) override;
    bool Write(const std::string& bytes, std::string& error) override;
    void KeepCopy(const std::string& bytes, const std::string& reason) override;
    bool UseFallback() override;
    std::string Describe() const override { return path_; }

   private:
    // Replaces `target` with `bytes` atomically (temporary file, sync, rename, directory sync).
    bool WriteAtomically(const std::string& target, const std::string& bytes, std::string& error);
    // Removes what a crashed save or anyone else left at the temporary name.
    void ClearTemporary(const std::string& temp);
    std::string path_;
    std::shared_ptr<FileOps> ops_;
};

// The store in memory, with switches that make reads and writes fail. For tests.
class MemoryPrefStorage : public PrefStorage {
   public:
    MemoryPrefStorage() = default;
    // Starts with a stored store of `initial` bytes.
    explicit MemoryPrefStorage(std::string initial) : bytes(std::move(initial)) {}
    bool Read(std::string& out, std::string& error) override;
    bool Write(const std::string& in, std::string& error) override;
    void KeepCopy(const std::string& bytes, const std::string& reason) override;
    bool UseFallback() override;
    std::string Describe() const override { return usingFallback ? "memory fallback" : "memory"; }
    bool SharedWithOthers() const override { return shared; }

    std::string bytes;           // what a Read returns and a successful Write replaces
    bool failReads = false;      // Read fails while set (the fallback reads regardless)
    bool failWrites = false;     // Write fails (and keeps `bytes`) while set
    int writeAttempts = 0;       // every Write call, failed or not
    int writes = 0;              // successful Write calls
    std::string keptCopy;        // the bytes given to the last KeepCopy
    std::string keptCopyReason;  // the reason given to the last KeepCopy
    bool usingFallback = false;  // set by UseFallback: reads and writes go to `fallback`
    std::string fallback;        // the fallback store's bytes
    bool shared = false;         // SharedWithOthers(): tests write `bytes` as another tab
};

class PrefStore {
   public:
    // Loads the store at once. A damaged store is logged as a warning naming the storage and the
    // fault, a copy is kept aside, and the readable entries are written back at once in one
    // write. An unreadable store or one a newer build wrote is logged and left in place; the
    // store then reads and writes the storage's fallback.
    explicit PrefStore(std::unique_ptr<PrefStorage> storage);
    // Flushes unflushed writes, so a store going out of scope loses nothing.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // The value of `key`, or `defaultValue` when the key is absent or holds another kind: a
    // float read of an int key gives the default rather than a converted value, because the
    // game always reads a key with the kind it wrote it with, and a mismatch means the stored
    // value is not the one the reader expects.
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    // Replaces the value (and kind) of `key` in memory at once; the storage follows on the next
    // flush. A key longer than kMaxPrefKeyBytes, a text longer than kMaxPrefTextBytes or a new
    // key beyond kMaxPrefEntries is refused with an error line (the store would not read back);
    // keys the app named its own (KeepRoomFor) do not count toward that limit.
    void SetInt(const std::string& key, int32_t v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);

    // True when `key` holds a value of any kind.
    bool HasKey(const std::string& key) const;

    // Names the app's own keys: a bounded set (its progress, settings and numbered families such
    // as one key per level), at most kPrefRoomForOwnKeys of them. Other keys fill at most
    // kMaxPrefEntries, so these always find room, however full the others made the store.
    using OwnKeys = bool (*)(std::string_view key);
    void KeepRoomFor(OwnKeys own) { own_ = own; }

    // Writes the store now. False (and a warning) if the write failed; the changes then stay
    // dirty and Tick retries them.
    bool Save();
    // Called every frame with the real (unscaled) seconds since the previous call. Flushes
    // unflushed writes within a second of the first of them; after a failed write, retries no
    // more often than once a second.
    void Tick(double realSeconds);
    // Writes the store if it has unflushed writes, whatever the retry pacing. For pause, scene
    // change and exit.
    void FlushIfDirty();
    // True while some write has not reached the storage.
    bool IsDirty() const { return dirty_; }

    // Groups the writes of one operation that changes several values (a level pass, a claimed
    // reward and its coins, a purchase) so they reach the storage in one write: while a batch is
    // open, Save, FlushIfDirty and Tick write nothing, and closing the outermost batch saves
    // once. A kill at any moment therefore finds all of the operation on disk or none of it.
    // A batch is all or nothing in memory too: when the store refuses any of its writes (a full
    // store, an over-long text), the outermost close puts back every value the batch changed,
    // writes nothing and says so in an error line. Batches nest; only the outermost close writes.
    class Batch {
       public:
        explicit Batch(PrefStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

       private:
        PrefStore& store_;
    };
    // True while a Batch is open.
    bool InBatch() const { return openBatches_ > 0; }

    // On a storage shared with other writers: reads what they stored since this store last read
    // or wrote, and takes every entry this store has not changed since its last write. Runs
    // before every write and at the start of every batch (an operation then works on the
    // others' values, a coin balance say, not on a stale copy), and when the page hears that
    // another tab wrote. Does nothing on an unshared storage.
    void TakeOthersWrites();

    // Every entry, sorted by key, for the state dump.
    const std::map<std::string, PrefValue>& Entries() const { return entries_; }
    // The storage the store reads and writes.
    PrefStorage& Storage() { return *storage_; }

    // Makes `store` the app's store (nullptr clears it). The store clears itself on destruction.
    static void SetCurrent(PrefStore* store);
    // The app's store; aborts with a message naming the fix when none is set, in every build
    // type (no silent in-memory store: progress written there would be lost without a word).
    static PrefStore& Current();

    // Unflushed writes are written this long (real seconds) after the first of them, so the
    // handful of writes a level pass makes reach the disk in one save.
    static constexpr double kFlushDelaySeconds = 0.5;
    // A failed write is retried no sooner than this.
    static constexpr double kRetrySeconds = 1.0;

   private:
    void Load();
    // Leaves the store where it is and loads the fallback instead; `why` opens the log line.
    void LoadFallback(const std::string& why);
    bool Set(const std::string& key, PrefValue value);
    // Whether a new `key` fits: the app's own keys up to kMaxStoredPrefEntries in all, others up
    // to kMaxPrefEntries of their own.
    bool RoomFor(const std::string& key) const;
    bool WriteNow(bool quietIfRepeated);

    std::unique_ptr<PrefStorage> storage_;
    std::map<std::string, PrefValue> entries_;
    OwnKeys own_ = nullptr;  // no keys of its own: every key counts toward kMaxPrefEntries
    bool dirty_ = false;
    double clock_ = 0.0;       // real seconds summed over Tick calls
    double dirtySince_ = 0.0;  // clock_ at the first unflushed write
    bool lastWriteFailed_ = false;
    double lastFailureAt_ = 0.0;  // clock_ at the last failed write
    std::string lastError_;       // the last write error, to log a repeated failure only once
    int failedAttempts_ = 0;      // failed writes since the last success
    int openBatches_ = 0;         // Batch objects alive on this store
    // Shared storages only: the bytes last read or written, to tell another writer's store, and
    // the keys set since the last write, which keep this store's values.
    std::string lastSeen_;
    std::set<std::string> unwritten_;
    // The outermost open batch: the entries and dirty flag before it, and whether a write of it
    // was refused.
    std::map<std::string, PrefValue> beforeBatch_;
    bool dirtyBeforeBatch_ = false;
    bool batchRefused_ = false;
};

}  // namespace offramp

// The module's other public header (the file format); prefs.h is the module's umbrella.
#include "platform/prefs/prefs_format.h"  // IWYU pragma: export
