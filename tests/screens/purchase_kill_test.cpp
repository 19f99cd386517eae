// A hard kill at any moment of the player's paid actions leaves the saved profile as it was
// before an action or as it is after it, never in between: each child process plays a fixed
// list of actions through the garage (buy, upgrade, paint), the race's payment, the sign-in
// claim and the bonus spin on a real store, and is killed with SIGKILL at a random moment.
// The saved profile must then equal the state after some whole number of actions, which the
// same list played in memory gives.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "content/Content.h"
#include "content/GarageScene.h"
#include "kit/config/KitReset.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/PreferenceStore.h"
#include "race/GameMgr.h"
#include "rewards/Bonus.h"
#include "rewards/Sign.h"
#include "savedstate/CarManager.h"
#include "screens/CarsViewPresenter.h"
#include "support/Managers.h"
#include "support/MenuScene.h"
#include "support/TempDir.h"

namespace prefs = engine::PlayerPrefs;

namespace {

using Snapshot = std::map<std::string, engine::PrefValue>;

// The keys that record what the player owns and holds (the claim's clock keys only say when).
bool Tracked(const std::string& key) {
    for (const char* prefix :
         {"STR_COINS", "STR_TICKETS", "STR_TYPESCORE", "C.active", "INT_", "CarOK", "SIGNNUM"})
        if (key.rfind(prefix, 0) == 0)
            return true;
    return false;
}

Snapshot Take(const engine::PreferenceStore& store) {
    Snapshot out;
    for (const auto& [key, value] : store.Entries())
        if (Tracked(key))
            out.emplace(key, value);
    return out;
}

std::string Describe(const Snapshot& s) {
    std::string out;
    for (const auto& [key, value] : s)
        if (key == "STR_COINS" || key == "STR_TICKETS" || key == "SIGNNUM")
            out += key + "=" + value.ToText() + " ";
    return out + "(" + std::to_string(s.size()) + " keys)";
}

constexpr int kCars = 3;  // cars bought, each upgraded to the top and painted
constexpr int kStartCoins = 2000000;
constexpr int kStartTickets = 20;

class PurchaseKillTest : public test::MenuSceneTest {
  protected:
    // The menu scene on whatever store is current, as a fresh process would show it.
    void Enter() {
        engine::Engine::Reset();
        QorinSDK::ResetKitState();
        test::DestroyManagers();
        content::RegisterAllContent();
        engine::Engine::Get().Tick(kFrame);
        engine::Clock::SetNow(start_);
        LoadMenu();
        Click("btnPlay");  // into the garage
    }

    static void Seed() {
        prefs::SetInt("STR_COINS", kStartCoins);
        prefs::SetInt("STR_TICKETS", kStartTickets);
        prefs::Save();
    }

    // The list of actions; `after` is called once each action has shown its result.
    void Play(const std::function<void()>& after) {
        CarsViewPresenter& garage = *CarsViewPresenter::Instance;
        GameMgr& race = *GameMgr::Instance;
        Sign& sign = *engine::FindObjectOfType<Sign>(true);
        Bonus& bonus = *garage.bonus;
        bonus.ac = engine::AnimationCurve::Constant(0, 1, 1);  // the strip stands still
        for (int car = 1; car <= kCars; ++car) {
            garage.ShowNextCar();
            garage.OnBtnBuyCarClick();
            after();
            for (int level = 0; level < 3; ++level) {
                garage.OnBtnUpSpeedClick();
                after();
                garage.OnBtnUpBrakeClick();
                after();
                garage.OnBtnUpFuelClick();
                after();
                garage.OnBtnUpAccClick();
                after();
            }
            garage.ShowColor();
            CarManager::Instance->currentColor = {0.1f * static_cast<float>(car), 0.5f, 0.25f, 1};
            garage.OnBtnApplyColorClick();
            after();
            race.score += 40 + car;
            race.coins += 300 + car;
            race.over = true;
            race.CarCollisionOver(nullptr);
            after();
            sign.lastSign = engine::DateTime(2020, 1, 1, 0, 0, 0);
            sign.GetArardAndUplastSign();
            after();
            // The picture `car` stands on the marker and wins.
            for (size_t k = 0; k < bonus.imgBonus.size(); ++k)
                bonus.imgBonus[k]->transform().localPosition(
                    {static_cast<int>(k) == car ? 0.0f : 400.0f + 10.0f * static_cast<float>(k), 0,
                     0});
            garage.ShowBonus(true);
            garage.BonusStart();
            for (int frame = 0; frame < 400 && !bonus.IsOK(); ++frame)
                engine::Engine::Get().RunFrames(1, 0.5);
            garage.ShowBonus(false);
            after();
        }
    }
};

TEST_F(PurchaseKillTest, AKillAtAnyMomentLeavesNoHalfDoneAction) {
    const int kills = std::getenv("REDLINE_LONG_TESTS") ? 1000 : 120;
    constexpr int kParallel = 20;
    test::TempDir root{"redline-purchase-kill"};

    // A child plays the list on the store of `dir`; it writes one byte when the scene is up
    // and one when the list is done.
    auto spawn = [&](const std::filesystem::path& dir, int& readFd) -> pid_t {
        int fds[2];
        if (pipe(fds) != 0)
            return -1;
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            prefs::Open(dir);
            Seed();
            Enter();
            const char ready = 'r';
            if (write(fds[1], &ready, 1) != 1)
                _exit(3);
            Play([] {});
            const char done = 'd';
            if (write(fds[1], &done, 1) != 1)
                _exit(3);
            prefs::Close();
            _exit(0);
        }
        close(fds[1]);
        readFd = fds[0];
        return pid;
    };
    auto readByte = [](int fd) {
        char c = 0;
        return read(fd, &c, 1) == 1 ? c : '\0';
    };

