// Tests of the preference store: typed values and defaults, the stored format and how it copes
// with damage, the flush schedule, and crash safety of the file storage at every save step.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_format.h"

namespace offramp {
namespace {

namespace fs = std::filesystem;

// [SECTION] Helpers

// Captures log lines for the life of a test.
class LogCapture {
   public:
    LogCapture() { Log::AddSink(&sink_); }
    ~LogCapture() { Log::RemoveSink(&sink_); }
    // Matches the level exactly and `part` as a plain substring. An empty `part` is found at
    // position 0 of any text, so Count(level, "") counts every line of that level; the
    // temporary-name test uses this to show that a save gave no warning at all.
    int Count(LogLevel level, const std::string& part) const {
        int n = 0;
        for (const LogLine& line : sink_.lines) {
            if (line.level == level && line.text.find(part) != std::string::npos) ++n;
        }
        return n;
    }
    // An empty result means that no line of any level was captured. Tests compare it with "" to
    // show that a load or save was silent, and stream it after a failed expectation so that the
    // real messages can be seen.
    std::string All() const {
        std::string out;
        for (const LogLine& line : sink_.lines) {
            out += std::string("[") + LogLevelName(line.level) + "] " + line.text + "\n";
        }
        return out;
    }
    void Clear() { sink_.lines.clear(); }

   private:
    MemoryLogSink sink_;
};

// Copying the bytes with memcpy is the defined way to look at a float's representation. Comparing
// the result tells -0 from 0, which == treats as equal, and lets a NaN match itself, which == does
// not.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float FromBits(uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// Equal kind and value, floats compared by bit pattern.
bool SameEntries(const std::map<std::string, PrefValue>& a,
                 const std::map<std::string, PrefValue>& b, std::string& why) {
    // Equal sizes, together with every key of `a` being found in `b`, prove that both key sets are
    // the same, so no second pass over `b` is needed. `why` is written only when the answer is
    // false.
    if (a.size() != b.size()) {
        why = std::to_string(a.size()) + " entries vs " + std::to_string(b.size());
        return false;
    }
    for (const auto& [key, va] : a) {
        auto it = b.find(key);
        if (it == b.end()) {
            why = "missing key " + EscapePrefText(key);
            return false;
        }
        const PrefValue& vb = it->second;
        // Only the field that belongs to the kind is compared. The other two hold whatever
        // PrefValue starts with and take no part, so kinds must match first or the wrong field
        // would decide.
        bool same = va.kind == vb.kind && (va.kind == PrefKind::Int     ? va.i == vb.i
                                           : va.kind == PrefKind::Float ? Bits(va.f) == Bits(vb.f)
                                                                        : va.s == vb.s);
        if (!same) {
            why = "different value for " + EscapePrefText(key);
            return false;
        }
    }
    return true;
}

// True when every entry of `part` is in `whole` with the same value.
bool IsSubset(const std::map<std::string, PrefValue>& part,
              const std::map<std::string, PrefValue>& whole) {
    // Copies from `whole` just the keys that `part` has, then leaves the comparison to
    // SameEntries, so floats are judged by bit pattern here too. An empty `part` is a subset of
    // anything, which matters for stores cut before their first entry.
    std::map<std::string, PrefValue> picked;
    for (const auto& [key, value] : part) {
        auto it = whole.find(key);
        if (it == whole.end()) return false;
        picked.emplace(key, it->second);
    }
    std::string why;
    return SameEntries(part, picked, why);
}

PrefValue Int(int32_t v) {
    PrefValue p;
    p.kind = PrefKind::Int;
    p.i = v;
    return p;
}
PrefValue Float(float v) {
    PrefValue p;
    p.kind = PrefKind::Float;
    p.f = v;
    return p;
}
PrefValue Text(std::string v) {
    PrefValue p;
    p.kind = PrefKind::Text;
    p.s = std::move(v);
    return p;
}

// Goes through the public setters, so the store's own limits and dirty tracking apply just as they
// do for a caller in the app.
void Put(PrefStore& store, const std::string& key, const PrefValue& v) {
    switch (v.kind) {
        case PrefKind::Int:
            store.SetInt(key, v.i);
            break;
        case PrefKind::Float:
            store.SetFloat(key, v.f);
            break;
        case PrefKind::Text:
            store.SetString(key, v.s);
            break;
    }
}

// A store's worth of awkward values: extremes, float bit patterns that a decimal round trip
// or a locale would mangle, and texts full of the format's own separators.
std::map<std::string, PrefValue> AwkwardEntries() {
    // The empty key and the keys with tabs and newlines are there because keys need escaping as
    // much as texts do. The text with a nul byte is built with an explicit length of 6; built from
    // the literal alone it would end after "a".
    return {
        {"_ActiveLevel", Int(17)},
        {"int.min", Int(std::numeric_limits<int32_t>::min())},
        {"int.max", Int(std::numeric_limits<int32_t>::max())},
        {"int.minus-one", Int(-1)},
        {"_Sounds", Float(0.0001f)},
        {"float.negative-zero", Float(-0.0f)},
        {"float.smallest-denormal", Float(FromBits(0x00000001u))},
        {"float.max", Float(std::numeric_limits<float>::max())},
        {"float.-inf", Float(-std::numeric_limits<float>::infinity())},
        {"float.nan-with-payload", Float(FromBits(0x7fc12345u))},
        {"float.negative-nan", Float(FromBits(0xffc00001u))},
        {"UserName", Text("Zoë 東京 🚗")},
        {"text.empty", Text("")},
        {"text.newlines", Text("one\ntwo\r\nthree\n")},
        {"text.quotes", Text("say \"hi\" and 'bye' `now`")},
        {"text.separators", Text("tab\there \\t not a tab, \\x41 not an A, \\")},
        {"text.nul-and-controls", Text(std::string("a\0b\x01\x7f\xff", 6))},
        {"text.looks-like-a-line", Text("end\t3\t00000000\nint\tx\t1\t00000000")},
        {"", Int(5)},
        {"key with spaces", Int(1)},
        {"key\twith\ttabs\nand newline", Int(2)},
        {"ключ", Text("значение")},
    };
}

// A fresh folder for one test under the build's test scratch area.
std::string TempDir() {
    // gtest returns null here when no test is running, so TempDir may only be called from inside a
    // test body. The suite and test name give each test its own folder. Calling again in the same
    // test empties that folder, which the loops over cases rely on.
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Names of parameterised tests contain slashes, which would otherwise turn into nested
    // folders.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    fs::path dir = fs::path(OFFRAMP_TEST_TMP) / "prefs" / name;
    std::error_code ec;
    // A run that stopped inside the read-only folder test leaves a folder whose contents
    // remove_all could not delete, so the owner's rights are added back first. The error is
    // ignored because on a first run the folder does not exist yet.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
    // Unlike the two calls above, this one takes no error code, so a scratch folder that cannot be
    // made throws and fails the test here and not later in a confusing place.
    fs::create_directories(dir);
    return dir.string();
}

// A file that is missing or cannot be opened gives an empty string, the same as an empty file.
// Callers compare the result with content that is not empty, so a missing file still shows up as a
// mismatch.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Each call builds a new storage and a new store on the path, which stands for a restart of the
// app. In a form such as OpenFile(path)->GetInt(key), the store lives only until the end of that
// statement.
std::unique_ptr<PrefStore> OpenFile(const std::string& path,
                                    std::shared_ptr<FileOps> ops = PosixFileOps()) {
    return std::make_unique<PrefStore>(std::make_unique<FilePrefStorage>(path, std::move(ops)));
}

// An entry line with a correct checksum, to reach the checks that come after it.
std::string SignedLine(const std::string& body) {
    char crc[16];
    // The checksum covers the body without the tab and newline that follow it. It is written as
    // eight lowercase digits padded with zeros, so with the closing nul it takes 9 of the 16
    // bytes.
    std::snprintf(crc, sizeof crc, "%08x", Crc32(body));
    return body + "\t" + crc + "\n";
}

// A whole store around the given entry lines, with an end line whose checksum is right and
// whose count is `count` (the number of lines unless given).
std::string SignedStore(const std::vector<std::string>& bodies, int count = -1) {
    std::string out = "offramp-prefs 1\n";
    for (const std::string& body : bodies) out += SignedLine(body);
    char crc[16];
    // The closing checksum covers the header and all entry lines with their newlines, but not the
    // end line itself, so it has to be taken before that line is added.
    std::snprintf(crc, sizeof crc, "%08x", Crc32(out));
    // Passing a count lets a test claim a wrong number of entries while every checksum stays
    // right. With one body and a count of 2, the count is the only thing wrong with the store.
    if (count < 0) count = static_cast<int>(bodies.size());
    return out + "end\t" + std::to_string(count) + "\t" + crc + "\n";
}

// A store of a later format version, whole and with every checksum right, holding `lines`.
std::string NewerStore(const std::string& lines) {
    std::string out = "offramp-prefs 2\n" + lines;
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", Crc32(out));
    // The end line claims exactly one entry whatever `lines` holds, so callers pass a single entry
    // line. With count and checksum right, the version number is the only reason left to turn the
    // store down.
    return out + "end\t1\t" + crc + "\n";
}

// [SECTION] Values, defaults and keys

TEST(PrefStore, EveryKindReadsBackBitForBitAfterAReloadFromMemoryAndFromAFile) {
    const auto expected = AwkwardEntries();
    const std::string dir = TempDir();
    // Memory goes first and does not touch the path, so the file pass starts with no file there.
    // That an absent file is a silent fresh start is part of what the empty log below checks.
    for (bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "file" : "memory");
        const std::string path = dir + "/prefs.txt";
        // For a file the `bytes` argument is ignored and the path itself carries the content over.
        // For memory the bytes have to be handed on by the test, because a MemoryPrefStorage dies
        // with the store that owns it.
        auto makeStorage = [&](const std::string& bytes) -> std::unique_ptr<PrefStorage> {
            if (onDisk) return std::make_unique<FilePrefStorage>(path);
            return std::make_unique<MemoryPrefStorage>(bytes);
        };
        LogCapture log;
        std::string stored;
        {
            PrefStore store(makeStorage(""));
            for (const auto& [key, value] : expected) Put(store, key, value);
            ASSERT_TRUE(store.Save());
            // Copied out while the store is alive; a reference into the memory storage would
            // dangle after the closing brace.
            stored = onDisk ? ReadFileBytes(path)
                            : static_cast<MemoryPrefStorage&>(store.Storage()).bytes;
        }
        PrefStore reloaded(makeStorage(stored));
        std::string why;
        EXPECT_TRUE(SameEntries(reloaded.Entries(), expected, why)) << why;
        EXPECT_FALSE(reloaded.IsDirty());
        EXPECT_EQ(log.All(), "");
        EXPECT_EQ(reloaded.GetInt("int.min"), std::numeric_limits<int32_t>::min());
        EXPECT_EQ(Bits(reloaded.GetFloat("float.nan-with-payload")), 0x7fc12345u);
        EXPECT_EQ(reloaded.GetString("text.nul-and-controls"), std::string("a\0b\x01\x7f\xff", 6));
        // The stored form is plain ASCII, one line per entry, whatever the texts hold.
        for (char c : stored) {
            unsigned char u = static_cast<unsigned char>(c);
            EXPECT_TRUE(c == '\n' || c == '\t' || (u >= 0x20 && u < 0x7f)) << int(u);
        }
        if (onDisk) {
            EXPECT_FALSE(fs::exists(path + ".tmp"));
        }
    }
}

// Reading must have no side effects: asking for an absent key neither creates it nor makes the
// store dirty. A key that holds another kind counts as absent for that getter, with no conversion.
// The float 0.0001 read as an int gives the default 7, not a rounded 0.
TEST(PrefStore, AbsentKeysAndKeysOfAnotherKindReadTheDefault) {
    PrefStore store(std::make_unique<MemoryPrefStorage>());
    EXPECT_EQ(store.GetInt("_ActiveLevel"), 0);
    EXPECT_EQ(store.GetInt("_ActiveLevel", 1), 1);
    EXPECT_EQ(store.GetFloat("_Sounds", 1.0f), 1.0f);
    EXPECT_EQ(store.GetString("nextLifeTime"), "");
    EXPECT_EQ(store.GetString("UserName", "Guest"), "Guest");
    EXPECT_FALSE(store.HasKey("_ActiveLevel"));
    EXPECT_FALSE(store.IsDirty());

    store.SetFloat("_Sounds", 0.0001f);
    EXPECT_TRUE(store.HasKey("_Sounds"));
    EXPECT_EQ(store.GetInt("_Sounds", 7), 7);
    EXPECT_EQ(store.GetString("_Sounds", "d"), "d");
    EXPECT_EQ(store.GetFloat("_Sounds", 1.0f), 0.0001f);

    // A write of another kind replaces the kind too.
    store.SetInt("_Sounds", 3);
    EXPECT_EQ(store.GetInt("_Sounds", 7), 3);
    EXPECT_EQ(store.GetFloat("_Sounds", 1.0f), 1.0f);
    store.SetString("_Sounds", "loud");
    EXPECT_EQ(store.GetInt("_Sounds", 7), 7);
    EXPECT_EQ(store.GetString("_Sounds"), "loud");
    // The three kinds share one set of keys, so three writes of different kinds to "_Sounds" leave
    // a single entry, not one per kind.
    EXPECT_EQ(store.Entries().size(), 1u);
}

TEST(PrefStore, KeysAreComparedExactlyWithCaseAndUnderscores) {
    PrefStore store(std::make_unique<MemoryPrefStorage>());
    store.SetInt("_Coins", 1);
    store.SetInt("_coins", 2);
    store.SetInt("Coins", 3);
    store.SetInt("_Coins ", 4);
    EXPECT_EQ(store.GetInt("_Coins"), 1);
    EXPECT_EQ(store.GetInt("_coins"), 2);
    EXPECT_EQ(store.GetInt("Coins"), 3);
    EXPECT_EQ(store.GetInt("_Coins "), 4);
    EXPECT_FALSE(store.HasKey("_COINS"));
    EXPECT_EQ(store.Entries().size(), 4u);
}

TEST(PrefStore, AWriteShowsAtOnceAndOnlyAChangedValueMakesTheStoreDirty) {
    PrefStore store(std::make_unique<MemoryPrefStorage>());
    store.SetInt("_Coins", 25);
    EXPECT_EQ(store.GetInt("_Coins"), 25);
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());

