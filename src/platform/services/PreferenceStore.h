#pragma once
// The key-value preference store: string keys, values of three kinds (32-bit int, 32-bit
// float, string) that keep their kind. Every value lives in memory; writes change memory at
// once and mark the key pending. Save() commits every pending write and delete in one SQLite
// transaction, durable when it returns (WAL journal, synchronous=FULL).
//
// The on-disk form is `prefs.sqlite` in the data directory. A database that cannot be opened
// or is damaged (not a database, corrupt, another schema) is renamed aside with its -wal and
// -shm files (never deleted), an error line is logged and the store starts empty, so the game
// runs on its defaults. Reading a key through the wrong kind yields the caller's default.
//
// A store opened read-only (asked for, or a data directory or file that cannot be written)
// holds what the file holds; Save() then refuses while anything is pending. Every commit
// folds the journal back into the database and truncates it, so a disk that filled up once
// holds no stale journal and the next save after space is freed goes through. A save never
// waits long for a lock held by another process: it fails, keeps its values pending and the
// next save retries.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

enum class PrefKind { Int, Float, String };

// "int", "float" or "string"; the names the database and the prefs tool use.
std::string_view PrefKindName(PrefKind kind);
std::optional<PrefKind> PrefKindFromName(std::string_view name);

struct PrefValue {
    std::variant<std::int32_t, float, std::string> data;
    PrefKind kind() const { return static_cast<PrefKind>(data.index()); }
    // The value as text: decimal int, shortest round-trip float, or the string itself.
    std::string ToText() const;
    bool operator==(const PrefValue&) const = default;
};

class PreferenceStore {
  public:
    // Opens (creating when missing) `prefs.sqlite` in dataDir. Never fails: damaged files are
    // moved aside; if the directory cannot hold a database at all the store runs in memory.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dataDir,
                                                 bool readOnly = false);
    // A store that never touches the disk (unit tests, tools with no profile).
    static std::unique_ptr<PreferenceStore> InMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Set(std::string_view key, PrefValue value);
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    std::optional<PrefValue> Get(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Commits pending values in one transaction. Returns false (and keeps them pending, so
    // the next save retries) when the disk refuses; an in-memory store just clears them.
    bool Save();
    bool hasPending() const;

    // Every key and value, sorted by key.
    std::vector<std::pair<std::string, PrefValue>> Entries() const;

    // Where the database lives (empty for an in-memory store).
    const std::filesystem::path& databasePath() const { return path_; }
    bool onDisk() const { return db_ != nullptr; }
    // Opened without write access: values can be read and changed in memory, not saved.
    bool readOnly() const { return readOnly_; }
    // The name a damaged database was moved to at open, if that happened.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }
    // Transactions committed by Save since open (one per save that had something to write).
    long long commits() const { return commits_; }

    static constexpr const char* kFileName = "prefs.sqlite";
    // The longest a save waits for another process's lock before it gives up (milliseconds).
    static constexpr int kSaveBusyMs = 20;

  private:
    PreferenceStore() = default;
    bool OpenDatabase(const std::filesystem::path& file, std::string& error);
    bool OpenReadOnly(const std::filesystem::path& file, std::string& error);
    enum class Access { ReadWrite, ReadOnly, Immutable };
    bool Load(const std::filesystem::path& file, std::string& error, Access access);
    void TruncateJournal();
    void CloseDatabase();
    bool WritePending(std::string& error);

    mutable std::mutex mutex_;
    std::map<std::string, PrefValue, std::less<>> values_;
    std::set<std::string, std::less<>> pending_;  // keys written or deleted since the last save
    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::optional<std::filesystem::path> movedAside_;
    long long commits_ = 0;
    bool readOnly_ = false;
};

// The process-wide store behind the game's preference facade. Until Open/UseInMemory is
// called it is an in-memory store, so code that never configured a profile touches no disk.
namespace PlayerPrefs {
void Open(const std::filesystem::path& dataDir, bool readOnly = false);
void UseInMemory();
// Saves what is pending and goes back to a fresh in-memory store. False when something
// pending could not be saved (it is lost).
bool Close();
PreferenceStore& store();

void SetInt(std::string_view key, std::int32_t value);
std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
void SetFloat(std::string_view key, float value);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
void SetString(std::string_view key, std::string_view value);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
bool Save();
}  // namespace PlayerPrefs

}  // namespace engine
