// The feed document, the envelope and the request body.

#include <gtest/gtest.h>

#include "kit/inspector/KitSnapshot.h"
#include "partnerfeed/AdsIds.h"
#include "partnerfeed/AdsWL.h"
#include "partnerfeed/FeedFixture.h"
#include "partnerfeed/FeedServices.h"
#include "partnerfeed/FeedText.h"
#include "partnerfeed/WLTAds.h"
#include "platform/services/JsonValue.h"
#include "platform/services/SystemLanguage.h"
#include "race/GameR.h"

namespace {

using feedtest::Ad;
using feedtest::FeedXml;

// Checks the text side of the feed without any server: the XML document, the JSON envelope, the
// request body and the small parsers beneath them. The fixture calls ParseWeaponsXml directly and
// reads the outcome from static state, the partner list in AdsWL::gameWLManager and the ids in
// AdsIds. Since that state outlives a call, loops over cases reset it first, while tests of
// merging parse twice on purpose. The tests at the end need no fixture, as they call plain
// functions.
class FeedParse : public feedtest::FeedFixture {
  protected:
    AdsWL feed;
    // Refers to the static manager itself, so it shows the current state after each parse and
    // after a reset.
    GameWLManager& m = AdsWL::gameWLManager;
};

TEST_F(FeedParse, AnAdTakesEveryFieldInAnyLetterCaseOfTheBooleans) {
    // The values differ from the defaults where a default could hide a missed field: menu is false
    // instead of true, the interval 60 instead of 180 and the count 5 instead of 2.
    ASSERT_TRUE(feed.ParseWeaponsXml(
        FeedXml("<id>7</id>", {{"1", "Neon Drift", "com.partner.neon", "http://127.0.0.1/n.png",
                                "n.png", "FALSE", "True", "false", "TRUE", "60", "5"}})));
    ASSERT_EQ(m.gameWLS.size(), 1u);
    const GameWL& g = m.gameWLS[0];
    EXPECT_EQ(m.id, 7);
    EXPECT_EQ(g.adtype, 1);
    EXPECT_EQ(g.name, "Neon Drift");
    EXPECT_EQ(g.package, "com.partner.neon");
    EXPECT_EQ(g.img, "http://127.0.0.1/n.png");
    EXPECT_EQ(g.filename, "n.png");
    EXPECT_FALSE(g.bMenuShow);
    EXPECT_TRUE(g.bStoreShow);
    EXPECT_FALSE(g.bPlayShow);
    EXPECT_TRUE(g.bExitShow);
    EXPECT_EQ(g.showinterval, 60);
    EXPECT_EQ(g.showcount, 5);
    // The feed has no field for this one; a new entry starts with no showings.
    EXPECT_EQ(g.hasShowCount, 0);
}

TEST_F(FeedParse, ABadValueSkipsOnlyItsOwnElement) {
    // Each bad value keeps its default; the fields around it are still read.
    struct Case {
        Ad ad;
        int showcount, showinterval, adtype;
        bool menuShow;
    };
    // The defaults are count 2, interval 180, type 0 and menu true. In the first row "lots" leaves
    // the count at 2 while 90 is taken. In the third "yes" is not a boolean and 2.5 is not a whole
    // number. In the last 99999999999 does not fit an int, so the interval stays 180, while " 6 "
    // is trimmed and read as 6.
    const Case cases[] = {
        {{"0", "A", "p.a", "", "", "", "", "", "", "90", "lots"}, 2, 90, 0, true},
        {{"x", "A", "p.a", "", "", "", "", "", "", "", "3"}, 3, 180, 0, true},
        {{"1", "A", "p.a", "", "", "yes", "", "", "", "2.5", "4"}, 4, 180, 1, true},
        {{"1", "A", "p.a", "", "", "false", "", "", "", "99999999999", " 6 "}, 6, 180, 1, false},
    };
    for (const Case& c : cases) {
        // The state is static, so without this the entry and values of the case before would still
        // be there.
        AdsWL::ResetForTests();
        ASSERT_TRUE(feed.ParseWeaponsXml(FeedXml("", {c.ad})));
        ASSERT_EQ(m.gameWLS.size(), 1u);
        const GameWL& g = m.gameWLS[0];
        EXPECT_EQ(g.showcount, c.showcount) << c.ad.showcount;
        EXPECT_EQ(g.showinterval, c.showinterval) << c.ad.showinterval;
        EXPECT_EQ(g.adtype, c.adtype) << c.ad.adtype;
        EXPECT_EQ(g.bMenuShow, c.menuShow) << c.ad.menuShow;
        EXPECT_EQ(g.name, "A");
        EXPECT_EQ(g.package, "p.a");
    }
    // The log collects over the whole loop, so this asks for at least one warning, not one for
    // each row.
    EXPECT_TRUE(log->Contains("skipped", engine::Log::Level::Warning));
}

TEST_F(FeedParse, PositionsTakeXThenYAndLeaveMissingParts) {
    struct Case {
        const char* text;
        float x, y;
    };
    // The default is 25,25. "40" and "40," set x and leave y. In "a,60" the bad x also stops y
    // from being read, so both stay 25. Spaces are trimmed, a third part is ignored and a negative
    // value is accepted.
    const Case cases[] = {
        {"40", 40, 25},  {" 40 , 60 ", 40, 60}, {"40,60,99", 40, 60},
        {"40,", 40, 25}, {"a,60", 25, 25},      {"-5,7", -5, 7},
    };
    for (const Case& c : cases) {
        AdsWL::ResetForTests();
        ASSERT_TRUE(feed.ParseWeaponsXml(FeedXml(
            std::string("<MenuShowPos>") + c.text + "</MenuShowPos><PlayShowPos>3,4</PlayShowPos>",
            {})));
        EXPECT_EQ(m.menuShowPos.x, c.x) << c.text;
        EXPECT_EQ(m.menuShowPos.y, c.y) << c.text;
        // The element after a bad menu position is still read in full.
        EXPECT_EQ(m.playShowPos.x, 3);
        EXPECT_EQ(m.playShowPos.y, 4);
        // Not in the document, so the default remains.
        EXPECT_EQ(m.storeShowPos.y, 410);
    }
}

TEST_F(FeedParse, ASecondFeedWithTheSamePackageReplacesTheEntryAndItsCount) {
    ASSERT_TRUE(feed.ParseWeaponsXml(FeedXml(
        "", {{"1", "Old", "p.same", "", "", "", "", "", "", "", "2"}, {"0", "Other", "p.other"}})));
    // Marks both allowed showings as used, so that the reset by the second feed can be seen.
    m.gameWLS[0].hasShowCount = 2;
    ASSERT_TRUE(feed.ParseWeaponsXml(
        FeedXml("", {{"1", "New", "p.same", "", "", "", "", "", "", "", "3"}})));
    ASSERT_EQ(m.gameWLS.size(), 2u);
    // The older feed's other entry stays; the replaced one moves to the end.
    EXPECT_EQ(m.gameWLS[0].package, "p.other");
    // The entry is matched by package, not by name. It is a new entry and starts with a count of
    // 0, so the partner can be shown again, up to 3 times.
    EXPECT_EQ(m.gameWLS[1].name, "New");
    EXPECT_EQ(m.gameWLS[1].showcount, 3);
    EXPECT_EQ(m.gameWLS[1].hasShowCount, 0);
}

TEST_F(FeedParse, DocumentsThatAreNotAFeedChangeNothing) {
    ASSERT_TRUE(feed.ParseWeaponsXml(FeedXml("<id>3</id>", {{"0", "Keep", "p.keep"}})));
    // Most rows carry id 9, and in the unfinished document it comes before the error, so values
    // applied while reading would be noticed. The last row is well formed but exceeds the size
    // limit: its name alone fills the limit and the tags come on top.
    const std::string bad[] = {
        "<games><id>9</id><ads><ad><package>p.new</package></ad></ads></games>",
        "not xml at all",
        "",
        "<game><id>9</id>",
        std::string("<game><id>9</id><name>") +
            std::string(partnerfeed::kMaxFeedDocumentBytes, 'x') + "</name></game>",
    };
    for (const std::string& doc : bad) {
        // The message is cut to 40 characters because one of the documents is as long as the size
        // limit.
        EXPECT_FALSE(feed.ParseWeaponsXml(doc)) << doc.substr(0, 40);
        ASSERT_EQ(m.gameWLS.size(), 1u);
        EXPECT_EQ(m.gameWLS[0].package, "p.keep");
        // Still 3, so a document is either taken whole or leaves no trace.
        EXPECT_EQ(m.id, 3);
    }
}

TEST_F(FeedParse, MarkupInsideAValueIsRefusedAndDeepNestingRefusesTheDocument) {
    ASSERT_TRUE(feed.ParseWeaponsXml(
        "<game><id>4</id><ads><ad><name>a<b>bold</b></name><package>p.markup</package></ad>"
        "</ads></game>"));
    ASSERT_EQ(m.gameWLS.size(), 1u);
    // The name holds an element instead of plain text, so it keeps its empty default, while the
    // package beside it is read.
    EXPECT_EQ(m.gameWLS[0].name, "");
    EXPECT_EQ(m.gameWLS[0].package, "p.markup");

    // Twenty thousand nested elements, none of them closed. The parser has to come back with false
    // and not exhaust the stack on the way down.
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += "<n>";
    EXPECT_FALSE(feed.ParseWeaponsXml("<game><id>9</id><ads><ad><name>" + deep));
    // Still the id of the first document, not 9.
    EXPECT_EQ(m.id, 4);
    EXPECT_EQ(m.gameWLS.size(), 1u);
}

TEST_F(FeedParse, AdIdsAreTrimmedAndTheSignatureIsNeverLogged) {
    const std::string sign = "0123456789abcdef0123456789abcdef01234567";
    // The values are wrapped in spaces and line breaks, as a feed laid out by hand might have
    // them. They must be stored without these, because the ids are compared whole.
    ASSERT_TRUE(feed.ParseWeaponsXml(
        FeedXml("<admobbannerid> ca-app-pub-1234567890123456/1234567890 </admobbannerid>"
                "<unityid>\n1234567\n</unityid><chartboostappsign> " +
                    sign + " </chartboostappsign>",
                {})));
    EXPECT_EQ(AdsIds::admobBannerId, "ca-app-pub-1234567890123456/1234567890");
    EXPECT_EQ(AdsIds::unityId, "1234567");
    EXPECT_EQ(AdsIds::chartboostAppSign, sign);
    // Callers that report on the signature get only this word, not its value.
    EXPECT_STREQ(AdsIds::AppSignState(), "set");
    // Shows that the log does record ids, so the search below looks through lines where a leak
    // could appear.
    EXPECT_TRUE(log->Contains("1234567"));
    // Looks for the first 12 characters only, which also catches a signature that was logged in
    // shortened form.
    for (const auto& line : log->lines())
        EXPECT_EQ(line.text.find(sign.substr(0, 12)), std::string::npos) << line.text;
}

TEST_F(FeedParse, TheInspectorShowsTheSignatureOnlyAsSetOrNotSet) {
    CreateAds();
    Frames(1);
    // Takes a new snapshot on each call, so the text before and after the feed can be compared.
    auto consent = [] {
        return QorinSDK::Inspector::Describe(QorinSDK::Inspector::TakeSnapshot()).consent;
    };
    EXPECT_NE(consent().find("app signature not set"), std::string::npos) << consent();
    const std::string sign = "00112233445566778899aabbccddeeff00112233";
    ASSERT_TRUE(feed.ParseWeaponsXml(FeedXml(
        "<id>6</id><chartboostappsign>" + sign + "</chartboostappsign>", {{"0", "A", "p.a"}})));
    const std::string text = consent();
    // The version is the feed id and the number is the length of the partner list.
    EXPECT_NE(text.find("partner feed v6: 1 partner, app signature set"), std::string::npos)
        << text;
    // The first 10 characters are enough to find a shortened signature as well.
    EXPECT_EQ(text.find(sign.substr(0, 10)), std::string::npos);
}

TEST_F(FeedParse, TheCachedCopyLeavesTheSignatureOut) {
    const std::string sign = "fedcba9876543210fedcba9876543210fedcba98";
    const std::string doc = FeedXml("<id>2</id><chartboostappsign>" + sign + "</chartboostappsign>",
                                    {{"0", "A", "p.a"}});
    bool ok = false;
    // Works on the text alone and fills no state, so the parse below starts from an empty list.
    // The flag tells whether the document could be processed.
    const std::string cached = AdsWL::CacheText(doc, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(cached.find(sign), std::string::npos);
    // Still the same feed otherwise.
    ASSERT_TRUE(feed.ParseWeaponsXml(cached));
    EXPECT_EQ(m.id, 2);
    // Uses at, which throws on an empty list, since no size check comes before it.
    EXPECT_EQ(m.gameWLS.at(0).package, "p.a");
}

TEST_F(FeedParse, TheEnvelopeReadsRcAsNumberOrText) {
    struct Case {
        const char* body;
        int rc;
        const char* msg;
        bool dataIsText;
    };
    // A whole number is accepted as a number or as text, so "1" gives 1. When rc is missing or not
    // whole, the result is -1 and the message is dropped too: the row with 2.5 has msg "x" but
    // expects an empty one. A numeric msg becomes text, and data that is not a string is left for
    // the caller to refuse.
    const Case cases[] = {
        {R"({"rc": 0, "msg": "ok", "data": "<game/>"})", 0, "ok", true},
        {R"({"rc": "1", "msg": "none", "data": ""})", 1, "none", true},
        {R"({"rc": 2.5, "msg": "x"})", -1, "", false},
        {R"({"rc": "zero", "msg": "x"})", -1, "", false},
        {R"({"msg": "no rc"})", -1, "", false},
        {R"([1, 2])", -1, "", false},
        {"not json", -1, "", false},
        {R"({"rc": 0, "msg": 5, "data": {"a": 1}})", 0, "5", false},
    };
    for (const Case& c : cases) {
        const RMD r = feed.getRMD(c.body);
        EXPECT_EQ(r.rc, c.rc) << c.body;
        EXPECT_EQ(r.msg, c.msg) << c.body;
        EXPECT_EQ(r.data.isString(), c.dataIsText) << c.body;
    }
}

TEST_F(FeedParse, TheRequestBodyHasEveryMemberWithItsJsonType) {
    // These three feed into the body: the package name, the version and the test flag. The other
    // values are fixed or come from the system.
    GameR::packageName = "com.redlinestudio.redlinehighway";
    m.id = 12;
    AdsWL::bTest = true;
    const auto body = engine::JsonValue::Parse(AdsWL::RequestBody());
    ASSERT_TRUE(body && body->isObject());
    // The version is text although the id is an int, and the flag is written "True" with a capital
    // letter, not as a JSON boolean.
    const std::pair<const char*, const char*> texts[] = {
        {"ServerVersion", "1"},  {"AppVersion", "1"},
        {"ApiLevel", "16"},      {"PackageName", "com.redlinestudio.redlinehighway"},
        {"Platform", "Android"}, {"AdsWLVersion", "12"},
        {"Test", "True"},
    };
    for (const auto& [key, value] : texts) {
        EXPECT_TRUE((*body)[key].isString()) << key;
        EXPECT_EQ((*body)[key].asString(), value) << key;
    }
    // The one member that is a number.
    ASSERT_TRUE((*body)["Language"].isNumber());
    EXPECT_EQ((*body)["Language"].asNumber(), static_cast<double>(engine::CurrentSystemLanguage()));
    // Seven texts and the language make 8, so an added member fails here even if the others are
    // right.
    EXPECT_EQ(body->size(), 8u);
}

TEST(SystemLanguage, LocaleNamesMapToTheEngineCodes) {
    // Encoding and modifier are ignored, so "en_US.UTF-8" and "sr_RS@latin" go by their language.
    // Chinese also depends on the region: CN gives 40 and TW 41. "C", "POSIX" and an empty name
    // give the same code as English, and an unknown language gives 42.
    const std::pair<const char*, int> cases[] = {
        {"en_US.UTF-8", 10}, {"de_DE", 15},       {"C", 10},     {"POSIX", 10}, {"", 10},
        {"pt_BR.utf8", 28},  {"zh_CN", 40},       {"zh_TW", 41}, {"ja_JP", 22}, {"fr", 14},
        {"xx_YY", 42},       {"sr_RS@latin", 31},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(static_cast<int>(engine::SystemLanguageFromLocale(locale)), code) << locale;
}

TEST(FeedText, WholeNumbersAndBooleans) {
    using partnerfeed::text::ParseBool;
    using partnerfeed::text::ParseInt;
    // An empty optional means the text must be refused. 2147483647 is the largest int, so one more
    // is refused and does not wrap. The smallest is written as -2147483647 - 1 because 2147483648
    // is not an int literal.
    const std::pair<const char*, std::optional<int>> ints[] = {
        {"0", 0},
        {" 42 ", 42},
        {"-7", -7},
        {"+3", 3},
        {"", {}},
        {"4x", {}},
        {"2147483647", 2147483647},
        {"2147483648", {}},
        {"-2147483648", -2147483647 - 1},
        {"1 2", {}},
        {"-", {}},
    };
    for (const auto& [text, want] : ints) {
        // A value outside the table, so a parse that reports success without writing a result is
        // caught.
        int v = 99;
        EXPECT_EQ(ParseInt(text, v), want.has_value()) << text;
        if (want) {
            EXPECT_EQ(v, *want) << text;
        }
    }
    bool b = false;
    // The variable starts false and ends true here, and the next line turns it back, so both
    // results are really written.
    EXPECT_TRUE(ParseBool(" TrUe ", b) && b);
    EXPECT_TRUE(ParseBool("FALSE", b) && !b);
    EXPECT_FALSE(ParseBool("1", b));
    EXPECT_FALSE(ParseBool("yes", b));
}

TEST(FeedNames, OnlyPlainPictureNamesAndWebAddresses) {
    for (const char* ok : {"a.png", "Neon_Drift-2.JPG", "x.jpeg"})
        EXPECT_TRUE(partnerfeed::IsPictureFileName(ok)) << ok;
    // Refused are path separators of either kind, a name with nothing before the extension, a
    // doubled dot and extensions other than pictures. This keeps a feed from naming the files the
    // game itself stores, such as WL.wat.
    for (const char* bad : {"", "../a.png", "a/b.png", "a\\b.png", ".png", "WL.wat", "prefs.sqlite",
                            "settings.json", "a..png", "/etc/x.png"})
        EXPECT_FALSE(partnerfeed::IsPictureFileName(bad)) << bad;
    // The scheme is matched in any letter case.
    for (const char* ok : {"http://127.0.0.1:80/a.png", "HTTPS://x.example/b"})
        EXPECT_TRUE(partnerfeed::IsRemoteAddress(ok)) << ok;
    for (const char* bad : {"file:///etc/passwd", "/etc/passwd", "ftp://x/a", "http://",
                            "http://a b", "javascript:x", "httpx://a"})
        EXPECT_FALSE(partnerfeed::IsRemoteAddress(bad)) << bad;
}

}  // namespace