    // Writing the value that is already stored must not schedule a flush; otherwise code that sets
    // the same value in every frame would cause a disk write each second.
    store.SetInt("_Coins", 25);
    EXPECT_FALSE(store.IsDirty());
    store.SetFloat("f", 0.0f);
    ASSERT_TRUE(store.Save());
    store.SetFloat("f", 0.0f);
    EXPECT_FALSE(store.IsDirty());
    // -0 is another bit pattern and must be stored as such.
    store.SetFloat("f", -0.0f);
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.Save());
    store.SetInt("_Coins", 24);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetInt("_Coins"), 24);
}

TEST(PrefStore, KeysAndTextsBeyondTheLimitsAreRefusedWithAnErrorAndTheOldValueKept) {
    LogCapture log;
    PrefStore store(std::make_unique<MemoryPrefStorage>());
    store.SetString("UserName", "Ada");
    ASSERT_TRUE(store.Save());

    // One byte over the limit is refused whole, not cut to fit, and the earlier value "Ada" stays.
    // The key below is treated the same way. Both messages end alike, which is why a single search
    // finds two errors.
    store.SetString("UserName", std::string(kMaxPrefTextBytes + 1, 'x'));
    EXPECT_EQ(store.GetString("UserName"), "Ada");
    store.SetInt(std::string(kMaxPrefKeyBytes + 1, 'k'), 1);
    EXPECT_EQ(store.Entries().size(), 1u);
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(log.Count(LogLevel::Error, "limit; the value was not stored"), 2) << log.All();

    // Exactly at the limits is fine.
    store.SetString(std::string(kMaxPrefKeyBytes, 'k'), std::string(kMaxPrefTextBytes, 'x'));
    EXPECT_EQ(store.GetString(std::string(kMaxPrefKeyBytes, 'k')).size(), kMaxPrefTextBytes);
}

