// A game killed right after a saving setter returns keeps the value on the next start: each
// case runs the setter in a child process that SIGKILLs itself the moment the setter is back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/services/PreferenceStore.h"
#include "savedstate/Car.h"
#include "savedstate/Player.h"
#include "savedstate/Set.h"
#include "support/TempDir.h"

namespace prefs = engine::PlayerPrefs;
using engine::PrefValue;

namespace {

// Runs `work` in a child on the store of `dir`, then kills the child with SIGKILL.
void RunAndKill(const std::filesystem::path& dir, const std::function<void()>& work) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        prefs::Open(dir);
        work();
        kill(getpid(), SIGKILL);
        _exit(99);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with status " << status;
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

struct KillCase {
    const char* name;
    std::function<void()> set;
    const char* key;
    PrefValue expected;
};

class KillTest : public ::testing::TestWithParam<KillCase> {
  protected:
    test::TempDir dir{"redline-kill"};
    void TearDown() override { prefs::UseInMemory(); }
};

TEST_P(KillTest, SavingSetterSurvivesSigkill) {
    RunAndKill(dir.path(), GetParam().set);
    prefs::Open(dir.path());
    EXPECT_EQ(prefs::store().Get(GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Setters, KillTest,
                         ::testing::Values(KillCase{"Coins", [] { Player().Coins(4321); },
                                                    "STR_COINS", PrefValue{4321}},
                                           KillCase{"Mute", [] { Set().Mute(true); }, "Mute",
                                                    PrefValue{std::string("true")}},
                                           KillCase{"ControlType", [] { Set().ControlType(2); },
                                                    "STR_CONTROL", PrefValue{2}},
                                           KillCase{"CarLocked", [] { Car(6).Locked(false); },
                                                    "C.active6", PrefValue{std::string("false")}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The other side of the contract: a value written without a save is only in memory.
TEST(KillTestPending, UnsavedTicketsAreLostButEarlierSavedCoinsStay) {
    test::TempDir dir{"redline-kill"};
    RunAndKill(dir.path(), [] {
        Player player;
        player.Coins(900);
        player.Tickets(3);
    });
    prefs::Open(dir.path());
    EXPECT_EQ(prefs::GetInt("STR_COINS"), 900);
    EXPECT_FALSE(prefs::HasKey("STR_TICKETS"));
    prefs::UseInMemory();
}

}  // namespace
