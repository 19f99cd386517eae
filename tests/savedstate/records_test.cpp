/*
 * Checks the Player, Set and Map records, which load their fields from preference keys when they
 * are built and write a field back through its setter. Some setters also save the store at once,
 * while others leave the value pending until somebody calls Save. The tests cover the defaults on
 * an empty store, the key behind each field, the effect of each setter, and a reload by building a
 * second record over the same store.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/services/PreferenceStore.h"
#include "savedstate/Map.h"
#include "savedstate/Player.h"
#include "savedstate/PrefsStore.h"
#include "savedstate/Set.h"

namespace prefs = engine::PlayerPrefs;
using engine::PrefValue;

namespace {

class RecordsTest : public ::testing::Test {
  protected:
    void SetUp() override { prefs::UseInMemory(); }
};

TEST_F(RecordsTest, EmptyStoreGivesFirstLaunchValues) {
    Player player;
    EXPECT_EQ(player.Coins(), 1000);
    EXPECT_EQ(player.Tickets(), 10);
    EXPECT_EQ(player.Score0(), 0);
    EXPECT_EQ(player.Score1(), 0);
    EXPECT_EQ(player.Score2(), 0);
    Set set;
    EXPECT_FALSE(set.Mute());
    EXPECT_FALSE(set.UseMirrors());
    EXPECT_EQ(set.ControlType(), 1) << "a desktop drives with the on-screen buttons";
    EXPECT_EQ(set.CameraPoint(), 0);
    Map map(1);
    EXPECT_TRUE(map.Locked());
    EXPECT_EQ(map.Price(), 5000);
    EXPECT_EQ(map.Id(), 1);
    EXPECT_EQ(map.type, Map::Type::One);
    // Reading writes nothing.
    EXPECT_TRUE(prefs::store().Entries().empty());
}

TEST_F(RecordsTest, RecordsReadEachFieldFromItsOwnKey) {
    // Each number is different, so a field that read its neighbour's key would show up.
    prefs::SetInt("STR_COINS", 5);
    prefs::SetInt("STR_TICKETS", 6);
    prefs::SetInt("STR_TYPESCORE0", 7);
    prefs::SetInt("STR_TYPESCORE1", 8);
    prefs::SetInt("STR_TYPESCORE2", 9);
    prefs::SetString("Mute", "true");
    prefs::SetString("STR_MIRRORS", "true");
    prefs::SetInt("STR_CONTROL", 2);
    prefs::SetInt("STR_CAMERA", 3);
    prefs::SetString("STR_MAPLOCKED2", "false");
    Player player;
    // The public fields are compared, not the getters, which shows that the values were loaded by
    // the constructor.
    EXPECT_EQ((std::vector<int>{player.coins, player.tickets, player.score0, player.score1,
                                player.score2}),
              (std::vector<int>{5, 6, 7, 8, 9}));
    Set set;
    EXPECT_TRUE(set.mute);
    EXPECT_TRUE(set.useMirrors);
    EXPECT_EQ(set.controlType, 2);
    EXPECT_EQ(set.cameraPoint, 3);
    // The id is the end of the key, so Map(2) finds STR_MAPLOCKED2, while Map(1) has no entry and
    // stays locked by default.
    EXPECT_FALSE(Map(2).Locked());
    EXPECT_TRUE(Map(1).Locked());
}

// Each setter stores the field, writes its key at once, and saves at once where it must.
TEST_F(RecordsTest, SettersWriteThroughAndFlushWhereTheyMust) {
    // The lambdas in the table hold these records by reference, and all rows work on the same
    // three records and the same store.
    Player player;
    Set set;
    Map map(2);
    // One row per setter: `set` calls it, `fieldChanged` looks at the record in memory, and `key`
    // with `written` gives the entry expected in the store. `flushes` is true where the setter
    // saves by itself; a row with false expects the write to be still pending, and its caller has
    // to save.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<bool()> fieldChanged;
        const char* key;
        PrefValue written;
        bool flushes;
    } cases[] = {
        {"Coins", [&] { player.Coins(250); }, [&] { return player.coins == 250; }, "STR_COINS",
         PrefValue{250}, true},
        {"Tickets", [&] { player.Tickets(3); }, [&] { return player.tickets == 3; }, "STR_TICKETS",
         PrefValue{3}, false},
        {"Score0", [&] { player.Score0(11); }, [&] { return player.score0 == 11; },
         "STR_TYPESCORE0", PrefValue{11}, false},
        {"Score1", [&] { player.Score1(12); }, [&] { return player.score1 == 12; },
         "STR_TYPESCORE1", PrefValue{12}, false},
        {"Score2", [&] { player.Score2(13); }, [&] { return player.score2 == 13; },
         "STR_TYPESCORE2", PrefValue{13}, false},
        {"Mute", [&] { set.Mute(true); }, [&] { return set.mute; }, "Mute",
         PrefValue{std::string("true")}, true},
        {"UseMirrors", [&] { set.UseMirrors(true); }, [&] { return set.useMirrors; }, "STR_MIRRORS",
         PrefValue{std::string("true")}, true},
        {"ControlType", [&] { set.ControlType(2); }, [&] { return set.controlType == 2; },
         "STR_CONTROL", PrefValue{2}, true},
        {"CameraPoint", [&] { set.CameraPoint(3); }, [&] { return set.cameraPoint == 3; },
         "STR_CAMERA", PrefValue{3}, true},
        {"Map.Locked", [&] { map.Locked(false); }, [&] { return !map.locked; }, "STR_MAPLOCKED2",
         PrefValue{std::string("false")}, false},
    };
    for (const auto& c : cases) {
        // Clears what the previous row may have left pending. Without it the write of Tickets,
        // which does not save, could still set the flag when Score0 is checked.
        prefs::Save();
        c.set();
        EXPECT_TRUE(c.fieldChanged()) << c.what;
        // The entry is compared with its type, so a bool has to be stored as the string and not as
        // a number.
        EXPECT_EQ(prefs::store().Get(c.key), c.written) << c.what;
        EXPECT_EQ(prefs::store().hasPending(), !c.flushes) << c.what;
    }
}

TEST_F(RecordsTest, ScoresAndLevelsComeBackAfterRestart) {
    {
        Player player;
        player.Score1(120);
        player.Score2(340);
        // Score setters leave their values pending, so the save has to be asked for before the
        // record goes away.
        prefs::Save();
    }
    // The first record is gone by now, so these values can come from the store alone. Score 0 was
    // not set and keeps its default.
    Player restarted;
    EXPECT_EQ(restarted.score1, 120);
    EXPECT_EQ(restarted.score2, 340);
    EXPECT_EQ(restarted.score0, 0);
}

}  // namespace