TEST(PrefStore, AStoreFilledToEveryLimitStillReadsBack) {
    // The reader's size bound must cover the largest store the writer can produce, with
    // every byte needing the longest escape.
    LogCapture log;
    PrefStore store(std::make_unique<MemoryPrefStorage>());
    for (size_t n = 0; n < kMaxPrefEntries; ++n) {
        // The number at the front keeps the keys distinct, and resize cuts each one back to
        // exactly the limit. The filler byte \x01 has to be stored as a four-character \x escape,
        // so keys and texts grow about fourfold in the stored form.
        std::string key = std::to_string(n) + std::string(kMaxPrefKeyBytes, '\x01');
        key.resize(kMaxPrefKeyBytes);
        store.SetString(key, std::string(kMaxPrefTextBytes, '\x01'));
    }
    // The store is at its entry limit, so a new key is refused with an error even though it is
    // tiny. The entries already held are not affected and the save below must still succeed.
    store.SetInt("one too many", 1);
    EXPECT_EQ(
        log.Count(LogLevel::Error, "already holds " + std::to_string(kMaxPrefEntries) + " keys"), 1)
        << log.All();
    ASSERT_TRUE(store.Save());
    const std::string& bytes = static_cast<MemoryPrefStorage&>(store.Storage()).bytes;
    EXPECT_LE(bytes.size(), kMaxPrefStoreBytes);
    PrefParseResult parsed = ParsePrefs(bytes);
    EXPECT_FALSE(parsed.Damaged()) << parsed.Summary();
    std::string why;
    EXPECT_TRUE(SameEntries(parsed.entries, store.Entries(), why)) << why;
}

// The store's destructor has to withdraw itself, or Current would hand out a reference to a dead
// object. EXPECT_DEATH runs the call in a child process and looks for "SetCurrent" in what it
// prints while dying.
TEST(PrefStore, CurrentIsTheStoreSetAndIsClearedWhenThatStoreIsDestroyed) {
    {
        PrefStore store(std::make_unique<MemoryPrefStorage>());
        PrefStore::SetCurrent(&store);
        EXPECT_EQ(&PrefStore::Current(), &store);
    }
    EXPECT_DEATH(PrefStore::Current(), "SetCurrent");
}

// [SECTION] The stored format

TEST(PrefFormat, AStoreWrittenByThisVersionHasAStableFormWithStandardChecksums) {
    // Checksums computed independently (zlib's crc32); this is what players' files hold, so
    // a change here must stay readable.
    const std::string stored =
        "offramp-prefs 1\n"
        "text\tUserName\tZo\\xc3\\xab \"A\"\\n\ta3bb65e5\n"
        "int\t_Coins\t-25\t9913fc36\n"
        "float\t_Sounds\t38d1b717\te5df688b\n"
        "end\t3\tcd1eb06c\n";
    // Entries are stored in the map's byte order, not in the order listed: 'U' (0x55) sorts before
    // '_' (0x5f), so the line for UserName comes first. The float is stored as its bit pattern,
    // 38d1b717 for 0.0001f, which keeps decimal rounding and locales out of it.
    std::map<std::string, PrefValue> entries = {
        {"UserName", Text("Zoë \"A\"\n")}, {"_Coins", Int(-25)}, {"_Sounds", Float(0.0001f)}};
    EXPECT_EQ(SerializePrefs(entries), stored);
    PrefParseResult parsed = ParsePrefs(stored);
    EXPECT_FALSE(parsed.Damaged()) << parsed.Summary();
    std::string why;
    EXPECT_TRUE(SameEntries(parsed.entries, entries, why)) << why;
    // Besides the empty store, this compares the test's own SignedStore helper with the real
    // writer. If the format changes and the helper does not, this line fails first.
    EXPECT_EQ(SerializePrefs({}), SignedStore({}));
    EXPECT_FALSE(ParsePrefs(SignedStore({})).Damaged());
}

TEST(PrefFormat, EveryCutOffStoreIsReportedAndYieldsOnlyIntactEntries) {
    const auto original = AwkwardEntries();
    const std::string whole = SerializePrefs(original);
    size_t previous = 0;
    // Starts at 1 because an empty input is a fresh store, not a cut one. The last length is one
    // short of the whole, so even a store that lacks nothing but its final newline has to be
    // reported.
    for (size_t length = 1; length < whole.size(); ++length) {
        PrefParseResult parsed = ParsePrefs(std::string_view(whole).substr(0, length));
        ASSERT_TRUE(parsed.Damaged()) << "cut at " << length;
        ASSERT_TRUE(IsSubset(parsed.entries, original)) << "cut at " << length;
        // Cutting later never loses entries that an earlier cut kept.
        ASSERT_GE(parsed.entries.size(), previous) << "cut at " << length;
        previous = parsed.entries.size();
    }
    // Cut just before the end line, every entry is still there.
    EXPECT_EQ(previous, original.size());
    // The raw text "end" plus a tab can only be the real end line here: the entry whose text
    // imitates one has its tabs escaped when it is stored.
    PrefParseResult cut = ParsePrefs(std::string_view(whole).substr(0, whole.rfind("end\t")));
    EXPECT_NE(cut.Summary().find("cut short"), std::string::npos) << cut.Summary();
}

// Tries each single-bit change of a small store, eight parses per byte. Two things must hold
// together: the damage is noticed, and what is still returned is a subset of the original, so a
// flipped digit cannot come back as a believable but wrong number.
TEST(PrefFormat, EveryFlippedBitIsReportedAndNeverYieldsAWrongValue) {
    std::map<std::string, PrefValue> original = {{"_ActiveLevel", Int(17)},
                                                 {"_Sounds", Float(0.0001f)},
                                                 {"UserName", Text("Zoë\tx")},
                                                 {"_Coins", Int(-250)}};
    const std::string whole = SerializePrefs(original);
    for (size_t at = 0; at < whole.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = whole;
            damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
            PrefParseResult parsed = ParsePrefs(damaged);
            ASSERT_TRUE(parsed.Damaged()) << "byte " << at << " bit " << bit;
            ASSERT_TRUE(IsSubset(parsed.entries, original)) << "byte " << at << " bit " << bit;
            // A version digit flipped into a later version fails the whole-store checksum, so
            // it is damage like any other and the intact entries are kept.
            ASSERT_FALSE(parsed.newerVersion) << "byte " << at << " bit " << bit;
            // At most the two lines a flipped newline joins are lost.
            ASSERT_GE(parsed.entries.size(), original.size() - 2) << "byte " << at;
        }
    }
}

