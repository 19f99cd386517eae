/*
 * Keeps typed preferences in a map in memory and writes changes to a small SQLite database.
 * Opening loads the readable rows, so getters work without touching the file; setters and deletes
 * change the map and note the key as pending. Save writes the pending keys in one transaction and
 * keeps them noted if that fails. A damaged file is moved aside and replaced, an unwritable one is
 * read without saving, and failing that the store runs on memory alone. The PlayerPrefs functions
 * forward to one process-wide store, which is saved before another takes its place.
 */
#include "platform/services/PreferenceStore.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// Marks a database as ours ("RDLH"), so a foreign SQLite file is recognised as the wrong one.
constexpr int kApplicationId = 0x52444C48;
// A file with another version counts as damaged and is moved aside when opened for writing, so
// raising this number needs a migration step in Load first.
constexpr int kSchemaVersion = 1;

// The value column has no declared type, so SQLite keeps each value in the type it was bound with,
// and Load compares that type with kind. It also allows NULL, which is how a NaN float is stored.
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),"
    " value) WITHOUT ROWID;";

void LogError(const std::string& line) {
    Log::Error(line);
}
void LogWarning(const std::string& line) {
    Log::Warning(line);
}

// Why a database could not be used: damaged files are moved aside; a file we merely cannot
// reach (permissions, I/O, another process holding a lock) is left alone.
enum class OpenFailure { None, Damaged, Unreachable };

// The low byte of an extended code is its primary code: 267 & 0xff is 11, SQLITE_CORRUPT, so the
// file counts as damaged, while 266 & 0xff is 10, SQLITE_IOERR, so it is left in place. Unlisted
// codes count as unreachable, because a wrong guess of damage would move a good file away.
OpenFailure Classify(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
            return OpenFailure::Damaged;
        default:
            return OpenFailure::Unreachable;
    }
}

// Owns one prepared statement and finalizes it at the end of the scope. If preparing fails, rc
// tells why and stmt stays null, which sqlite3_finalize accepts, so test rc before stepping.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql, int& rc) {
        rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// The message belongs to the connection's latest call, so take it before making another call on
// db. Without a connection the text comes from the code alone.
std::string Describe(sqlite3* db, int rc) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return msg + " (code " + std::to_string(rc) + ")";
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    // The result has 16 characters and a terminator, well inside the buffer, and no colons that
    // would be awkward in a file name.
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// The link itself is examined, not its target, so a dangling symlink still counts as an existing
// name.
bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// Renames file, file-wal and file-shm to file.damaged-<time>[-n] (+ -wal, -shm), keeping
// SQLite's naming so the copy can still be opened with its journal for inspection.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string& error) {
    // The plain stamped name is tried first, then the endings -2, -3 and so on. A leftover -wal
    // file also makes a name taken, since SQLite would pair it with the moved database.
    std::filesystem::path dest = file.string() + ".damaged-" + UtcStamp();
    for (int n = 2; Exists(dest) || Exists(dest.string() + "-wal"); ++n)
        dest = file.string() + ".damaged-" + UtcStamp() + "-" + std::to_string(n);
    std::error_code ec;
    // The database goes first: if it cannot be renamed, its journal files have not been touched
    // and still match it.
    std::filesystem::rename(file, dest, ec);
    if (ec) {
        error = "cannot rename " + file.string() + ": " + ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file.string() + suffix;
        if (Exists(side)) {
            std::filesystem::rename(side, dest.string() + suffix, ec);
            if (ec)
                error = "cannot rename " + side.string() + ": " + ec.message();
        }
    }
    return dest;
}

// The path part of a file: URI; the characters that would end it or start an escape.
std::string UriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        // The percent sign must be escaped as well, or a path containing %23 would be read as #.
        // As an example, a#b?c becomes a%23b%3fc.
        if (c == '%')
            out += "%25";
        else if (c == '?')
            out += "%3f";
        else if (c == '#')
            out += "%23";
        else
            out += c;
    }
    return out;
}

// SQLite calls this at each commit with the address given at registration, so the counter must
// live as long as the connection.
int CountCommit(void* counter) {
    ++*static_cast<long long*>(counter);
    return 0;  // 0 lets the commit proceed
}

}  // namespace