    // One run to the end, to learn how long the list takes.
    const auto whole = root.path() / "whole";
    int fd = -1;
    pid_t pid = spawn(whole, fd);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(readByte(fd), 'r');
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(readByte(fd), 'd');
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    close(fd);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // Kills at random moments over the whole list (and a little past it).
    std::mt19937 random(20261224);
    std::uniform_real_distribution<double> moment(0.0, seconds * 1.05);
    std::vector<std::filesystem::path> dirs;
    for (int started = 0; started < kills;) {
        std::vector<std::pair<pid_t, int>> batch;
        for (int i = 0; i < kParallel && started < kills; ++i, ++started) {
            dirs.push_back(root.path() / ("kill" + std::to_string(started)));
            int readFd = -1;
            pid_t child = spawn(dirs.back(), readFd);
            ASSERT_GT(child, 0);
            batch.emplace_back(child, readFd);
        }
        std::vector<std::pair<double, pid_t>> plan;
        for (auto& [child, readFd] : batch) {
            ASSERT_EQ(readByte(readFd), 'r');
            close(readFd);
            plan.emplace_back(moment(random), child);
        }
        std::sort(plan.begin(), plan.end());
        const auto go = std::chrono::steady_clock::now();
        for (auto& [at, child] : plan) {
            std::this_thread::sleep_until(go + std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                   std::chrono::duration<double>(at)));
            kill(child, SIGKILL);
        }
        for (auto& [child, readFd] : batch)
            ASSERT_EQ(waitpid(child, &status, 0), child);
    }

    // The same list in memory: the state after each whole number of actions.
    std::vector<Snapshot> states;
    prefs::UseInMemory();
    Seed();
    Enter();
    states.push_back(Take(prefs::store()));
    Play([&] { states.push_back(Take(prefs::store())); });
    ASSERT_EQ(states.size(), static_cast<size_t>(kCars * 17 + 1));
    for (size_t i = 1; i < states.size(); ++i)
        ASSERT_NE(states[i], states[i - 1]) << "action " << i << " changed nothing";
    {
        auto finished = engine::PreferenceStore::Open(whole);
        ASSERT_EQ(Take(*finished), states.back()) << "the whole list, saved";
    }

    int halfDone = 0;
    std::map<size_t, int> landed;  // how many kills left the profile after each action
    for (const auto& dir : dirs) {
        auto saved = engine::PreferenceStore::Open(dir);
        const Snapshot got = Take(*saved);
        auto it = std::find(states.begin(), states.end(), got);
        if (it == states.end()) {
            ++halfDone;
            ADD_FAILURE() << dir << " holds a state between actions: " << Describe(got);
        } else {
            ++landed[static_cast<size_t>(it - states.begin())];
        }
    }
    EXPECT_EQ(halfDone, 0);
    // The kills spread over the list: many different actions were interrupted.
    EXPECT_GE(landed.size(), states.size() / 6)
        << "kills landed after " << landed.size() << " of " << states.size() << " actions";
    std::printf(
        "purchase kill test: %d kills over %.2f s of actions, %zu of %zu action "
        "boundaries hit, %d half-done\n",
        kills, seconds, landed.size(), states.size(), halfDone);
}

}  // namespace