TEST(PrefFormat, MalformedStoresAreReportedWithWhatIsWrong) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;       // part of the summary
        size_t readableEntries;  // entries still read
    };
    const std::string good = SignedLine("int\tgood\t1");
    // Where the fault sits inside an entry, SignedStore gives it correct checksums, so the parser
    // gets past those and reaches the check under test. The int 2147483648 is one above the 32-bit
    // maximum. The substr(16) call drops the 16-byte header line "offramp-prefs 1\n" so that
    // another header can be put in front.
    std::vector<Case> cases = {
        {"zero bytes of binary", std::string(64, '\0'), "not a preference store header", 0},
        {"blank lines", "\n\n\n", "not a preference store header", 0},
        {"header only", "offramp-prefs 1\n", "cut short", 0},
        {"json instead", "{\"_Coins\": 5}\n", "not a preference store header", 0},
        {"damaged header, intact entry", "offramp-prefz 1\n" + good, "header", 1},
        {"newer format", NewerStore(good), "format version 2", 0},
        {"header digit flipped to a newer version",
         "offramp-prefs 3\n" + SignedStore({"int\tgood\t1"}).substr(16), "damaged header", 1},
        {"int out of range", SignedStore({"int\tbig\t2147483648", "int\tgood\t1"}),
         "not a 32-bit integer", 1},
        {"int with junk", SignedStore({"int\tbad\t12abc"}), "not a 32-bit integer", 0},
        {"float too short", SignedStore({"float\tf\t3f80000"}), "not 8 hex digits", 0},
        {"unknown kind", SignedStore({"bool\tb\t1", "int\tgood\t1"}), "unknown kind", 1},
        {"lone backslash", SignedStore({"text\tt\tabc\\"}), "lone backslash", 0},
        {"bad \\x escape", SignedStore({"text\tt\t\\xg1"}), "two hex digits", 0},
        {"unknown escape", SignedStore({"text\tt\\q\tv"}), "unknown escape", 0},
        {"raw carriage return", SignedStore({"text\tt\ta\rb"}), "carriage return", 0},
        {"text over the limit",
         SignedStore({"text\tt\t" + std::string(kMaxPrefTextBytes + 1, 'x'), "int\tgood\t1"}),
         "longer than the limit", 1},
        {"duplicate key", SignedStore({"int\tgood\t1", "int\tgood\t2"}), "appears again", 1},
        {"missing field", SignedStore({"int\tgood"}), "not an entry", 0},
        {"data after the end", SignedStore({"int\tgood\t1"}) + good, "after the end line", 1},
        {"lost line", SignedStore({"int\tgood\t1"}, 2), "counts 2 entries but 1", 1},
        {"end line checksum wrong", "offramp-prefs 1\n" + good + "end\t1\t00000000\n",
         "checksum does not match", 1},
        {"too large", std::string(kMaxPrefStoreBytes + 1, 'a'), "byte limit", 0},
    };
    // Swapping two intact lines must show through the whole-store checksum.
    {
        std::string a = SignedLine("int\ta\t1"), b = SignedLine("int\tb\t2");
        std::string swapped = SignedStore({"int\ta\t1", "int\tb\t2"});
        // Both entry lines keep their own valid checksums and the count of 2 still holds, so
        // nothing but the checksum over the whole store can notice the swap. Both entries stay
        // readable, since each line is intact in itself.
        swapped.replace(16, a.size() + b.size(), b + a);
        cases.push_back({"reordered lines", swapped, "checksum does not match", 2});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefParseResult parsed = ParsePrefs(c.bytes);
        EXPECT_TRUE(parsed.Damaged());
        EXPECT_NE(parsed.Summary().find(c.fault), std::string::npos) << parsed.Summary();
        EXPECT_EQ(parsed.entries.size(), c.readableEntries) << parsed.Summary();
        // In the case with a duplicate key this shows which one wins: the first line, with value
        // 1, is kept and the later 2 is reported. The count guard skips cases whose surviving
        // entries have other names.
        if (c.readableEntries == 1 && parsed.entries.count("good")) {
            EXPECT_EQ(parsed.entries.at("good").i, 1);
        }
    }
}

TEST(PrefFormat, RandomAndMutatedInputNeverCrashesAndDescribesBoundedFaults) {
    // The fixed seed makes every run use the same 3000 inputs, so a failure can be repeated.
    Random random(12345);
    const std::string whole = SerializePrefs(AwkwardEntries());
    for (int round = 0; round < 3000; ++round) {
        std::string input;
        if (round % 2 == 0) {
            // Random bytes biased toward the format's own characters.
            const char alphabet[] = "\t\n\\x0f9end int float text offramp-prefs 1";
            int length = random.Range(0, 300);
            for (int i = 0; i < length; ++i) {
                input.push_back(random.Range(0, 4) == 0
                                    ? static_cast<char>(random.NextU32())
                                    : alphabet[random.Range(0, sizeof alphabet - 1)]);
            }
        } else {
            // A real store with a few bytes overwritten, deleted or duplicated.
            input = whole;
            // The loop also stops once the input is empty, because erasing can use it all up and
            // there would then be no position left to pick. Positions are drawn with the size as
            // upper bound, which relies on Range leaving that bound out.
            for (int edits = random.Range(1, 5); edits > 0 && !input.empty(); --edits) {
                size_t at = static_cast<size_t>(random.Range(0, static_cast<int>(input.size())));
                switch (random.Range(0, 3)) {
                    case 0:
                        input[at] = static_cast<char>(random.NextU32());
                        break;
                    case 1:
                        // May ask for more bytes than are left after `at`; std::string::erase then
                        // stops at the end.
                        input.erase(at, static_cast<size_t>(random.Range(1, 20)));
                        break;
                    default:
                        // The substr call makes its own copy of up to 10 bytes first, so inserting
                        // into the same string does not disturb the source. The result is a
                        // repeated piece, which can yield duplicate keys or half lines.
                        input.insert(at, input.substr(at, 10));
                        break;
                }
            }
        }
        PrefParseResult parsed = ParsePrefs(input);
        // Both the list of problems and the number of entries have an upper bound, however bad the
        // input is, so a damaged file cannot flood the log or the memory. The entry bound is the
        // larger one, which includes the room kept for the app's own keys.
        ASSERT_LE(parsed.problems.size(), kMaxReportedPrefProblems);
        ASSERT_LE(parsed.entries.size(), kMaxStoredPrefEntries);
        if (parsed.Damaged()) {
            ASSERT_FALSE(parsed.Summary().empty());
        }
        // Whatever was read, writing it again gives a store that reads back unchanged.
        PrefParseResult again = ParsePrefs(SerializePrefs(parsed.entries));
        std::string why;
        ASSERT_FALSE(again.Damaged()) << again.Summary();
        ASSERT_TRUE(SameEntries(again.entries, parsed.entries, why)) << why;
    }
}

// [SECTION] Flush schedule

constexpr double kFrame = 1.0 / 60.0;

struct MemoryStore {
    // Not owned. It points into the storage that `store` owns and is valid only as long as that
    // store lives.
    MemoryPrefStorage* storage;
    std::unique_ptr<PrefStore> store;
};

MemoryStore OpenMemory(std::string bytes = "") {
    auto storage = std::make_unique<MemoryPrefStorage>(std::move(bytes));
    // Taken before the move below, after which the local unique_ptr is empty and the storage
    // belongs to the store.
    MemoryPrefStorage* raw = storage.get();
    return {raw, std::make_unique<PrefStore>(std::move(storage))};
}

TEST(PrefStoreTick, NothingIsWrittenBeforeAnyWrite) {
    auto [storage, store] = OpenMemory(SerializePrefs({{"_Coins", Int(3)}}));
    // Ten seconds of frames, far longer than the flush delay, so a store that wrote merely because
    // time had passed would be caught. Save on a clean store reports success without touching the
    // storage.
    for (int i = 0; i < 600; ++i) store->Tick(kFrame);
    store->FlushIfDirty();
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(storage->writeAttempts, 0);
}

TEST(PrefStoreTick, WritesAreFlushedTogetherWithinASecondOfTheFirstWrite) {
    for (double frame : {kFrame, 0.1, 0.45}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        auto [storage, store] = OpenMemory();
        // Time that passes while the store is clean must not count towards the delay. If it did,
        // the first write would be flushed too early and the second one, a frame later, would need
        // a write of its own.
        store->Tick(frame * 3.5);
        store->SetInt("_PlayerScore", 10);
        double sinceFirstWrite = 0.0;
        bool wroteSecond = false;
        // The second limit ends the loop if no flush ever comes, so the test fails on the
        // expectations below and does not hang.
        while (storage->writes == 0 && sinceFirstWrite < 5.0) {
            store->Tick(frame);
            sinceFirstWrite += frame;
            // A write in the next frames joins the same flush.
            if (!wroteSecond) store->SetInt("_ActiveLevel", 4);
            wroteSecond = true;
        }
        // The long frames make this strict. At 0.45 seconds a frame, ticks end at 0.45, 0.90 and
        // 1.35, so the store has to write at the 0.90 tick; waiting until a full second has gone
        // by would be too late.
        EXPECT_LE(sinceFirstWrite, 1.0);
        EXPECT_EQ(storage->writeAttempts, 1);
        EXPECT_FALSE(store->IsDirty());
        PrefParseResult parsed = ParsePrefs(storage->bytes);
        EXPECT_EQ(parsed.entries.size(), 2u);

        // A later write starts its own second; a clean store is not written again.
        for (int i = 0; i < 100; ++i) store->Tick(frame);
        EXPECT_EQ(storage->writeAttempts, 1);
        store->SetInt("_PlayerScore", 11);
        for (double t = 0.0; t <= 1.0; t += frame) store->Tick(frame);
        EXPECT_EQ(storage->writes, 2);
    }
}