// These names are stored in the kind column and listed in its CHECK constraint. Changing one here
// would make new rows fail the constraint and old rows unreadable.
std::string_view PrefKindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return "int";
        case PrefKind::Float:
            return "float";
        case PrefKind::String:
            return "string";
    }
    return "string";
}

std::optional<PrefKind> PrefKindFromName(std::string_view name) {
    if (name == "int")
        return PrefKind::Int;
    if (name == "float")
        return PrefKind::Float;
    if (name == "string")
        return PrefKind::String;
    return std::nullopt;
}

std::string PrefValue::ToText() const {
    switch (kind()) {
        case PrefKind::Int:
            return std::to_string(std::get<std::int32_t>(data));
        case PrefKind::Float: {
            char buf[64];
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // float, whatever the locale: 0.1f gives 0.1, not the longer digits of its double
            // value.
            auto res = std::to_chars(buf, buf + sizeof buf, std::get<float>(data));
            return std::string(buf, res.ptr);
        }
        case PrefKind::String:
            return std::get<std::string>(data);
    }
    return {};
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

// Returns a usable store on every path, never null; failures are only logged. For writing it tries
// a read-write open, then either a read-only open of the same file or, after damage was moved
// aside, a new database.
std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& dataDir,
                                                       bool readOnly) {
    auto store = InMemory();
    std::error_code ec;
    // An error here is not examined, because a directory that could not be made shows up when the
    // database is opened.
    if (!readOnly)
        std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path file = dataDir / kFileName;
    store->path_ = file;

    std::string error;
    if (readOnly) {
        if (store->OpenReadOnly(file, error))
            return store;
        LogError("Preferences: cannot read " + file.string() + ": " + error +
                 "; running on defaults, nothing will be saved this session");
        return store;
    }
    if (store->OpenDatabase(file, error))
        return store;
    // movedAside_ is set only when damage was found and the rename worked. While it is unset the
    // original file is still in its place and may be readable.
    if (!store->movedAside_) {
        // A directory or file without write access can still be read: the saved progress
        // is shown, and saving is refused.
        std::string readError;
        if (store->OpenReadOnly(file, readError)) {
            LogWarning("Preferences: " + file.string() + " cannot be written (" + error +
                       "); reading it as it is, progress will not be saved this session");
            return store;
        }
        LogError("Preferences: cannot use " + file.string() + ": " + error +
                 "; running on defaults, nothing will be saved this session");
        store->path_.clear();
        return store;
    }
    LogError("Preferences: " + file.string() + " is damaged (" + error + "); moved aside to " +
             store->movedAside_->string() + " and starting with empty preferences");
    // The old name is free now, so this creates a fresh database under it. movedAside_ stays set,
    // which keeps this second attempt from moving anything again.
    if (!store->OpenDatabase(file, error)) {
        LogError("Preferences: cannot create a new " + file.string() + ": " + error +
                 "; running on defaults, nothing will be saved this session");
        store->path_.clear();
    }
    return store;
}

// Pending changes are not written here; whoever drops the store has to call Save first.
PreferenceStore::~PreferenceStore() {
    CloseDatabase();
}

void PreferenceStore::CloseDatabase() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// Opens and checks the database, then loads every row. On damage the file is moved aside
// (movedAside_ set) and false returned; on other failures false with the file untouched.
bool PreferenceStore::OpenDatabase(const std::filesystem::path& file, std::string& error) {
    return Load(file, error, Access::ReadWrite);
}

// A read-only connection; where SQLite cannot lay out its shared-memory file beside the
// database (a read-only directory) the file is opened as immutable. A missing file reads as
// an empty store.
bool PreferenceStore::OpenReadOnly(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // A missing directory is an error, unlike a missing file inside an existing directory.
    if (!std::filesystem::is_directory(file.parent_path(), ec)) {
        error = file.parent_path().string() + " is not a directory";
        return false;
    }
    // Set before loading, since a missing file returns success with no connection and Save must
    // still refuse to write. It is taken back only when both attempts fail, and the store then
    // acts as one in memory.
    readOnly_ = true;
    if (!Exists(file))
        return true;
    if (Load(file, error, Access::ReadOnly))
        return true;
    // The second message is kept apart so that the log can show why each attempt failed.
    std::string second;
    if (Load(file, second, Access::Immutable))
        return true;
    error += "; " + second;
    readOnly_ = false;
    return false;
}

