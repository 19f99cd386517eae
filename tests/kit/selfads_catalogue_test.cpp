// The catalogue from its documents: weight line, picks, versions, and every way a document
// or a stored copy can be bad.
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/KitFixture.h"
#include "kit/analytics/Analytics.h"
#include "kit/selfads/SelfAdsCatalogue.h"
#include "kit/selfads/SelfAdsMgr.h"

namespace {

using kittest::CatalogueXml;
using kittest::Game;
using QorinSDK::SelfAds::SelfAdsMgr;

// Each test runs in a fresh kit state. Documents have to be in place before the first
// SelfAdsMgr::Instance() call, because the tests read the filled lists straight from the reference
// it returns.
class CatalogueTest : public kittest::KitFixture {
  protected:
    // Sets the local document first and only then touches the manager. A test that also needs a
    // stored copy writes it before calling Start, or the manager would begin without it.
    SelfAdsMgr& Start(const std::string& localXml) {
        UseLocalCatalogue(localXml);
        return SelfAdsMgr::Instance();
    }
    // Flattens a list to its names, so that one comparison checks the number, the order and the
    // identity of the entries.
    std::vector<std::string> Names(const std::vector<QorinSDK::SelfAds::SelfAdPtr>& list) {
        std::vector<std::string> out;
        for (auto& a : list)
            out.push_back(a->Name());
        return out;
    }
};

TEST_F(CatalogueTest, WeightLineContinuesFromLocalIntoRemote) {
    // The stored copy is written before Start, so start-up finds it and lays its slices after the
    // local ones: A takes 0 up to 3, B 3 up to 4 and R 4 up to 6.
    WriteText(DataPath("RemoteSelfAdsXMLData"), CatalogueXml({{"R", "com.r.r", "2"}}, "1"));
    auto& mgr = Start(CatalogueXml({{"A", "com.a.a", "3"}, {"B", "com.b.b", "1"}}));
    ASSERT_EQ(mgr.SelfAdsList.size(), 2u);
    ASSERT_EQ(mgr.RemoteSelfAdsList.size(), 1u);
    EXPECT_EQ(mgr.SelfAdsList[1]->WeightStart(), 3);
    EXPECT_EQ(mgr.RemoteSelfAdsList[0]->WeightStart(), 4);
    EXPECT_EQ(mgr.TotalWeight(), 6);
    // A slice includes its start and excludes its end: draws 0 to 2 give A, 3 gives B, and 4 and 5
    // give R. A mistake at a border would shift one of these names.
    const std::string expected[] = {"A", "A", "A", "B", "R", "R"};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(mgr.PickAt(r)->Name(), expected[r]) << "draw " << r;
    EXPECT_TRUE(mgr.RemoteSelfAdsList[0]->IsRemote());
    EXPECT_TRUE(Held("InitSDK_InitSelfAds_Success"));
}

TEST_F(CatalogueTest, FractionalSlicesOnlyHitWhereWholeNumbersFall) {
    // The slices are A from 0 to 0.5, B from 0.5 to 1 and C from 1 to 2. Draws are whole numbers,
    // so 0 hits A, 1 hits C, and no draw can land in B although it has a weight.
    auto& mgr = Start(
        CatalogueXml({{"A", "com.a.a", "0.5"}, {"B", "com.b.b", "0.5"}, {"C", "com.c.c", "1"}}));
    EXPECT_EQ(mgr.TotalWeight(), 2);
    EXPECT_EQ(mgr.PickAt(0)->Name(), "A");
    EXPECT_EQ(mgr.PickAt(1)->Name(), "C");
    // For a total of 2 the draw has to stay in 0 to 1 whatever the seed, a negative one included.
    for (int seed : {1, 2, 3, 99, -5}) {
        const int r = SelfAdsMgr::DrawWeight(mgr.TotalWeight(), seed);
        EXPECT_TRUE(r == 0 || r == 1);
    }
}

TEST_F(CatalogueTest, TotalBelowOneDrawsZero) {
    // No whole number above 0 fits under a total of 0.4. The draw is then 0, which still lies in
    // the slice from 0 to 0.4, so a lone ad with a small weight can be picked.
    auto& mgr = Start(CatalogueXml({{"Only", "com.o.o", "0.4"}}));
    EXPECT_EQ(SelfAdsMgr::DrawWeight(mgr.TotalWeight(), 12345), 0);
    EXPECT_EQ(mgr.GetSelfAd()->Name(), "Only");
}

TEST_F(CatalogueTest, DrawsCoverTheWholeRangeUniformly) {
    int counts[6] = {};
    // The 6000 fixed seeds should spread as 6000 / 6 = 1000 hits for each value, and the check
    // allows 150 either way. The largest seed, 5999 * 7919, is about 47.5 million and fits an int.
    for (int seed = 0; seed < 6000; ++seed)
        ++counts[SelfAdsMgr::DrawWeight(6.0f, seed * 7919)];
    for (int c : counts)
        EXPECT_NEAR(c, 1000, 150);
    // An empty or negative total has no range to draw from and must give 0.
    EXPECT_EQ(SelfAdsMgr::DrawWeight(0, 1), 0);
    EXPECT_EQ(SelfAdsMgr::DrawWeight(-3, 1), 0);
    // 3e10 is above the largest 32-bit int, 2147483647, and converting such a float to int is
    // undefined in C++. The total therefore has to be bounded before any conversion.
    EXPECT_GE(SelfAdsMgr::DrawWeight(3e10f, 1), 0) << "a huge total stays defined";
}

TEST_F(CatalogueTest, TheGameNeverPromotesItself) {
    // The entry carries the game's own package name, so it is dropped while the document is read.
    // As it was the only one, the pick is null, and opening the market must cope with that without
    // opening a URL.
    auto& mgr = Start(CatalogueXml({{"Me", "com.redlinestudio.redlinehighway", "5"}}));
    EXPECT_TRUE(mgr.SelfAdsList.empty());
    EXPECT_EQ(mgr.GetSelfAd(), nullptr);
    EXPECT_TRUE(LogHas("SelfAd Pacakge Equals SDKConfig Package"));
    mgr.OpenSelfAdMarket();
    EXPECT_TRUE(openedUrls.empty());
}

TEST_F(CatalogueTest, GameElementsAreReadWhateverTheirNameAndExtraChildren) {
    // Written by hand because it needs unusual shapes. The unknown child Extra is skipped, the
    // element called Other is still read as an entry, and a second Name overwrites the first,
    // giving B2.
    auto& mgr = Start(
        "<GamesConfig><Games><Game><Name>A</Name><Extra>x</Extra><Pacakge>com.a.a</Pacakge>"
        "<Weight>1</Weight></Game><Other><Name>B</Name><Name>B2</Name><Weight>2</Weight></Other>"
        "</Games></GamesConfig>");
    EXPECT_EQ(Names(mgr.SelfAdsList), (std::vector<std::string>{"A", "B2"}));
    // An entry without a package element stays in the list with an empty package instead of being
    // treated as an error.
    EXPECT_EQ(mgr.SelfAdsList[1]->Pacakge(), "");
}

// One unusable local document. The kept names are the entries expected to survive, and the event
// is the specific failure name expected beside the general one.
struct BadDocument {
    const char* label;
    std::string xml;
    std::vector<std::string> keptNames;
    const char* event;
};

// Inherits the fixture as well as the parameter interface, so each case gets its own fresh manager
// and its own log and event list.
class BadLocalCatalogue : public CatalogueTest,
                          public ::testing::WithParamInterface<BadDocument> {};

TEST_P(BadLocalCatalogue, LogsAndKeepsWhatCameBefore) {
    auto& mgr = Start(GetParam().xml);
    // Entries read before the error stay in the list; nothing is rolled back for the local
    // document.
    EXPECT_EQ(Names(mgr.SelfAdsList), GetParam().keptNames);
    EXPECT_TRUE(log->Contains("SelfAds: ", engine::Log::Level::Error));
    // A parse failure leaves two events: a general one, the same for all the cases, and one whose
    // ending depends on the kind of error.
    EXPECT_TRUE(Held("SelfAds_ParsingXMLData_Failed"));
    EXPECT_TRUE(Held(GetParam().event)) << GetParam().event;
    EXPECT_TRUE(Held("InitSDK_InitSelfAds_Success")) << "a bad document is not a failed start";
}

// In WeightNotANumber, B is bad and the valid C after it is missing too, so reading stops at the
// first error rather than skipping one entry. The text nan is refused although common float
// parsers accept it. The event endings separate unparsable text (Xm), a missing Games element (Nu)
// and an unreadable weight (Fo). Labels become test names, so they must be unique and contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLocalCatalogue,
    ::testing::Values(
        BadDocument{"Malformed",
                    "<GamesConfig><Games><Game>",
                    {},
                    "SelfAds_ParsingXMLData_Failed_System.Xm"},
        BadDocument{"NotXml", "just text", {}, "SelfAds_ParsingXMLData_Failed_System.Xm"},
        BadDocument{"NoGames",
                    "<GamesConfig><Version>1</Version></GamesConfig>",
                    {},
                    "SelfAds_ParsingXMLData_Failed_System.Nu"},
        BadDocument{
            "WeightNotANumber",
            CatalogueXml({{"A", "com.a.a", "2"}, {"B", "com.b.b", "heavy"}, {"C", "com.c.c", "1"}}),
            {"A"},
            "SelfAds_ParsingXMLData_Failed_System.Fo"},
        BadDocument{"WeightNaN",
                    CatalogueXml({{"A", "com.a.a", "nan"}}),
                    {},
                    "SelfAds_ParsingXMLData_Failed_System.Fo"},
        BadDocument{"WeightEmpty",
                    CatalogueXml({{"A", "com.a.a", ""}}),
                    {},
                    "SelfAds_ParsingXMLData_Failed_System.Fo"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CatalogueTest, MissingLocalResourceStopsStartUpAndSkipsTheStoredCopy) {
    // This stored copy is valid, so an empty remote list below can only mean that start-up stopped
    // before using it.
    WriteText(DataPath("RemoteSelfAdsXMLData"), CatalogueXml({{"R", "com.r.r", "2"}}, "1"));
    // Calls Instance() directly instead of Start, which leaves the local resource unset.
    auto& mgr = SelfAdsMgr::Instance();
    EXPECT_TRUE(mgr.SelfAdsList.empty());
    EXPECT_TRUE(mgr.RemoteSelfAdsList.empty());
    EXPECT_TRUE(LogHas("SelfAds: Init Error: "));
    EXPECT_TRUE(Held("InitSDK_InitSelfAds_Failed"));
    EXPECT_FALSE(Held("InitSDK_InitSelfAds_Success"));
}

TEST_F(CatalogueTest, MissingStoredCopyIsLoggedAndLeavesRemoteEmpty) {
    auto& mgr = Start(CatalogueXml({{"A", "com.a.a", "1"}}));
    EXPECT_TRUE(mgr.RemoteSelfAdsList.empty());
    EXPECT_TRUE(log->Contains("RemoteSelfAdsXMLData File Not Exist"));
    EXPECT_EQ(log->Count(engine::Log::Level::Warning), 0u) << "a fresh install is no problem";
}

TEST_F(CatalogueTest, UnreadableStoredCopyIsReportedAndIgnored) {
    // The path exists but cannot be read as a file, which is a different case from a missing copy.
    std::filesystem::create_directories(
        DataPath("RemoteSelfAdsXMLData"));  // a directory, not a file
    auto& mgr = Start(CatalogueXml({{"A", "com.a.a", "1"}}));
    EXPECT_TRUE(mgr.RemoteSelfAdsList.empty());
    EXPECT_EQ(mgr.SelfAdsList.size(), 1u);
    // An unreadable copy counts as version -1, just like a missing one, so an offered copy with
    // version 0 or higher can still replace it.
    EXPECT_EQ(mgr.CurRemoteSelfAdsXMLDataVersion(), -1);
}

// An absent text means there is no document at all, while -1 as the expected value means that no
// usable version was found.
struct VersionCase {
    const char* label;
    std::optional<std::string> text;
    int expected;
};

class VersionReader : public CatalogueTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionReader, ReadsIntegersOnly) {
    auto& mgr = Start(CatalogueXml({{"A", "com.a.a", "1"}}));
    EXPECT_EQ(mgr.GetSelfAdsXMLDataVersion(GetParam().text), GetParam().expected);
    // Only a document that was present has to report its failure. For the absent one the test
    // checks just the -1 and makes no claim about logs or events.
    if (GetParam().expected == -1 && GetParam().text) {
        EXPECT_TRUE(Held("SelfAds_GetSelfAdsXMLDataVersion_Failed"));
        EXPECT_TRUE(log->Contains("SelfAds: ", engine::Log::Level::Error));
    }
}

// Spaces around the number are accepted, but 1.5 is refused rather than cut to 1. 99999999999 does
// not fit a 32-bit int and must give -1, not a wrapped value.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionReader,
    ::testing::Values(
        VersionCase{"Plain", "<GamesConfig><Version>7</Version></GamesConfig>", 7},
        VersionCase{"Spaces", "<GamesConfig><Version> 12 </Version></GamesConfig>", 12},
        VersionCase{"Null", std::nullopt, -1}, VersionCase{"NotXml", "<<<", -1},
        VersionCase{"NoVersion", "<GamesConfig><Games/></GamesConfig>", -1},
        VersionCase{"Decimal", "<GamesConfig><Version>1.5</Version></GamesConfig>", -1},
        VersionCase{"Words", "<GamesConfig><Version>two</Version></GamesConfig>", -1},
        VersionCase{"Overflow", "<GamesConfig><Version>99999999999</Version></GamesConfig>", -1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CatalogueTest, OfferedCopiesReplaceOnlyWithAStrictlyHigherVersion) {
    auto& mgr = Start(CatalogueXml({{"A", "com.a.a", "1"}}));
    const std::string v3 = CatalogueXml({{"R3", "com.r.r", "1"}}, "3");
    // With nothing stored the current version is -1, so 3 wins. Both the file and the list in
    // memory have to change, which is why both are checked.
    mgr.HandleRemoteSelfGamesConfig(v3);
    EXPECT_EQ(ReadText(DataPath("RemoteSelfAdsXMLData")), v3)
        << "no stored copy: any version >= 0 wins";
    EXPECT_EQ(Names(mgr.RemoteSelfAdsList), (std::vector<std::string>{"R3"}));
    EXPECT_TRUE(Held("SelfAds_UpdateRemoteSelfAdsXMLData_3"));

    // None of these four offers beats version 3: one is equal, one is lower, one has no version
    // and so counts as -1, and one is no document at all.
    mgr.HandleRemoteSelfGamesConfig(CatalogueXml({{"Same", "com.s.s", "1"}}, "3"));
    mgr.HandleRemoteSelfGamesConfig(CatalogueXml({{"Older", "com.o.o", "1"}}, "2"));
    mgr.HandleRemoteSelfGamesConfig(CatalogueXml({{"NoVersion", "com.n.n", "1"}}));
    mgr.HandleRemoteSelfGamesConfig(std::nullopt);
    EXPECT_EQ(ReadText(DataPath("RemoteSelfAdsXMLData")), v3);
    EXPECT_EQ(Names(mgr.RemoteSelfAdsList), (std::vector<std::string>{"R3"}));

    const std::string v4 = CatalogueXml({{"R4a", "com.r.a", "1"}, {"R4b", "com.r.b", "1"}}, "4");
    // The accepted copy replaces the old list instead of adding to it, so R3 is gone.
    mgr.HandleRemoteSelfGamesConfig(v4);
    EXPECT_EQ(ReadText(DataPath("RemoteSelfAdsXMLData")), v4);
    EXPECT_EQ(Names(mgr.RemoteSelfAdsList), (std::vector<std::string>{"R4a", "R4b"}));
    // The local ad A takes 0 up to 1, so the first remote slice starts at 1. A start of 2 would
    // mean that the weight of the replaced R3 was still being counted.
    EXPECT_EQ(mgr.RemoteSelfAdsList[0]->WeightStart(), 1);
}

TEST_F(CatalogueTest, ANewerCopyThatCannotBeReadNeverReplacesTheStoredOne) {
    const std::string good = CatalogueXml({{"Good", "com.g.g", "1"}}, "2");
    WriteText(DataPath("RemoteSelfAdsXMLData"), good);
    auto& mgr = Start(CatalogueXml({{"A", "com.a.a", "1"}}));
    // Both offers pass the version check, since 9 is above 2, and fail only when their entries are
    // read. The new document must therefore be read completely before the file or the list is
    // touched.
    mgr.HandleRemoteSelfGamesConfig(CatalogueXml({{"Bad", "com.b.b", "lots"}}, "9"));
    mgr.HandleRemoteSelfGamesConfig("<GamesConfig><Version>9</Version></GamesConfig>");
    EXPECT_EQ(ReadText(DataPath("RemoteSelfAdsXMLData")), good);
    EXPECT_EQ(Names(mgr.RemoteSelfAdsList), (std::vector<std::string>{"Good"}));
    EXPECT_FALSE(Held("SelfAds_UpdateRemoteSelfAdsXMLData_9"));
    EXPECT_TRUE(Held("SelfAds_ParsingXMLData_Failed"));
    // A readable version 9 is still accepted, so the failed offers did not leave 9 behind as the
    // current version.
    mgr.HandleRemoteSelfGamesConfig(CatalogueXml({{"Fixed", "com.f.f", "1"}}, "9"));
    EXPECT_EQ(Names(mgr.RemoteSelfAdsList), (std::vector<std::string>{"Fixed"}));
}

TEST_F(CatalogueTest, StoredCopyWithoutVersionYieldsToVersionZero) {
    // A stored copy without a version is loaded and used, but it counts as -1, so even version 0
    // is strictly higher.
    WriteText(DataPath("RemoteSelfAdsXMLData"), CatalogueXml({{"Old", "com.o.o", "1"}}));
    auto& mgr = Start(CatalogueXml({{"A", "com.a.a", "1"}}));
    mgr.HandleRemoteSelfGamesConfig(CatalogueXml({{"New", "com.n.n", "1"}}, "0"));
    EXPECT_EQ(Names(mgr.RemoteSelfAdsList), (std::vector<std::string>{"New"}));
}

TEST_F(CatalogueTest, AcceptedCopyIsUsedEvenWhenItCannotBeStored) {
    // A directory with something inside it sits at the target path, so the save cannot put a file
    // there. The accepted list still takes effect in memory for this run.
    std::filesystem::create_directories(DataPath("RemoteSelfAdsXMLData") / "blocker");
    auto& mgr = Start(CatalogueXml({{"A", "com.a.a", "1"}}));
    mgr.HandleRemoteSelfGamesConfig(CatalogueXml({{"R", "com.r.r", "1"}}, "5"));
    EXPECT_EQ(Names(mgr.RemoteSelfAdsList), (std::vector<std::string>{"R"}));
    EXPECT_TRUE(LogHas("FileMgr: SaveFile Error:"));
    EXPECT_TRUE(Held("FireMgr_SaveFile_Failed"));
}

TEST(CatalogueNames, OnlyPlainPictureFileNamesReachTheDataDirectory) {
    using QorinSDK::SelfAds::SelfAd;
    // Upper-case extensions, underscores and hyphens are allowed.
    for (const char* ok : {"icon.png", "Big_Picture-2.JPG", "a.jpeg"})
        EXPECT_TRUE(SelfAd::IsPlainPictureFileName(ok)) << ok;
    // Refused are the empty name, path separators of both kinds, a leading dot, extensions that
    // are not pictures, and a trailing space. Names of the kit's own data files fail as well, so a
    // picture cannot overwrite them.
    for (const char* bad :
         {"", "../x.png", "a/b.png", "..png", ".hidden.png", "a\\b.png", "prefs.sqlite",
          "settings.json", "RemoteSelfAdsXMLData", "x.png ", "/etc/p.png"})
        EXPECT_FALSE(SelfAd::IsPlainPictureFileName(bad)) << bad;
}

}  // namespace