TEST(PrefStoreTick, AFailedWriteStaysDirtyAndIsRetriedAtMostOncePerSecondUntilItSucceeds) {
    LogCapture log;
    auto [storage, store] = OpenMemory();
    // The memory storage counts writeAttempts for each try and writes for those that succeed, so
    // with failWrites set only the first one grows.
    storage->failWrites = true;
    store->SetInt("_Coins", 40);
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(store->IsDirty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Could not write the preference store \"memory\""), 1);

    std::vector<double> attempts;
    double clock = 0.0;
    for (int i = 0; i < 5 * 60; ++i) {
        int before = storage->writeAttempts;
        store->Tick(kFrame);
        clock += kFrame;
        if (storage->writeAttempts != before) attempts.push_back(clock);
    }
    // Five seconds are simulated, but each gap may run over by up to one frame. Five gaps could
    // then take 5.08 seconds, so only four retries are certain.
    ASSERT_GE(attempts.size(), 4u);
    // The failed Save happened at clock 0 and starts the first retry interval, so the first gap is
    // measured from there. The 1e-9 in the bounds absorbs the rounding of adding 1/60 many times.
    double previous = 0.0;  // the failed Save
    for (double at : attempts) {
        EXPECT_GE(at - previous, 1.0 - 1e-9);
        EXPECT_LE(at - previous, 1.0 + kFrame + 1e-9);
        previous = at;
    }
    // The retries repeat the same failure; it is logged once, not every second.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Could not write"), 1) << log.All();
    EXPECT_TRUE(store->IsDirty());

    storage->failWrites = false;
    store->SetInt("_Coins", 41);
    for (double t = 0.0; t <= 1.0 + kFrame; t += kFrame) store->Tick(kFrame);
    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(storage->writes, 1);
    EXPECT_EQ(ParsePrefs(storage->bytes).entries.at("_Coins").i, 41);
    // The failed Save counts as well as the retries: with four retries the message has to say 5
    // failed attempts.
    const std::string failures = std::to_string(attempts.size() + 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "after " + failures + " failed attempts"), 1) << log.All();
}

TEST(PrefStoreTick, FlushIfDirtyWritesAtOnceAndOnlyWhenSomethingChanged) {
    auto [storage, store] = OpenMemory();
    store->FlushIfDirty();
    EXPECT_EQ(storage->writeAttempts, 0);
    store->SetString("nextLifeTime", "1/5/2026 9:30:00 AM");
    store->FlushIfDirty();
    EXPECT_EQ(storage->writes, 1);
    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(ParsePrefs(storage->bytes).entries.at("nextLifeTime").s, "1/5/2026 9:30:00 AM");
}

TEST(PrefStoreTick, ABatchHoldsEverySaveUntilItsOutermostCloseAndThenWritesOnce) {
    auto [storage, store] = OpenMemory();
    {
        PrefStore::Batch outer(*store);
        store->SetInt("DailyCalendar_LastIndex", 3);
        // Inside a batch Save returns true although nothing has been written; true means only that
        // the save was accepted. Code that needs the data on disk has to wait until the outermost
        // batch has closed.
        EXPECT_TRUE(store->Save());
        {
            PrefStore::Batch inner(*store);
            store->SetInt("Coins", 150);
            store->FlushIfDirty();
        }
        // Five seconds in one tick is well past the flush delay, so this shows that the schedule
        // is held back too, and not just the direct saves. Closing the inner batch just before
        // must not have written anything either.
        store->Tick(5.0);
        EXPECT_EQ(storage->writeAttempts, 0) << "a save inside a batch reached the storage";
        EXPECT_TRUE(store->IsDirty());
    }
    EXPECT_EQ(storage->writes, 1);
    EXPECT_FALSE(store->IsDirty());
    const auto entries = ParsePrefs(storage->bytes).entries;
    EXPECT_EQ(entries.at("DailyCalendar_LastIndex").i, 3);
    EXPECT_EQ(entries.at("Coins").i, 150);

    // A batch whose write fails leaves the changes dirty for the usual retry.
    storage->failWrites = true;
    {
        PrefStore::Batch batch(*store);
        store->SetInt("Coins", 200);
    }
    EXPECT_TRUE(store->IsDirty());
    storage->failWrites = false;
    // A single tick as long as the retry interval is enough; the time need not arrive in small
    // frames.
    store->Tick(PrefStore::kRetrySeconds);
    EXPECT_EQ(ParsePrefs(storage->bytes).entries.at("Coins").i, 200);
}

// The app's own keys in these tests: "Own_0" ... "Own_255", the room's worth.
bool IsTestOwnKey(std::string_view key) {
    // substr(0, 4) copes with shorter keys, and passing this test guarantees that substr(4) below
    // stays in range.
    if (key.substr(0, 4) != "Own_") return false;
    const std::string n(key.substr(4));
    // The order of the checks matters: stoi is reached only with one to three digits, so it can
    // neither throw nor overflow. "Own_" alone fails as empty, and "Own_256" fails the comparison
    // with a room of 256.
    return !n.empty() && n.size() <= 3 && std::all_of(n.begin(), n.end(), ::isdigit) &&
           std::stoi(n) < int(kPrefRoomForOwnKeys);
}

// Other keys (another build's, a hand-edited file's) fill a store to its limit; the app's own
// keys still find room, in memory, on disk and after a restart, and others still do not.
TEST(PrefStore, AStoreFullOfOtherKeysStillTakesTheAppsOwnKeys) {
    // The first store never calls KeepRoomFor, so it can be filled with 1024 other keys. Its bytes
    // then serve as the full file that the app finds at its next start.
    std::string full;
    {
        auto [storage, store] = OpenMemory();
        for (size_t i = 0; i < kMaxPrefEntries; ++i) store->SetInt("other" + std::to_string(i), 1);
        ASSERT_TRUE(store->Save());
        full = storage->bytes;
    }
    auto [storage, store] = OpenMemory(full);
    store->KeepRoomFor(&IsTestOwnKey);
    LogCapture log;
    store->SetInt("one other too many", 1);
    EXPECT_FALSE(store->HasKey("one other too many"));
    EXPECT_EQ(log.Count(LogLevel::Error, "already holds 1024 keys"), 1) << log.All();
    {
        // A level pass on the full store: all of it is stored.
        PrefStore::Batch pass(*store);
        // Adds 256 new keys to a store that already holds 1024, giving the 1280 entries checked
        // below. They go in as one batch, where a single refusal would undo them all.
        for (size_t i = 0; i < kPrefRoomForOwnKeys; ++i)
            store->SetInt("Own_" + std::to_string(i), int(i));
    }
    // The one match is the refusal of "one other too many" from before the batch, so none of the
    // 256 own keys was turned down.
    EXPECT_EQ(log.Count(LogLevel::Error, "not stored"), 1) << log.All();
    EXPECT_EQ(store->GetInt("Own_255"), 255);
    EXPECT_FALSE(store->IsDirty());
    PrefParseResult parsed = ParsePrefs(storage->bytes);
    EXPECT_FALSE(parsed.Damaged()) << parsed.Summary();
    EXPECT_EQ(parsed.entries.size(), kMaxStoredPrefEntries);
    EXPECT_EQ(parsed.entries.at("Own_7").i, 7);
    EXPECT_EQ(parsed.entries.count("other1023"), 1u) << "the others stay";
    // After a restart the store reads whole, and still refuses a new other key.
    auto [again, reopened] = OpenMemory(storage->bytes);
    // The rule for own keys is set on the store object, so it has to be given again after each
    // open. The entries beyond 1024 must still load whole, while a new key of another kind of
    // owner is refused.
    reopened->KeepRoomFor(&IsTestOwnKey);
    EXPECT_EQ(reopened->Entries().size(), kMaxStoredPrefEntries);
    reopened->SetInt("other1024", 1);
    EXPECT_FALSE(reopened->HasKey("other1024"));
    reopened->SetInt("Own_3", 30);
    EXPECT_EQ(reopened->GetInt("Own_3"), 30) << "an own key already stored changes as ever";
}