// Opens a connection, checks the file and fills values_. Only ReadWrite keeps the connection, in
// db_; the other modes close it once the rows are in memory. On failure values_ and db_ are left
// as they were and error is set.
bool PreferenceStore::Load(const std::filesystem::path& file, std::string& error, Access access) {
    const bool writable = access == Access::ReadWrite;
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    if (access == Access::Immutable) {
        const std::string uri = "file:" + UriPath(file.string()) + "?immutable=1";
        // SQLITE_OPEN_URI is what makes SQLite parse the immutable option instead of taking the
        // whole text as a file name.
        rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        rc = sqlite3_open_v2(
            file.c_str(), &db,
            writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY, nullptr);
    }
    OpenFailure failure = OpenFailure::None;
    // SQLITE_OK as the code means that SQLite reported no fault but the content is not what this
    // store expects, which counts as damage.
    auto fail = [&](int code, std::string what) {
        failure = code == SQLITE_OK ? OpenFailure::Damaged : Classify(code);
        error = std::move(what);
        return false;
    };

    // Being a lambda, it finalizes its statements on every return, before the connection is closed
    // below.
    auto checkAndLoad = [&]() -> bool {
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed; the close below covers this path too.
        if (rc != SQLITE_OK)
            return fail(rc, Describe(db, rc));
        sqlite3_extended_result_codes(db, 1);
        // Closing must not checkpoint or delete the journal of a file we may move aside: the
        // journal can hold the newest values of a damaged database.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Opening may wait a moment for another process; saves later wait far less.
        sqlite3_busy_timeout(db, 2000);
        if (writable) {
            Statement wal(db, "PRAGMA journal_mode=WAL", rc);
            if (rc == SQLITE_OK)
                rc = sqlite3_step(wal.stmt);
            if (rc != SQLITE_ROW)
                return fail(rc, Describe(db, rc));
        }
        // FULL: the WAL is synced at every commit, so a save survives a kill or power loss.
        rc = writable ? sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)
                      : SQLITE_OK;
        if (rc != SQLITE_OK)
            return fail(rc, Describe(db, rc));
        {
            // A sound file gives one row saying ok; otherwise the rows describe problems, and the
            // first goes into the error.
            Statement check(db, "PRAGMA quick_check", rc);
            if (rc == SQLITE_OK)
                rc = sqlite3_step(check.stmt);
            if (rc != SQLITE_ROW)
                return fail(rc, Describe(db, rc));
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
            std::string verdict = text ? text : "";
            if (verdict != "ok")
                return fail(SQLITE_OK, "integrity check failed: " + verdict);
        }
        // Reads the first column of the first row. On failure rc keeps the code, which the caller
        // passes on to fail.
        auto pragmaInt = [&](const char* sql, int& out) {
            Statement st(db, sql, rc);
            if (rc == SQLITE_OK)
                rc = sqlite3_step(st.stmt);
            if (rc != SQLITE_ROW)
                return false;
            out = sqlite3_column_int(st.stmt, 0);
            return true;
        };
        int appId = 0, version = 0, tables = 0;
        if (!pragmaInt("PRAGMA application_id", appId) ||
            !pragmaInt("PRAGMA user_version", version) ||
            !pragmaInt("SELECT count(*) FROM sqlite_master", tables))
            return fail(rc, Describe(db, rc));
        // All three zero means that nothing was ever laid out. A database with tables but no
        // application id does not match and is refused below as foreign.
        if (tables == 0 && appId == 0 && version == 0 && !writable) {
            values_.clear();  // an empty file read as it is
            return true;
        }
        if (tables == 0 && appId == 0 && version == 0) {
            // A new (or empty) file: lay out the schema.
            std::string sql = std::string("BEGIN; ") + kCreateSchema +
                              " PRAGMA application_id=" + std::to_string(kApplicationId) +
                              "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                              "; COMMIT;";
            // The table and both marks are committed together. If the process dies halfway the
            // file is still empty and is laid out next time; a table without its marks would be
            // refused as foreign.
            rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                return fail(rc, Describe(db, rc));
        } else if (appId != kApplicationId || version != kSchemaVersion) {
            return fail(SQLITE_OK, "not a preference database of this game (application id " +
                                       std::to_string(appId) + ", version " +
                                       std::to_string(version) + ")");
        }

        Statement rows(db, "SELECT key, kind, value FROM prefs", rc);
        // A missing table or column gives a general SQL error, which Classify would call
        // unreachable. Passing SQLITE_OK makes it count as damage instead.
        if (rc != SQLITE_OK)
            return fail(SQLITE_OK, "unexpected layout: " + Describe(db, rc));
        if (sqlite3_column_count(rows.stmt) != 3)
            return fail(SQLITE_OK, "unexpected layout of table prefs");
        // Rows are gathered apart from values_, so an error halfway through does not leave a
        // partly loaded store.
        std::map<std::string, PrefValue, std::less<>> loaded;
        int skipped = 0;
        while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
            if (sqlite3_column_type(rows.stmt, 0) != SQLITE_TEXT ||
                sqlite3_column_type(rows.stmt, 1) != SQLITE_TEXT) {
                ++skipped;
                continue;
            }
            // The length comes from SQLite, so a key with a zero byte inside is kept whole.
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(rows.stmt, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(rows.stmt, 0)));
            auto kind =
                PrefKindFromName(reinterpret_cast<const char*>(sqlite3_column_text(rows.stmt, 1)));
            int type = sqlite3_column_type(rows.stmt, 2);
            std::optional<PrefValue> value;
            if (kind == PrefKind::Int && type == SQLITE_INTEGER) {
                // Read as 64 bits first so that a value out of range is noticed: 3000000000 is
                // skipped, where a 32-bit read would wrap it to a negative number.
                sqlite3_int64 v = sqlite3_column_int64(rows.stmt, 2);
                if (v >= std::numeric_limits<std::int32_t>::min() &&
                    v <= std::numeric_limits<std::int32_t>::max())
                    value = PrefValue{static_cast<std::int32_t>(v)};
            } else if (kind == PrefKind::Float &&
                       (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                // A whole number stored as an integer is accepted for a float, so 2 loads as 2.0.
                value = PrefValue{static_cast<float>(sqlite3_column_double(rows.stmt, 2))};
            } else if (kind == PrefKind::Float && type == SQLITE_NULL) {
                // SQLite keeps NaN as NULL.
                value = PrefValue{std::numeric_limits<float>::quiet_NaN()};
            } else if (kind == PrefKind::String && type == SQLITE_TEXT) {
                value = PrefValue{
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows.stmt, 2)),
                                static_cast<size_t>(sqlite3_column_bytes(rows.stmt, 2)))};
            }
            // The value is empty when kind and stored type disagree or the number is out of range.
            // Such a row is counted and left in the file, and a later save of the same key
            // replaces it.
            if (value)
                loaded.emplace(std::move(key), std::move(*value));
            else
                ++skipped;
        }
        if (rc != SQLITE_DONE)
            return fail(rc, Describe(db, rc));
        if (skipped > 0)
            LogWarning("Preferences: ignored " + std::to_string(skipped) +
                       " unreadable entries in " + file.string());
        values_ = std::move(loaded);
        return true;
    };

    if (checkAndLoad()) {
        if (!writable) {
            sqlite3_close_v2(db);  // everything is in memory; nothing will be written
            return true;
        }
        // A healthy database folds its journal back in when closed.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        sqlite3_busy_timeout(db, kSaveBusyMs);
        db_ = db;
        // Registered after the schema was laid out, so that commit is not counted. SQLite keeps
        // the raw address of commits_, so the store must stay at one address while the database is
        // open.
        sqlite3_commit_hook(db_, &CountCommit, &commits_);
        return true;
    }
    // The connection is closed before its files are renamed.
    sqlite3_close_v2(db);
    // Only a writable open may move files; a read-only one leaves even a damaged file where it is.
    if (writable && failure == OpenFailure::Damaged && !movedAside_) {
        std::string moveError;
        movedAside_ = MoveAside(file, moveError);
        if (!movedAside_)
            error += "; " + moveError;
    }
    return false;
}

