// The store under a machine's troubles: another process holding the database's lock, a
// disk that fills up and is freed again, a profile that may only be read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/services/PreferenceStore.h"
#include "support/TempDir.h"

using engine::PreferenceStore;

namespace {

std::uintmax_t SizeOr0(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

TEST(PreferenceStoreRecovery, ASaveGivesUpQuicklyOnAForeignLockAndRetriesLater) {
    test::TempDir dir{"redline-prefs-lock"};
    auto store = PreferenceStore::Open(dir.path());
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / PreferenceStore::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("a", 2);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(store->Save());
    const auto waited = std::chrono::steady_clock::now() - t0;
    // The game's frame must not stall on it (it used to wait two seconds per save).
    EXPECT_LT(waited, std::chrono::milliseconds(500));
    EXPECT_TRUE(store->hasPending()) << "kept for the next save";
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_TRUE(store->Save());
    EXPECT_EQ(PreferenceStore::Open(dir.path())->GetInt("a"), 2);
}

TEST(PreferenceStoreRecovery, EverySaveLeavesTheJournalEmpty) {
    test::TempDir dir{"redline-prefs-wal"};
    auto store = PreferenceStore::Open(dir.path());
    const auto wal = dir / (std::string(PreferenceStore::kFileName) + "-wal");
    for (int round = 0; round < 20; ++round) {
        for (int k = 0; k < 30; ++k)
            store->SetString("key" + std::to_string(k), std::string(1000, char('a' + round)));
        ASSERT_TRUE(store->Save());
        EXPECT_EQ(SizeOr0(wal), 0u) << "round " << round;
    }
}

TEST(PreferenceStoreRecovery, AProfileOpenedReadOnlyShowsItsValuesAndRefusesToSave) {
    test::TempDir dir{"redline-prefs-ro"};
    {
        auto store = PreferenceStore::Open(dir.path());
        store->SetInt("STR_COINS", 4321);
        ASSERT_TRUE(store->Save());
    }
    const auto file = dir / PreferenceStore::kFileName;
    const auto before = std::filesystem::last_write_time(file);
    auto store = PreferenceStore::Open(dir.path(), /*readOnly=*/true);
    EXPECT_TRUE(store->readOnly());
    EXPECT_EQ(store->GetInt("STR_COINS"), 4321);
    store->SetInt("STR_COINS", 1);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
    EXPECT_EQ(PreferenceStore::Open(dir.path())->GetInt("STR_COINS"), 4321);
}

// Runs `body` in a child process on a fresh tmpfs of `bytes` mounted in a mount namespace of
// its own (nothing outside the child sees it). The child's exit code: 0 done, 77 when no
// tmpfs could be mounted here, anything else a failed step (its line on standard error).
int OnSmallDisk(const std::filesystem::path& where, size_t bytes,
                int (*body)(const std::filesystem::path&)) {
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", where.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) !=
                0)
            _exit(77);
        _exit(body(where));
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Fills the disk of `dir` with one file until it refuses; returns the file's descriptor.
int FillDisk(const std::filesystem::path& dir) {
    int fd = open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    return fd;
}

int FullDiskThenFreed(const std::filesystem::path& disk) {
    auto fail = [](int step, const char* what) {
        std::fprintf(stderr, "step %d: %s\n", step, what);
        return step;
    };
    auto store = PreferenceStore::Open(disk);
    if (!store->onDisk())
        return fail(1, "no store on the small disk");
    // A profile that has been saved many times.
    for (int round = 0; round < 8; ++round) {
        for (int k = 0; k < 20; ++k)
            store->SetString("key" + std::to_string(k), std::string(1500, char('a' + round)));
        if (!store->Save())
            return fail(2, "a save with room to spare failed");
    }
    const int filler = FillDisk(disk);
    store->SetString("big", std::string(20000, 'x'));
    if (store->Save())
        return fail(3, "a save on a full disk reported success");
    // A quarter of a megabyte freed: every later save must go through, however many.
    const off_t size = lseek(filler, 0, SEEK_END);
    if (ftruncate(filler, size - 256 * 1024) != 0)
        return fail(4, "could not free space");
    close(filler);
    for (int round = 0; round < 16; ++round) {
        store->SetString("big", std::string(20000, char('A' + round)));
        if (!store->Save()) {
            std::fprintf(stderr, "save %d after space was freed failed\n", round);
            return fail(5, "a save after space was freed failed");
        }
    }
    store.reset();
    if (PreferenceStore::Open(disk)->GetString("big") != std::string(20000, 'P'))
        return fail(6, "the last save is not what the store holds");
    return 0;
}

TEST(PreferenceStoreRecovery, SavesGoThroughAgainOnceAFullDiskIsFreed) {
    test::TempDir dir{"redline-prefs-full"};
    const int code = OnSmallDisk(dir.path(), 1024 * 1024, &FullDiskThenFreed);
    if (code == 77)
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root or CAP_SYS_ADMIN in a mount "
                        "namespace); the full-disk recovery is not exercised";
    EXPECT_EQ(code, 0) << "the child's failed step (see its standard error)";
}

}  // namespace