TEST(PrefStoreTick, ABatchWithARefusedWriteStoresNoneOfItsValuesAndSaysSo) {
    auto [storage, store] = OpenMemory();
    // Stops one short of the limit, leaving the last slot for Daily_Streak. The store is then
    // exactly full: existing keys can still change, but no new key fits.
    for (size_t i = 0; i + 1 < kMaxPrefEntries; ++i) store->SetInt("k" + std::to_string(i), 1);
    store->SetInt("Daily_Streak", 4);
    ASSERT_TRUE(store->Save());
    const std::string before = storage->bytes;
    LogCapture log;
    {
        // A daily pass on a full store: the streak changes, the last solved day is a new key
        // and finds no room.
        PrefStore::Batch pass(*store);
        store->SetInt("Daily_Streak", 5);
        // The refusal comes after the streak has already been changed in memory, so the batch has
        // to remember the old value 4 to put it back. Keeping only the first write would leave a
        // new streak without the day that it belongs to.
        store->SetString("Daily_LastSolved", "2026-01-06");
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "none of the operation's values were stored"), 1)
        << log.All();
    EXPECT_EQ(store->GetInt("Daily_Streak"), 4) << "the change that fitted is put back too";
    EXPECT_FALSE(store->HasKey("Daily_LastSolved"));
    // After the values are put back the store equals what was last saved, so there is nothing to
    // flush and the stored bytes stay as they were.
    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(storage->bytes, before);
    // A batch whose writes all fit lands whole, as before.
    {
        PrefStore::Batch pass(*store);
        store->SetInt("Daily_Streak", 5);
        store->SetInt("k0", 2);
    }
    EXPECT_EQ(ParsePrefs(storage->bytes).entries.at("Daily_Streak").i, 5);
}

TEST(PrefStoreTick, ClosingADirtyStoreWritesItAndSaysSoWhenItCannot) {
    const std::string dir = TempDir();
    {
        auto store = OpenFile(dir + "/prefs.txt");
        // No Save and no Tick follow: the destructor alone has to bring the value to disk. The
        // read below passes 5 as default, so 4 can only have come from the file.
        store->SetInt("currentLives", 4);
    }
    EXPECT_EQ(OpenFile(dir + "/prefs.txt")->GetInt("currentLives", 5), 4);

    LogCapture log;
    auto [failing, doomed] = OpenMemory();
    failing->failWrites = true;
    doomed->SetInt("currentLives", 3);
    // Destroys the storage along with the store, so `failing` must not be used after this line.
    // There is no later retry once the store is gone, which is why the message is an error and not
    // the usual warning.
    doomed.reset();
    EXPECT_EQ(log.Count(LogLevel::Error, "could not be written; they are lost"), 1) << log.All();
}

// [SECTION] Damaged and unreadable stores