// pending_ holds names, not values, so Save writes whatever the map holds by then: setting a key
// to 1, 2 and 3 between saves writes one row with 3.
void PreferenceStore::Set(std::string_view key, PrefValue value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // Writing the value a key already holds (and has saved) changes nothing to save.
    if (it != values_.end() && it->second == value && pending_.find(key) == pending_.end())
        return;
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    if (pending_.find(key) == pending_.end())
        pending_.emplace(key);
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Set(key, PrefValue{value});
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, PrefValue{value});
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, PrefValue{std::string(value)});
}

// Returns a copy, because a reference into the map could dangle once the lock is released.
std::optional<PrefValue> PreferenceStore::Get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

// Kinds are not converted: a key holding the float 3.0 gives the default here, just as a missing
// key does.
std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || it->second.kind() != PrefKind::Int)
        return defaultValue;
    return std::get<std::int32_t>(it->second.data);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || it->second.kind() != PrefKind::Float)
        return defaultValue;
    return std::get<float>(it->second.data);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || it->second.kind() != PrefKind::String)
        return std::string(defaultValue);
    return std::get<std::string>(it->second.data);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

// The key stays noted after its value is gone, and this is how Save knows to remove the row. A key
// set and deleted between two saves leads to a DELETE that matches nothing, which is harmless.
void PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    if (pending_.find(key) == pending_.end())
        pending_.emplace(key);
}

