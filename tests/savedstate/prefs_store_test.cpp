/*
 * Pins down how PrefsStore lays its values out in the preference store: a bool is a string, a
 * colour is four floats under suffixed keys, and plain writes stay pending until Flush. The tests
 * write through PrefsStore and read the raw entries, or seed raw entries and read through
 * PrefsStore, so both directions of the layout are held. Each test switches to the in-memory store
 * first.
 */
#include <gtest/gtest.h>

#include "platform/services/PreferenceStore.h"
#include "savedstate/PrefsStore.h"

using engine::Color;
namespace prefs = engine::PlayerPrefs;

namespace {

class PrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { prefs::UseInMemory(); }
};

TEST_F(PrefsStoreTest, BoolsAreTheStringsTrueAndFalse) {
    PrefsStore::SetBool("on", true);
    PrefsStore::SetBool("off", false);
    EXPECT_EQ(prefs::store().Get("on"), engine::PrefValue{std::string("true")});
    EXPECT_EQ(prefs::store().Get("off"), engine::PrefValue{std::string("false")});
    // Trying both defaults shows that a stored value wins over the default and that a missing key
    // follows it.
    for (bool def : {false, true}) {
        EXPECT_TRUE(PrefsStore::GetBool("on", def));
        EXPECT_FALSE(PrefsStore::GetBool("off", def));
        EXPECT_EQ(PrefsStore::GetBool("missing", def), def);
    }
    EXPECT_FALSE(PrefsStore::GetBool("missing"));
    EXPECT_TRUE(PrefsStore::GetBool("on"));
}

TEST_F(PrefsStoreTest, OnlyTheExactStringTrueReadsTrue) {
    struct Case {
        engine::PrefValue stored;
        bool expected;
    } cases[] = {
        {{std::string("true")}, true},   {{std::string("True")}, false},
        {{std::string("TRUE")}, false},  {{std::string("1")}, false},
        {{std::string(" true")}, false}, {{std::string("")}, false},
    };
    for (const auto& c : cases) {
        prefs::store().Set("k", c.stored);
        // Any other stored string reads as false even when the default is true; the default does
        // not stand in for unknown text.
        EXPECT_EQ(PrefsStore::GetBool("k", true), c.expected) << c.stored.ToText();
        EXPECT_EQ(PrefsStore::GetBool("k", false), c.expected) << c.stored.ToText();
    }
    // A bool key holding a number is not a string: the default answers.
    prefs::SetInt("k", 1);
    EXPECT_TRUE(PrefsStore::GetBool("k", true));
    EXPECT_FALSE(PrefsStore::GetBool("k", false));
}

TEST_F(PrefsStoreTest, ColoursAreFourSuffixedFloats) {
    const Color def{0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_EQ(PrefsStore::GetColor("CarOK3", def), def);
    // Reading a missing colour must not store the default.
    EXPECT_FALSE(PrefsStore::HasKey("CarOK3STR_COLOR_R"));

    const Color x{0.9f, 0.8f, 0.7f, 0.6f};
    PrefsStore::SetColor("CarOK3", x);
    EXPECT_EQ(prefs::GetFloat("CarOK3STR_COLOR_R", -1), x.r);
    EXPECT_EQ(prefs::GetFloat("CarOK3STR_COLOR_G", -1), x.g);
    EXPECT_EQ(prefs::GetFloat("CarOK3STR_COLOR_B", -1), x.b);
    EXPECT_EQ(prefs::GetFloat("CarOK3STR_COLOR_A", -1), x.a);
    // The bare name holds no entry, so HasKey on it cannot tell whether a colour is stored; that
    // takes a suffixed key such as CarOK3STR_COLOR_R.
    EXPECT_FALSE(PrefsStore::HasKey("CarOK3"));
    EXPECT_EQ(PrefsStore::GetColor("CarOK3", def), x);
}

TEST_F(PrefsStoreTest, PartlyStoredColourTakesTheRestFromTheDefault) {
    // Each channel is looked up by itself: green comes from the store as 0.5 and the other three
    // from the default.
    prefs::SetFloat("cSTR_COLOR_G", 0.5f);
    EXPECT_EQ(PrefsStore::GetColor("c", Color{1, 1, 1, 1}), (Color{1, 0.5f, 1, 1}));
}

TEST_F(PrefsStoreTest, FlushSavesEveryPendingValue) {
    PrefsStore::SetInt("a", 1);
    PrefsStore::SetFloat("b", 2);
    EXPECT_TRUE(prefs::store().hasPending());
    PrefsStore::Flush();
    EXPECT_FALSE(prefs::store().hasPending());
}

}  // namespace