TEST(PrefStoreFile, ADamagedFileIsCopiedAsideAndWhatCouldBeReadIsWrittenBackBeforePlay) {
    const std::map<std::string, PrefValue> original = {
        {"_ActiveLevel", Int(12)}, {"_Coins", Int(300)}, {"_Sounds", Float(0.0001f)}};
    struct Case {
        const char* name;
        // Takes the bytes of a healthy file and returns the damaged ones.
        std::function<std::string(const std::string&)> damage;
        const char* fault;
        std::vector<std::string> survivors;
    };
    const std::vector<Case> cases = {
        {"cut off in the second entry",
         [](const std::string& s) { return s.substr(0, s.find("_Coins") + 3); },
         "cut short",
         {"_ActiveLevel"}},
        {"garbage",
         [](const std::string& s) {
             std::string g;
             // A fixed pattern, so the test repeats exactly: the bytes run 7, 158, 53 and so on.
             // As 151 is odd, 256 steps pass through every byte value, including nul and control
             // characters.
             for (size_t i = 0; i < s.size(); ++i) g.push_back(static_cast<char>(i * 151 + 7));
             return g;
         },
         "not a preference store header",
         {}},
        {"wrong checksum in one entry",
         [](const std::string& s) {
             std::string d = s;
             // Turns 300 into 900, which is still a perfectly good int. Only the line's checksum
             // can tell that the value is wrong, so this entry must be dropped and not believed.
             d[d.find("300")] = '9';
             return d;
         },
         "checksum mismatch in the entry \"_Coins\"",
         {"_ActiveLevel", "_Sounds"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = TempDir();
        const std::string path = dir + "/prefs.txt";
        {
            // The block closes the store before the file is read and damaged. Its destructor does
            // the saving, and a store still open could later write over the damage.
            auto store = OpenFile(path);
            for (const auto& [key, value] : original) Put(*store, key, value);
        }
        const std::string damaged = c.damage(ReadFileBytes(path));
        WriteFileBytes(path, damaged);
        // An earlier damaged copy is not overwritten.
        WriteFileBytes(path + ".damaged-1", "older");

        LogCapture log;
        auto store = OpenFile(path);
        EXPECT_EQ(
            log.Count(LogLevel::Warning, "The preference store \"" + path + "\" is damaged: "), 1)
            << log.All();
        // The warning has to say what is wrong as well as that something is, so the fault text is
        // looked for on its own. Its count of 1 also shows that it is not repeated.
        EXPECT_EQ(log.Count(LogLevel::Warning, c.fault), 1) << log.All();
        EXPECT_EQ(log.Count(LogLevel::Info,
                            "copy of the damaged preference store as \"" + path + ".damaged-2\""),
                  1)
            << log.All();
        EXPECT_EQ(ReadFileBytes(path + ".damaged-2"), damaged);
        EXPECT_EQ(ReadFileBytes(path + ".damaged-1"), "older");

        std::map<std::string, PrefValue> expected;
        for (const std::string& key : c.survivors) expected.emplace(key, original.at(key));
        std::string why;
        EXPECT_TRUE(SameEntries(store->Entries(), expected, why)) << why;
        // What was saved from the damaged file is on disk before play: a kill now loses none.
        EXPECT_FALSE(store->IsDirty());
        const PrefParseResult onDisk = ParsePrefs(ReadFileBytes(path));
        EXPECT_FALSE(onDisk.Damaged()) << onDisk.Summary();
        EXPECT_TRUE(SameEntries(onDisk.entries, expected, why)) << why;
        // Closed before the log is cleared, so that anything said while closing is not mistaken
        // for a message from the reopening. The silent reopening then shows that the rewritten
        // file no longer counts as damaged.
        store.reset();
        log.Clear();
        auto reopened = OpenFile(path);
        EXPECT_EQ(log.All(), "");
        EXPECT_TRUE(SameEntries(reopened->Entries(), expected, why)) << why;
    }
}

TEST(PrefStoreFile, AStoreThatCannotBeReadOrThatANewerBuildWroteIsNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;  // puts the store there
        const char* fault;
    };
    const std::string newer = NewerStore(SignedLine("int\t_Coins\t900"));
    const std::vector<Case> cases = {
        // A folder where the file should be: it exists, and reading it fails.
        {"unreadable", [](const std::string& path) { fs::create_directories(path + "/x"); },
         "Could not read the preference store"},
        {"newer format", [&](const std::string& path) { WriteFileBytes(path, newer); },
         "format version 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = TempDir();
        const std::string path = dir + "/prefs.txt";
        c.make(path);
        {
            LogCapture log;
            // The store opens and works even though its file is off limits. Save returns true
            // because the changes went somewhere, just not to `path`; the checks after this block
            // show that the original is untouched.
            auto store = OpenFile(path);
            EXPECT_EQ(log.Count(LogLevel::Warning, c.fault), 1) << log.All();
            EXPECT_EQ(log.Count(LogLevel::Warning, "never overwritten"), 1) << log.All();
            EXPECT_EQ(store->GetInt("_Coins", -1), -1) << "nothing of it is believed";
            store->SetInt("_Coins", 25);
            EXPECT_TRUE(store->Save());
        }
        // This build's play went to the fallback; the store is as it was, for the build (or
        // the repaired device) that can read it.
        if (fs::is_directory(path))
            EXPECT_TRUE(fs::exists(path + "/x"));
        else
            EXPECT_EQ(ReadFileBytes(path), newer);
        EXPECT_EQ(OpenFile(path)->GetInt("_Coins"), 25) << "the next start plays on from it";
        // Once the store reads again, it is the store.
        fs::remove_all(path);
        WriteFileBytes(path, SignedStore({"int\t_Coins\t900"}));
        // The fallback still holds 25, so reading 900 shows that a readable file at the main path
        // takes precedence over it.
        EXPECT_EQ(OpenFile(path)->GetInt("_Coins"), 900);
    }
}

TEST(PrefStore, AWriteOnAStorageSharedWithAnotherTabNeverReplacesItsNewerWrites) {
    auto storage = std::make_unique<MemoryPrefStorage>();
    storage->shared = true;
    // Kept so that the test can play the other tab: assigning to shared->bytes changes the stored
    // item behind the store's back.
    MemoryPrefStorage* shared = storage.get();
    PrefStore tabB(std::move(storage));  // opened first, on an empty store
    tabB.SetInt("Sounds", 1);
    ASSERT_TRUE(tabB.Save());

    // Tab A passes a level: its write replaces the item while tab B's copy is stale.
    shared->bytes =
        SerializePrefs({{"Sounds", Int(1)}, {"_ActiveLevel", Int(1)}, {"_Coins", Int(3)}});
    // Tab B claims the reward: the operation works on tab A's balance, not on its own copy.
    {
        PrefStore::Batch claim(tabB);
        // Worked through: tab B's own copy has no _Coins, so without picking up the stored item it
        // would write 0 + 50 = 50 and lose tab A's 3 coins. With the stored value brought in
        // before the read, the sum is 3 + 50 = 53.
        tabB.SetInt("_Coins", tabB.GetInt("_Coins") + 50);
        tabB.SetInt("DailyCalendar_LastIndex", 0);
    }
    PrefParseResult stored = ParsePrefs(shared->bytes);
    EXPECT_EQ(stored.entries.at("_ActiveLevel").i, 1) << "the pass is not written over";
    EXPECT_EQ(stored.entries.at("_Coins").i, 53);
    EXPECT_EQ(stored.entries.at("DailyCalendar_LastIndex").i, 0);
    EXPECT_EQ(tabB.GetInt("_ActiveLevel"), 1) << "and tab B plays on with it";

    // A value tab B set and has not written yet keeps tab B's, whatever tab A stored meanwhile.
    tabB.SetInt("Sounds", 0);
    shared->bytes = SerializePrefs({{"Sounds", Int(1)},
                                    {"_ActiveLevel", Int(2)},
                                    {"_Coins", Int(53)},
                                    {"DailyCalendar_LastIndex", Int(0)}});
    ASSERT_TRUE(tabB.Save());
    stored = ParsePrefs(shared->bytes);
    EXPECT_EQ(stored.entries.at("Sounds").i, 0);
    EXPECT_EQ(stored.entries.at("_ActiveLevel").i, 2);
}

TEST(PrefStoreFile, AnEmptyFileIsReportedAndReadsAsAFreshStore) {
    const std::string dir = TempDir();
    WriteFileBytes(dir + "/prefs.txt", "");
    LogCapture log;
    auto store = OpenFile(dir + "/prefs.txt");
    // A missing file is a normal first start and says nothing, but a file of zero bytes suggests
    // that content was lost, so it gets a warning although both read as an empty store.
    EXPECT_EQ(log.Count(LogLevel::Warning, "is an empty file"), 1) << log.All();
    EXPECT_TRUE(store->Entries().empty());
}

// [SECTION] Crash safety of the file storage

// Real file calls that fail at one chosen step of a save. In "crash" mode the process is taken
// to die at that step: a write there lands half its bytes, and no later call (not even the
// clean-up) has any effect.
class FaultyFileOps : public FileOps {
   public:
    int failAt = 0;  // 1-based step of a save to fail; 0 for none
    bool crash = false;
    // Counts the calls that can fail, in the order in which the save makes them. The test sets it
    // back to 0 just before a save so that failAt counts from that save's first call.
    int steps = 0;
    bool crashed = false;

    bool ReadFile(const std::string& path, size_t maxBytes, std::string& bytes, bool& absent,
                  std::string& error) override {
        // Reading passes straight through and uses up no step, so loading a store cannot shift the
        // numbering.
        return real_->ReadFile(path, maxBytes, bytes, absent, error);
    }
    bool OpenForWrite(const std::string& path, int& fd, std::string& error) override {
        if (Fails(error)) return false;
        return real_->OpenForWrite(path, fd, error);
    }
    bool WriteAll(int fd, const std::string& bytes, std::string& error) override {
        if (Fails(error)) {
            if (crash) {
                std::string ignored;
                // Half of the bytes really reach the temporary file, as after a power cut. The
                // descriptor is then closed here because the faked Close does nothing once crashed
                // is set, and the test process itself lives on.
                real_->WriteAll(fd, bytes.substr(0, bytes.size() / 2), ignored);
                real_->Close(fd, ignored);
            }
            return false;
        }
        return real_->WriteAll(fd, bytes, error);
    }
    bool SyncFile(int fd, std::string& error) override {
        if (Fails(error)) return false;
        return real_->SyncFile(fd, error);
    }
    bool Close(int fd, std::string& error) override {
        // This has to come before Fails, which also returns true after a crash: the branch below
        // would then close the descriptor a second time, after WriteAll's crash branch had already
        // closed it.
        if (crashed) return false;
        if (Fails(error)) {
            std::string ignored;
            real_->Close(fd, ignored);  // a failed close still releases the descriptor
            return false;
        }
        return real_->Close(fd, error);
    }
    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        if (Fails(error)) return false;
        return real_->Rename(from, to, error);
    }
    bool SyncDir(const std::string& dir, std::string& error) override {
        if (Fails(error)) return false;
        return real_->SyncDir(dir, error);
    }
    bool Exists(const std::string& path) override { return real_->Exists(path); }
    // Clean-up uses up no step and works after a plain failure, but has no effect after a crash.
    // That is why a temporary file may be left behind in crash mode only.
    void Remove(const std::string& path) override {
        if (!crashed) real_->Remove(path);
    }

   private:
    bool Fails(std::string& error) {
        // After a crash each further call fails without being counted and without an error text.
        // In plain failure mode only the call numbered failAt fails, so closing and removing the
        // temporary afterwards work normally. With failAt at 0 nothing matches, since the count
        // starts at 1.
        if (crashed) return true;
        ++steps;
        if (steps != failAt) return false;
        error = "injected failure at step " + std::to_string(steps);
        crashed = crash;
        return true;
    }
    std::shared_ptr<FileOps> real_ = PosixFileOps();
};

TEST(PrefStoreFile, ASaveFailingOrCutOffAtAnyStepLosesNothingAlreadyFlushed) {
    const std::map<std::string, PrefValue> before = {{"_Coins", Int(100)},
                                                     {"UserName", Text("Ada")}};
    std::map<std::string, PrefValue> after = before;
    after["_Coins"] = Int(75);
    after["Flying"] = Int(1);

    int stepsInASave = 0;
    // The plain failures must run first: they find out how many steps a save has, and the crash
    // pass is then checked against that number.
    for (bool crash : {false, true}) {
        // Has no end condition of its own. It ends when a save succeeds because `step` lies beyond
        // its last call; the assertion at the bottom stops a save that never gets there.
        for (int step = 1;; ++step) {
            SCOPED_TRACE(std::string(crash ? "crash" : "failure") + " at step " +
                         std::to_string(step));
            const std::string dir = TempDir();
            const std::string path = dir + "/prefs.txt";
            {
                auto store = OpenFile(path);
                for (const auto& [key, value] : before) Put(*store, key, value);
                ASSERT_TRUE(store->Save());
            }
            LogCapture log;
            auto ops = std::make_shared<FaultyFileOps>();
            auto store = OpenFile(path, ops);
            // Set only after the store is open, so that opening cannot trigger the fault.
            // Resetting the count as well makes step 1 the first call of the Save below.
            ops->failAt = step;
            ops->crash = crash;
            ops->steps = 0;
            store->SetInt("_Coins", 75);
            store->SetInt("Flying", 1);
            if (store->Save()) {
                // Past the last step: the save went through whole.
                if (!crash) stepsInASave = step - 1;
                EXPECT_EQ(step - 1, stepsInASave);
                break;
            }
            EXPECT_TRUE(store->IsDirty());
            EXPECT_EQ(store->GetInt("_Coins"), 75);
            EXPECT_EQ(log.Count(LogLevel::Warning, "injected failure at step"), 1) << log.All();

            // What is on disk now reads cleanly as the previous store or, once the rename has
            // happened, the new one; never a mix, never damaged.
            {
                LogCapture reading;
                // Opens the same path through the real file calls while the failed store is still
                // alive, as the next start of the app would find it. In crash mode a half-written
                // temporary may lie beside it, and the silent log shows that it is ignored.
                auto onDisk = OpenFile(path);
                EXPECT_EQ(reading.All(), "");
                std::string whyBefore, whyAfter;
                bool isBefore = SameEntries(onDisk->Entries(), before, whyBefore);
                bool isAfter = SameEntries(onDisk->Entries(), after, whyAfter);
                EXPECT_TRUE(isBefore || isAfter) << whyBefore;
                // Up to and including the rename (step 5) the previous store is in place.
                EXPECT_TRUE(step <= 5 ? isBefore : isAfter) << whyBefore << " / " << whyAfter;
                EXPECT_FALSE(onDisk->IsDirty());
            }
            if (!crash) {
                EXPECT_FALSE(fs::exists(path + ".tmp"));
            }

            // The disk recovers (or the game restarts its save loop): the retry writes it all.
            ops->failAt = 0;
            ops->crashed = false;
            double waited = 0.0;
            while (store->IsDirty() && waited < 2.0) {
                store->Tick(kFrame);
                waited += kFrame;
            }
            EXPECT_FALSE(store->IsDirty());
            EXPECT_LE(waited, PrefStore::kRetrySeconds + kFrame + 1e-9);
            store.reset();
            auto onDisk = OpenFile(path);
            std::string why;
            EXPECT_TRUE(SameEntries(onDisk->Entries(), after, why)) << why;
            // This holds after a crash as well: the retry has to cope with the temporary that the
            // cut-off save left behind and must not leave one itself.
            EXPECT_FALSE(fs::exists(path + ".tmp"));
            ASSERT_LT(step, 20) << "a save never completed";
        }
    }
    // Open, write, sync, close, rename, sync the directory: every one was failed above.
    EXPECT_EQ(stepsInASave, 6);
}

TEST(PrefStoreFile, WhateverLiesAtTheTemporaryNameIsNeverWrittenThroughAndNeverBlocksASave) {
    const std::string dir = TempDir();
    const std::string path = dir + "/prefs.store";
    const std::string victim = dir + "/victim.txt";
    struct Case {
        const char* name;
        std::function<void()> plant;  // what is left at "<path>.tmp" before the save
        const char* warning;          // a warning the save gives, "" for none
    };
    const std::vector<Case> cases = {
        {"a link to another file", [&] { fs::create_symlink(victim, path + ".tmp"); }, ""},
        {"a dangling link", [&] { fs::create_symlink(dir + "/nowhere", path + ".tmp"); }, ""},
        {"a stale temporary of a cut-off save",
         [&] { WriteFileBytes(path + ".tmp", "offramp-prefs 1\nint\t_Co"); }, ""},
        {"a folder", [&] { fs::create_directories(path + ".tmp/inside"); }, "moved it aside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied by hand because `path` and the lambdas were set up once for all
        // cases. The victim file is written again before each plant so that a link has something
        // it could damage.
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFileBytes(victim, "keep me");
        c.plant();
        LogCapture log;
        {
            auto store = OpenFile(path);
            store->SetInt("_Coins", 7);
            EXPECT_TRUE(store->Save()) << log.All();
        }
        EXPECT_EQ(ReadFileBytes(victim), "keep me");
        // Renaming a planted link into place would pass the read-back check while the store lived
        // in some other file, so the kind of file is checked too.
        EXPECT_FALSE(fs::is_symlink(path));
        EXPECT_TRUE(fs::is_regular_file(path));
        EXPECT_EQ(OpenFile(path)->GetInt("_Coins"), 7);
        // Tests the first character, so the empty string means that no warning is expected. For
        // the folder, the check that "inside" still exists shows that it was renamed with its
        // content and not deleted.
        if (*c.warning) {
            EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << log.All();
            EXPECT_TRUE(fs::is_directory(path + ".tmp.aside-1/inside"));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0) << log.All();
        }
    }
}

TEST(PrefStoreFile, APathThatCannotHoldAFileFailsEverySaveWithAWarningNamingIt) {
    // A path below a regular file fails for every user, root included.
    const std::string dir = TempDir();
    WriteFileBytes(dir + "/not-a-folder", "x");
    const std::string path = dir + "/not-a-folder/prefs.txt";
    LogCapture log;
    auto store = OpenFile(path);
    // A store with an unusable path still works in memory, so play can go on. What the caller sees
    // is Save returning false and the store staying dirty.
    store->SetInt("_Coins", 5);
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(store->IsDirty());
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Could not write the preference store \"" + path + "\": cannot create"),
              1)
        << log.All();
    // Two warnings carry the system's reason, and only one of them is the failed write counted
    // above. The capture therefore has to start before the store is opened.
    EXPECT_EQ(log.Count(LogLevel::Warning, std::strerror(ENOTDIR)), 2) << log.All();
    EXPECT_EQ(store->GetInt("_Coins"), 5);
}