bool PreferenceStore::hasPending() const {
    std::lock_guard lock(mutex_);
    return !pending_.empty();
}

// A snapshot in key order; later changes to the store do not reach it.
std::vector<std::pair<std::string, PrefValue>> PreferenceStore::Entries() const {
    std::lock_guard lock(mutex_);
    return {values_.begin(), values_.end()};
}

// True means nothing is left pending. The lock is held through the whole write, so getters and
// setters on other threads wait for the disk.
bool PreferenceStore::Save() {
    std::lock_guard lock(mutex_);
    if (pending_.empty())
        return true;
    // The pending keys are kept, so each later save with changes is refused too.
    if (readOnly_) {
        LogError("Preferences: " + path_.string() +
                 " is read-only; the changes of this session cannot be saved");
        return false;
    }
    // A store in memory has nowhere to write, so its changes count as saved and the list does not
    // grow without end.
    if (!db_) {
        pending_.clear();
        return true;
    }
    std::string error;
    const bool saved = WritePending(error);
    // Fold the journal back in and cut it to nothing, after a save and after a failed one
    // alike: a journal left large by a full disk would otherwise keep its space taken.
    TruncateJournal();
    if (saved) {
        pending_.clear();
        return true;
    }
    LogError("Preferences: saving to " + path_.string() + " failed: " + error +
             "; the values stay pending and the next save retries");
    return false;
}

