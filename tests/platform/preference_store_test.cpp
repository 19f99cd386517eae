/*
 * Checks a key-value preference store kept in an SQLite file, from single typed values up to the
 * save that a scene load triggers. Most tests write through one store, save it, let it go and open
 * a second one on the same temporary directory, so what they read can only have come from disk.
 * The damage tests ruin the database file first and then expect it to be moved aside and replaced
 * by an empty store. The last test goes through the global PlayerPrefs and engine instead, and has
 * to put both back when it is done.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/PreferenceStore.h"
#include "support/TempDir.h"

using engine::PreferenceStore;
using engine::PrefKind;
using engine::PrefValue;

namespace {

// Lists the files set aside in a directory, in name order. A journal kept as the database's new
// name plus "-wal" shares the prefix and is listed too.
std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    // rfind with start position 0 can match only at the very beginning, which makes this a prefix
    // test.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0)
            out.push_back(entry.path());
    // Directory iteration has no defined order, so the list is sorted to be comparable with ==
    // later.
    std::sort(out.begin(), out.end());
    return out;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, creating it if needed. Binary mode keeps the bytes exactly as given.
void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PreferenceStoreTest : public ::testing::Test {
  protected:
    test::TempDir dir{"redline-prefs"};
    // Each call makes a separate store on the same directory, so a second one sees only what the
    // first has saved.
    std::unique_ptr<PreferenceStore> Open() { return PreferenceStore::Open(dir.path()); }
};

TEST_F(PreferenceStoreTest, ValuesKeepTheirKindAcrossReopen) {
    // The table covers the edges of each kind and values that look like another kind: 3.0f must
    // not return as the integer 3, nor the text "42" as a number. The entries holding quotes and
    // SQL come back intact only if keys and values are handled as data and not as statement text.
    // The explicit length 3 keeps the byte after the NUL in the last value.
    const std::vector<std::pair<std::string, PrefValue>> cases = {
        {"INT_MIN", PrefValue{std::numeric_limits<std::int32_t>::min()}},
        {"INT_MAX", PrefValue{std::numeric_limits<std::int32_t>::max()}},
        {"zero", PrefValue{std::int32_t{0}}},
        {"tenth", PrefValue{0.1f}},
        {"tiny", PrefValue{std::numeric_limits<float>::denorm_min()}},
        {"big", PrefValue{std::numeric_limits<float>::max()}},
        {"whole float", PrefValue{3.0f}},
        {"empty", PrefValue{std::string()}},
        {"digits as text", PrefValue{std::string("42")}},
        {"utf8 \xC3\xA9", PrefValue{std::string("caf\xC3\xA9 \xE2\x9C\x93")}},
        {"x'); DROP TABLE prefs; --", PrefValue{std::string("'; DELETE FROM prefs; --")}},
        {"with\0nul", PrefValue{std::string("a\0b", 3)}},
    };
    {
        // The inner block closes this store before the file is reopened.
        auto store = Open();
        ASSERT_TRUE(store->onDisk());
        for (const auto& [key, value] : cases)
            store->Set(key, value);
        ASSERT_TRUE(store->Save());
    }
    auto reopened = Open();
    // Comparing the sizes also catches extra rows, which looking up the known keys would miss.
    ASSERT_EQ(reopened->Entries().size(), cases.size());
    for (const auto& [key, value] : cases) {
        auto got = reopened->Get(key);
        ASSERT_TRUE(got.has_value()) << key;
        EXPECT_EQ(*got, value) << key;
    }
}

// NaN is unequal to itself, so it cannot go through the == of the table above and needs isnan.
// SQLite turns a bound NaN into NULL, which makes its survival worth a test. A lost value would
// show up as the default 1.0f.
TEST_F(PreferenceStoreTest, NonFiniteFloatsSurviveReopen) {
    {
        auto store = Open();
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetFloat("inf", -std::numeric_limits<float>::infinity());
        store->Save();
    }
    auto store = Open();
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
    EXPECT_EQ(store->GetFloat("inf", 1.0f), -std::numeric_limits<float>::infinity());
}

// Every default differs from what a conversion would give: the integer 5 read as a float gives -1
// and not 5, and the text "7" read as an integer gives -1 and not 7.
TEST_F(PreferenceStoreTest, ReadingThroughAnotherKindGivesTheDefault) {
    auto store = PreferenceStore::InMemory();
    store->SetInt("i", 5);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "7");
    EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("i", "d"), "d");
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetString("f", "d"), "d");
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_EQ(store->GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(store->GetInt("missing", 9), 9);
    // A key rewritten with another kind takes the new kind.
    store->SetString("i", "now text");
    EXPECT_EQ(store->GetInt("i", -1), -1);
    EXPECT_EQ(store->GetString("i"), "now text");
}

TEST_F(PreferenceStoreTest, DeleteAndHasKeyReachTheDisk) {
    {
        auto store = Open();
        store->SetInt("kept", 1);
        // This key is saved before it is deleted, so the second save has to remove a stored row.
        // "never saved" is set and deleted between two saves and must leave no row at all.
        store->SetInt("gone", 2);
        store->Save();
        EXPECT_TRUE(store->HasKey("gone"));
        store->DeleteKey("gone");
        EXPECT_FALSE(store->HasKey("gone"));
        store->SetInt("never saved", 3);
        store->DeleteKey("never saved");
        store->Save();
    }
    auto store = Open();
    EXPECT_TRUE(store->HasKey("kept"));
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_FALSE(store->HasKey("never saved"));
}

TEST_F(PreferenceStoreTest, WritesStayInMemoryUntilSaved) {
    auto store = Open();
    store->SetInt("STR_COINS", 1234);
    EXPECT_EQ(store->GetInt("STR_COINS"), 1234);
    EXPECT_TRUE(store->hasPending());
    // The first store is still open here with the value pending, and a second store on the same
    // file must not see it.
    EXPECT_FALSE(Open()->HasKey("STR_COINS"));
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->hasPending());
    EXPECT_EQ(Open()->GetInt("STR_COINS"), 1234);
}

TEST_F(PreferenceStoreTest, OneSaveIsOneTransaction) {
    auto store = Open();
    // Counting from a baseline leaves out any commits made while opening.
    const long long before = store->commits();
    for (int i = 0; i < 10; ++i)
        store->SetInt("key" + std::to_string(i), i);
    // Ten writes and one delete make eleven changes for a single commit, and leave 10 - 1 = 9
    // entries.
    store->DeleteKey("key3");
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(store->commits(), before + 1);
    ASSERT_TRUE(store->Save());  // nothing pending: no transaction at all
    EXPECT_EQ(store->commits(), before + 1);
    EXPECT_EQ(Open()->Entries().size(), 9u);
}

TEST_F(PreferenceStoreTest, DatabaseIsInWalModeUnderTheDataDirectory) {
    auto store = Open();
    store->SetInt("a", 1);
    store->Save();
    EXPECT_EQ(store->databasePath(), dir.path() / "prefs.sqlite");
    // WAL mode is recorded in the database file itself, so an independent connection can read it
    // back while the store is open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// ---- damaged databases ----------------------------------------------------------------------

struct DamageCase {
    // Used as the test name suffix, so it may hold only letters, digits and underscores and must
    // be unique.
    const char* name;
    // Gets the path where the store will look for its database and has to leave a file there.
    void (*damage)(const std::filesystem::path& file);
};

// The content lacks the header every SQLite file starts with.
void Garbage(const std::filesystem::path& file) {
    WriteAll(file, std::string(5000, 'x') + "this is not a database");
}

// Builds a real database and cuts it in half, so the header is intact but later pages are gone.
// 400 values of 200 bytes make 80,000 bytes, enough to spread over many pages.
void Truncated(const std::filesystem::path& file) {
    {
        auto store = PreferenceStore::Open(file.parent_path());
        for (int i = 0; i < 400; ++i)
            store->SetString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
        store->Save();
    }
    // Read only after the store is closed, since SQLite copies the journal into the main file when
    // the last connection closes.
    std::string bytes = ReadAll(file);
    ASSERT_GT(bytes.size(), 20000u);
    // The file is a whole number of pages long, so the extra 100 bytes make the cut fall inside a
    // page.
    WriteAll(file, bytes.substr(0, bytes.size() / 2 + 100));
}

// A perfectly readable database that holds some other table and no prefs.
void ForeignSchema(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The table has the expected name, but one column where the store's rows have three, so finding
// the name is not enough to accept the file.
void PrefsTableOfAnotherShape(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE prefs(k TEXT); PRAGMA application_id=1380207688;"
                 " PRAGMA user_version=1;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

class DamagedDatabaseTest : public PreferenceStoreTest,
                            public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedDatabaseTest, IsMovedAsideAndTheStoreStartsEmpty) {
    const auto file = dir.path() / "prefs.sqlite";
    GetParam().damage(file);
    // Added after the damage function has closed its own connection, which could otherwise read or
    // remove the journal.
    WriteAll(dir.path() / "prefs.sqlite-wal", "stale journal");
    // Taken before opening, to prove that the copy set aside is the same byte for byte.
    const std::string damagedBytes = ReadAll(file);

    // Must exist before Open, because the error is logged during that call.
    engine::Log::Capture log;
    auto store = Open();
    EXPECT_TRUE(log.Contains("damaged", engine::Log::Level::Error));
    EXPECT_TRUE(store->onDisk());
    EXPECT_TRUE(store->Entries().empty());

    // The database and its journal are kept side by side under the new name.
    const auto copies = DamagedCopies(dir.path());
    ASSERT_TRUE(store->movedAside().has_value());
    const std::filesystem::path moved = *store->movedAside();
    EXPECT_EQ(ReadAll(moved), damagedBytes);
    EXPECT_EQ(ReadAll(moved.string() + "-wal"), "stale journal");

    // The fresh database works like any other.
    store->SetInt("STR_COINS", 77);
    ASSERT_TRUE(store->Save());
    // Closes the store so that the next line reads from disk; the default 1000 would reveal a lost
    // value.
    store.reset();
    EXPECT_EQ(Open()->GetInt("STR_COINS", 1000), 77);
    // Opening the healthy replacement must not set anything aside again.
    EXPECT_EQ(DamagedCopies(dir.path()), copies);
}

// Runs the test once per kind of damage. The lambda names each run, for example
// Damage/DamagedDatabaseTest.IsMovedAsideAndTheStoreStartsEmpty/Garbage.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedDatabaseTest,
    ::testing::Values(DamageCase{"Garbage", Garbage}, DamageCase{"Truncated", Truncated},
                      DamageCase{"ForeignSchema", ForeignSchema},
                      DamageCase{"PrefsOfAnotherShape", PrefsTableOfAnotherShape}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, SecondDamageKeepsTheFirstCopy) {
    const auto file = dir.path() / "prefs.sqlite";
    engine::Log::Capture log;
    Garbage(file);
    // The temporary store is gone at the end of the statement, so the file is closed before it is
    // damaged again.
    const auto first = Open()->movedAside();
    Garbage(file);
    const auto second = Open()->movedAside();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // The helper sorts by name, so this also requires later copies to sort after earlier ones.
    EXPECT_EQ(DamagedCopies(dir.path()), (std::vector<std::filesystem::path>{*first, *second}));
}

TEST_F(PreferenceStoreTest, UnreachableDirectoryRunsInMemoryAndTouchesNothing) {
    // A regular file stands where the directory should be, so no database can be created under it.
    const auto notADir = dir.path() / "plain-file";
    WriteAll(notADir, "keep me");
    engine::Log::Capture log;
    auto store = PreferenceStore::Open(notADir);
    EXPECT_TRUE(log.Contains("running on defaults", engine::Log::Level::Error));
    EXPECT_FALSE(store->onDisk());
    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a"), 1);
    // Save reports success even without a disk, so callers need no special case for this mode.
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(ReadAll(notADir), "keep me");
}

TEST_F(PreferenceStoreTest, RowsOfAnUnknownShapeAreSkipped) {
    {
        auto store = Open();
        store->SetInt("good", 1);
        store->Save();
    }
    sqlite3* db = nullptr;
    sqlite3_open((dir.path() / "prefs.sqlite").c_str(), &db);
    // SQLite accepts text in a numeric column, so such rows can exist in a sound file. 9999999999
    // is above the 32-bit maximum of 2147483647 and 'abc' is no number; both are skipped one by
    // one, while the good row stays and the file is not treated as damaged.
    sqlite3_exec(db,
                 "INSERT INTO prefs VALUES('too big', 'int', 9999999999);"
                 "INSERT INTO prefs VALUES('text as int', 'int', 'abc');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    engine::Log::Capture log;
    auto store = Open();
    EXPECT_TRUE(log.Contains("ignored 2", engine::Log::Level::Warning));
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_FALSE(store->HasKey("too big"));
    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
}

}  // namespace

namespace {

// No Save is called here: the value reaches the disk only because the scene load triggers it.
TEST(PlayerPrefs, PendingValuesAreSavedBeforeEverySceneLoad) {
    test::TempDir dir{"redline-prefs"};
    engine::Engine::Reset();
    engine::PlayerPrefs::Open(dir.path());
    engine::Engine::Get().RegisterScene(7, "PrefsSaveScene", [] {});
    engine::PlayerPrefs::SetInt("STR_TICKETS", 4);
    EXPECT_FALSE(PreferenceStore::Open(dir.path())->HasKey("STR_TICKETS"));

    // The load is deferred, so it takes the following Tick to carry it out and save.
    engine::Engine::Get().LoadScene("PrefsSaveScene");
    engine::Engine::Get().Tick(1.0 / 60);
    EXPECT_EQ(PreferenceStore::Open(dir.path())->GetInt("STR_TICKETS"), 4);

    // PlayerPrefs and the engine outlive this test, so they are detached before the temporary
    // directory goes away.
    engine::PlayerPrefs::UseInMemory();
    engine::Engine::Reset();
}

}  // namespace
