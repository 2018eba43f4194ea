// The preference store: everything the game remembers between sessions.
//
// A map from exact, case-sensitive text keys to typed values (32-bit int, 32-bit float or
// text). Writes change memory at once; the store reaches its storage on an explicit Save(), on
// FlushIfDirty() (pause, scene change, exit) and from Tick() within a second of the first
// unflushed write. A failed write keeps the changes in memory and is retried, so nothing is lost
// while the disk is full or read-only. A damaged store is reported, kept aside for inspection,
// and play goes on with every entry that could still be read.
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
#include <string>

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
    // Moves a damaged or unreadable store out of the way so the next Write does not destroy it.
    // Best effort; logs what it did.
    virtual void KeepAside(const std::string& reason) {}
    // Names the storage in log lines (a file path, "memory", ...).
    virtual std::string Describe() const = 0;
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
// store whole. A damaged file is kept aside as "<path>.damaged-<n>".
class FilePrefStorage : public PrefStorage {
   public:
    explicit FilePrefStorage(std::string path, std::shared_ptr<FileOps> ops = PosixFileOps());
    bool Read(std::string& bytes, std::string& error) override;
    bool Write(const std::string& bytes, std::string& error) override;
    void KeepAside(const std::string& reason) override;
    std::string Describe() const override { return path_; }

   private:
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
    void KeepAside(const std::string& reason) override;
    std::string Describe() const override { return "memory"; }

    std::string bytes;            // what a Read returns and a successful Write replaces
    bool failReads = false;       // Read fails while set
    bool failWrites = false;      // Write fails (and keeps `bytes`) while set
    int writeAttempts = 0;        // every Write call, failed or not
    int writes = 0;               // successful Write calls
    std::string keptAside;        // the bytes moved aside by the last KeepAside
    std::string keptAsideReason;  // the reason given to the last KeepAside
};

class PrefStore {
   public:
    // Loads the store at once. A damaged or unreadable store is logged as a warning naming the
    // storage and the fault, kept aside, and the readable entries are kept (and written back
    // soon, since the original has moved).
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
    // key beyond kMaxPrefEntries is refused with an error line (the store would not read back).
    void SetInt(const std::string& key, int32_t v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);

    // True when `key` holds a value of any kind.
    bool HasKey(const std::string& key) const;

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
    // Batches nest; only the outermost close writes.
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
    bool Set(const std::string& key, PrefValue value);
    bool WriteNow(bool quietIfRepeated);

    std::unique_ptr<PrefStorage> storage_;
    std::map<std::string, PrefValue> entries_;
    bool dirty_ = false;
    double clock_ = 0.0;       // real seconds summed over Tick calls
    double dirtySince_ = 0.0;  // clock_ at the first unflushed write
    bool lastWriteFailed_ = false;
    double lastFailureAt_ = 0.0;  // clock_ at the last failed write
    std::string lastError_;       // the last write error, to log a repeated failure only once
    int failedAttempts_ = 0;      // failed writes since the last success
    int openBatches_ = 0;         // Batch objects alive on this store
};

}  // namespace offramp

// The module's other public header (the file format); prefs.h is the module's umbrella.
#include "platform/prefs/prefs_format.h"  // IWYU pragma: export