TEST(PrefStoreFile, AReadOnlyFolderFailsTheSaveAndTheChangesAreWrittenOnceItIsWritable) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders anyway";
    const std::string dir = TempDir();
    const std::string path = dir + "/prefs.txt";
    {
        auto store = OpenFile(path);
        store->SetInt("_Coins", 1);
    }
    const std::string stored = ReadFileBytes(path);
    // Reading and entering the folder remain allowed, so the store loads its old value. Creating
    // the temporary file needs write permission on the folder, so the save fails at its first step
    // and the old file stays as it was.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture log;
    auto store = OpenFile(path);
    store->SetInt("_Coins", 2);
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(store->IsDirty());
    EXPECT_EQ(log.Count(LogLevel::Warning, std::strerror(EACCES)), 1) << log.All();
    EXPECT_EQ(ReadFileBytes(path), stored);

    // Besides letting the retry succeed, this gives the scratch folder back its rights so that it
    // can be deleted. The 70 frames below come to about 1.17 seconds, just over one retry
    // interval.
    fs::permissions(dir, fs::perms::owner_all);
    for (int i = 0; i < 70; ++i) store->Tick(kFrame);
    EXPECT_FALSE(store->IsDirty());
    store.reset();
    EXPECT_EQ(OpenFile(path)->GetInt("_Coins"), 2);
}

}  // namespace
}  // namespace offramp
