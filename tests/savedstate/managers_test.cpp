/*
 * Exercises PlayerManager, MapManager and SetManager on an in-memory preference store. A test
 * seeds raw keys, builds a manager, calls it, and then compares the manager's answer with what the
 * store holds. The store's pending flag tells a value that was merely written from one that was
 * also saved, so several tests call Save first and look at the flag afterwards. Scene objects that
 * the settings reach, such as audio sources and mirrors, are created in the engine and destroyed
 * by ticking a frame.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/services/PreferenceStore.h"
#include "savedstate/MapManager.h"
#include "savedstate/PlayerManager.h"
#include "savedstate/SetManager.h"
#include "support/Managers.h"

namespace prefs = engine::PlayerPrefs;

namespace {

class ManagersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Reset();
        prefs::UseInMemory();
        // Static state such as MapManager::Instance outlives a test, so managers are cleared here
        // as well as in TearDown.
        test::DestroyManagers();
    }
    void TearDown() override { test::DestroyManagers(); }
};

TEST_F(ManagersTest, AddingStopsAtTheEndsOfTheRangeInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // In the first row 2147480000 + 5000 would be 2147485000, which is 1353 past the greatest int,
    // so the balance has to stop at 2147483647. The third row lands exactly on the end without
    // going over, and the last one checks the lower end with a negative amount.
    struct Case {
        int balance, add, after;
    } cases[] = {{2147480000, 5000, kMax},
                 {kMax, 1, kMax},
                 {kMax - 5, 5, kMax},
                 {1000, 5000, 6000},
                 {std::numeric_limits<int>::min(), -1, std::numeric_limits<int>::min()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.add));
        // Both balances get the same start, so one row covers coins and tickets. The manager is
        // built after the keys are set and anew for each row.
        prefs::SetInt("STR_COINS", c.balance);
        prefs::SetInt("STR_TICKETS", c.balance);
        PlayerManager manager;
        manager.AddCoins(c.add);
        manager.AddTickets(c.add);
        EXPECT_EQ(manager.Coins(), c.after);
        EXPECT_EQ(prefs::GetInt("STR_COINS"), c.after);
        EXPECT_EQ(manager.Tickets(), c.after);
    }
    // A negative amount is no way to add coins by spending.
    prefs::SetInt("STR_COINS", 100);
    PlayerManager manager;
    // Comparing the balance with the amount alone would let -50 through, and subtracting it would
    // raise 100 to 150. The refusal has to come from the sign of the amount.
    EXPECT_FALSE(manager.GetCoins(-50));
    EXPECT_FALSE(manager.GetTickets(-1));
    EXPECT_EQ(manager.Coins(), 100);
}

TEST_F(ManagersTest, SpendingCoinsNeedsTheWholeAmount) {
    struct Case {
        int balance, spend;
        bool ok;
        int after;
    } cases[] = {
        {300, 300, true, 0}, {299, 300, false, 299}, {1000, 1, true, 999}, {0, 0, true, 0}};
    for (const auto& c : cases) {
        prefs::SetInt("STR_COINS", c.balance);
        PlayerManager manager;
        // Settles the pending write of the SetInt above, so the flag checked below reflects
        // GetCoins alone: a granted spend has saved itself, and a refused one has left the store
        // as it was.
        prefs::Save();
        EXPECT_EQ(manager.GetCoins(c.spend), c.ok) << c.balance << "-" << c.spend;
        EXPECT_EQ(manager.Coins(), c.after);
        // The default of -1 tells a missing key from a balance spent down to 0, as in the first
        // row.
        EXPECT_EQ(prefs::GetInt("STR_COINS", -1), c.after);
        EXPECT_FALSE(prefs::store().hasPending()) << "a refused spend writes nothing";
    }
}

TEST_F(ManagersTest, SpendingTicketsNeedsTheWholeAmount) {
    PlayerManager manager;
    EXPECT_EQ(manager.Tickets(), 10);
    EXPECT_FALSE(manager.GetTickets(11));
    // The 10 tickets are the default for an absent key; refusing to spend 11 must not write that
    // default out.
    EXPECT_FALSE(prefs::HasKey("STR_TICKETS"));
    EXPECT_TRUE(manager.GetTickets(10));
    EXPECT_EQ(prefs::GetInt("STR_TICKETS", -1), 0);
    manager.AddTickets(4);
    EXPECT_EQ(manager.Tickets(), 4);
}

TEST_F(ManagersTest, AddingCoinsSavesAtOnce) {
    PlayerManager manager;
    manager.AddCoins(14);
    // With no stored coins the balance starts from the default 1000, hence 1000 + 14.
    EXPECT_EQ(manager.Coins(), 1014);
    EXPECT_EQ(prefs::GetInt("STR_COINS"), 1014);
    EXPECT_FALSE(prefs::store().hasPending());
}

TEST_F(ManagersTest, BestScoreOnlyRises) {
    prefs::SetInt("STR_TYPESCORE1", 150);
    prefs::Save();
    PlayerManager manager;
    // A score below the stored 150 is dropped without a write, and so is an equal one further
    // down. Just a strictly greater score, here 151, replaces it.
    manager.Score1(120);
    EXPECT_EQ(manager.Score1(), 150);
    EXPECT_FALSE(prefs::store().hasPending());
    manager.Score1(150);
    EXPECT_FALSE(prefs::store().hasPending());
    manager.Score1(151);
    EXPECT_EQ(manager.Score1(), 151);
    EXPECT_EQ(prefs::GetInt("STR_TYPESCORE1"), 151);
}

TEST_F(ManagersTest, MaxScoreIsTheGreatestOfTheThree) {
    prefs::SetInt("STR_TYPESCORE0", 10);
    prefs::SetInt("STR_TYPESCORE2", 30);
    // The key of score 1 is left unset and counts as 0, so the greatest is taken from 10, 0 and
    // 30.
    EXPECT_EQ(PlayerManager().MaxScore(), 30);
}

TEST_F(ManagersTest, EveryStartUnlocksEveryMapAndPicksMapTwo) {
    for (int id = 0; id < 3; ++id)
        prefs::SetString("STR_MAPLOCKED" + std::to_string(id), "true");
    // Building the manager does all the work checked here: it overwrites the stored locks, fills
    // the list, picks the map and sets Instance.
    MapManager manager;
    ASSERT_EQ(manager.mapList.size(), 3u);
    for (const Map& map : manager.mapList) {
        EXPECT_FALSE(map.Locked()) << map.Id();
        EXPECT_EQ(prefs::GetString("STR_MAPLOCKED" + std::to_string(map.Id())), "false");
        EXPECT_EQ(map.type, Map::Type::One);
    }
    ASSERT_NE(manager.currentMap, nullptr);
    EXPECT_EQ(manager.currentMap->Id(), 2);
    EXPECT_EQ(MapManager::Instance, &manager);
}

TEST_F(ManagersTest, MuteReachesLiveSourcesAndSkipsDestroyedOnes) {
    SetManager manager;
    auto makeSource = [] {
        return engine::GameObject::Create("Source")->AddComponent<engine::AudioSource>();
    };
    engine::AudioSource* firstRaceEngine = makeSource();
    // This entry is in the list before its source is destroyed, so the manager has to cope with a
    // source that no longer exists when the next ones are added.
    manager.AddAudio(firstRaceEngine);
    engine::Destroy(&firstRaceEngine->gameObject());
    engine::Engine::Get().Tick(1.0 / 60);  // the destroy happens at the end of the frame
    engine::AudioSource* music = makeSource();
    engine::AudioSource* secondRaceEngine = makeSource();
    manager.AddAudio(music);
    manager.AddAudio(secondRaceEngine);

    manager.SoundMute(true);
    EXPECT_TRUE(music->mute());
    EXPECT_TRUE(secondRaceEngine->mute());
    EXPECT_TRUE(manager.SoundMute());
    EXPECT_EQ(prefs::GetString("Mute"), "true");
    EXPECT_FALSE(prefs::store().hasPending());
    // The entry of the destroyed source went when the next one was added: the list holds
    // what one scene holds, however many scenes came before.
    EXPECT_EQ(manager.audioList.size(), 2u);

    // Carries the value to the listed source and to the stored key, just as SoundMute does above.
    manager.SetMetu(false);
    EXPECT_FALSE(music->mute());
    EXPECT_EQ(prefs::GetString("Mute"), "false");
}

TEST_F(ManagersTest, SavingMirrorsDoesNotSwitchThemSetUseMirrorsDoes) {
    SetManager manager;
    engine::GameObject* lastRaceMirror = engine::GameObject::Create("OldBackCamera");
    // The destroyed mirror sits ahead of the live one, so switching the mirrors has to get past it
    // to reach the second entry.
    manager.mirrorList.push_back(lastRaceMirror);
    engine::Destroy(lastRaceMirror);
    engine::Engine::Get().Tick(1.0 / 60);
    engine::GameObject* mirror = engine::GameObject::Create("BackCamera");
    // Starting switched off makes it visible if saving the choice were to switch the mirror too.
    mirror->SetActive(false);
    manager.mirrorList.push_back(mirror);

    manager.UseMirrors(true);
    EXPECT_TRUE(manager.UseMirrors());
    EXPECT_EQ(prefs::GetString("STR_MIRRORS"), "true");
    EXPECT_FALSE(mirror->activeSelf());

    // From this clean state, SetUseMirrors must leave nothing pending: it switches the objects and
    // does not touch the saved choice, which is why UseMirrors still answers true after the
    // mirrors are switched off.
    prefs::Save();
    manager.SetUseMirrors(true);
    EXPECT_TRUE(mirror->activeSelf());
    EXPECT_FALSE(prefs::store().hasPending());
    manager.SetUseMirrors(false);
    EXPECT_FALSE(mirror->activeSelf());
    EXPECT_TRUE(manager.UseMirrors());
}

TEST_F(ManagersTest, CameraAndControlChoicesAreSavedAtOnce) {
    SetManager manager;
    manager.CameraType(3);
    manager.ControlType(1);
    EXPECT_EQ(manager.CameraType(), 3);
    EXPECT_EQ(manager.ControlType(), 1);
    EXPECT_EQ(prefs::GetInt("STR_CAMERA"), 3);
    EXPECT_EQ(prefs::GetInt("STR_CONTROL"), 1);
    EXPECT_FALSE(prefs::store().hasPending());
}

}  // namespace