// Needs an open connection, which Save has checked. The result is not used: committed rows stay
// valid in the journal even if folding it back has to wait.
void PreferenceStore::TruncateJournal() {
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// One transaction for every pending key: a row upserted for a live value, removed for a
// deleted one. Keys and values are always bound as parameters.
bool PreferenceStore::WritePending(std::string& error) {
    // IMMEDIATE takes the write lock at once, so a database locked by another process fails here,
    // before any row is written.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = Describe(db_, rc);
        return false;
    }
    // The message is taken first, since the ROLLBACK call would replace it.
    auto rollback = [&](int code) {
        error = Describe(db_, code);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // The whole row is replaced, kind included, so a key may change from one type to another.
    Statement upsert(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", rc);
    if (rc != SQLITE_OK)
        return rollback(rc);
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1", rc);
    if (rc != SQLITE_OK)
        return rollback(rc);

    for (const std::string& key : pending_) {
        auto it = values_.find(key);
        // A pending key missing from the map was deleted, so its row is removed; otherwise its
        // current value is written.
        sqlite3_stmt* st = it == values_.end() ? remove.stmt : upsert.stmt;
        // A statement that has been stepped must be reset before it takes new bindings, and both
        // are reused across keys.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        // SQLITE_STATIC means that SQLite does not copy the text. It points into pending_ and
        // values_, which stay unchanged while Save holds the lock.
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != values_.end()) {
            const PrefValue& v = it->second;
            std::string_view kind = PrefKindName(v.kind());
            sqlite3_bind_text(st, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
            switch (v.kind()) {
                case PrefKind::Int:
                    sqlite3_bind_int(st, 3, std::get<std::int32_t>(v.data));
                    break;
                case PrefKind::Float:
                    // Widening to double is exact, so the cast back in Load returns the same
                    // float; SQLite turns a NaN into NULL here.
                    sqlite3_bind_double(st, 3, std::get<float>(v.data));
                    break;
                case PrefKind::String: {
                    const std::string& s = std::get<std::string>(v.data);
                    sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                    break;
                }
            }
        }
        rc = sqlite3_step(st);
        if (rc != SQLITE_DONE)
            return rollback(rc);
    }
    sqlite3_reset(upsert.stmt);
    sqlite3_reset(remove.stmt);
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    // A commit refused because the database is busy leaves the transaction open, and without the
    // rollback the next BEGIN would fail.
    if (rc != SQLITE_OK)
        return rollback(rc);
    return true;
}

// ---- the process-wide store ---------------------------------------------------------------

namespace PlayerPrefs {

namespace {
// Starts as an empty store in memory, so the functions below work even before Open.
std::unique_ptr<PreferenceStore>& Instance() {
    static std::unique_ptr<PreferenceStore> instance = PreferenceStore::InMemory();
    return instance;
}

// Pending values are saved before every scene load and on clean exit. The hook is a
// process-wide registration (it survives Engine::Reset) and saves whichever store is current.
void RegisterSaveHook() {
    // The static makes this register once, however often it is called. The lambda looks the store
    // up when it runs, so it does not hold on to one that was replaced.
    static const int hook = Engine::Get().AddSaveHook([] { Instance()->Save(); });
    (void)hook;
}
}  // namespace

// Swapping the store takes no lock, so this, UseInMemory and Close must not overlap with other
// calls in this namespace.
void Open(const std::filesystem::path& dataDir, bool readOnly) {
    RegisterSaveHook();
    // Saved before the new store loads: if both use the same directory, the new one must find the
    // latest values in the file.
    Instance()->Save();
    Instance() = PreferenceStore::Open(dataDir, readOnly);
}
void UseInMemory() {
    RegisterSaveHook();
    Instance()->Save();
    Instance() = PreferenceStore::InMemory();
}
// The store is replaced by an empty one in memory whatever the result, so false means that the
// pending changes are gone with it.
bool Close() {
    const bool saved = Instance()->Save();
    Instance() = PreferenceStore::InMemory();
    return saved;
}
// The reference is valid only until Open, UseInMemory or Close replaces the store, so fetch it
// anew instead of keeping it.
PreferenceStore& store() {
    return *Instance();
}

void SetInt(std::string_view key, std::int32_t value) {
    store().SetInt(key, value);
}
std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) {
    return store().GetInt(key, defaultValue);
}
void SetFloat(std::string_view key, float value) {
    store().SetFloat(key, value);
}
float GetFloat(std::string_view key, float defaultValue) {
    return store().GetFloat(key, defaultValue);
}
void SetString(std::string_view key, std::string_view value) {
    store().SetString(key, value);
}
std::string GetString(std::string_view key, std::string_view defaultValue) {
    return store().GetString(key, defaultValue);
}
bool HasKey(std::string_view key) {
    return store().HasKey(key);
}
void DeleteKey(std::string_view key) {
    store().DeleteKey(key);
}
bool Save() {
    return store().Save();
}

}  // namespace PlayerPrefs

}  // namespace engine
