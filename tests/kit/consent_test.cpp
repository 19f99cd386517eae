// The consent pieces the ad start-up uses: the region query over real HTTP and its reading
// rule, the consent dialog with its switch and policy links, and the terms dialog, on their
// real templates and clicked as a player (or a script) clicks them.
#include <gtest/gtest.h>

#include "content/KitTemplates.h"
#include "kit/KitFixture.h"
#include "kit/consent/ConsentRegion.h"
#include "kit/consent/PolicyLink.h"
#include "kit/consent/SdkGDPRConsentDialog.h"
#include "kit/consent/TermsOfServiceDialog.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIInput.h"
#include "support/LocalHttpServer.h"

namespace {

using QorinSDK::Consent::IsRequestInEeaOrUnknown;
using QorinSDK::Consent::PolicyLink;
using QorinSDK::Consent::SdkGDPRConsentDialog;
using QorinSDK::Consent::TermsOfServiceDialog;
using testsupport::LocalHttpServer;

// Exercises the reading rule on plain strings, with no server or engine. The rule looks for the
// quoted member with a colon directly behind it, skips white space, and answers false only if the
// text there starts with a lower-case "false". Whatever else it meets, including empty text, gives
// true.
TEST(ConsentRegionRule, ReadsTheMemberAfterItsColonAndNothingElse) {
    struct Case {
        const char* text;
        bool applicable;
    };
    // The expected value is whether consent applies, so the true rows are the cautious outcome.
    // The rule is a text search and not a JSON parser: "falsely" passes as false and leading junk
    // is ignored, while a space before the colon is enough to miss the member.
    const Case cases[] = {
        {R"({"is_request_in_eea_or_unknown":false})", false},
        {R"({"is_request_in_eea_or_unknown": false})", false},
        {"{\"is_request_in_eea_or_unknown\":\n\t  false}", false},
        {R"({"is_request_in_eea_or_unknown":falsely})", false},  // begins with "false"
        {R"({"is_request_in_eea_or_unknown":true})", true},
        {R"({"is_request_in_eea_or_unknown":null})", true},
        {R"({"is_request_in_eea_or_unknown":0})", true},
        {R"({"is_request_in_eea_or_unknown":FALSE})", true},
        {R"({"is_request_in_eea_or_unknown":"false"})", true},
        {R"({"is_request_in_eea_or_unknown" : false})", true},  // not written as the rule wants
        {R"({"is_request_in_eea_or_unknown":)", true},          // truncated after the colon
        {"{\"is_request_in_eea_or_unknown\":   ", true},
        {R"({"is_request_in_eea_or_unknown")", true},
        {R"({"other":false})", true},
        {"", true},
        // The first occurrence decides.
        {R"({"is_request_in_eea_or_unknown":true,"is_request_in_eea_or_unknown":false})", true},
        {R"(x{"a":1,"is_request_in_eea_or_unknown":false,"b":true})", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRequestInEeaOrUnknown(c.text), c.applicable) << c.text;
    // Guards the length of the searched text. The member's name alone has 28 characters, so the
    // constant holds two more than the name.
    EXPECT_EQ(QorinSDK::Consent::kEeaMember.size(), 30u);
}

// Adds the real dialog templates and a landscape screen to the kit fixture, plus helpers to run a
// query and to look into an open dialog.
class ConsentTest : public kittest::KitFixture {
  protected:
    // The base set-up comes first, because the screen size and the templates are then placed on
    // top of what it prepares. The landscape size matters: the dialogs choose their template by
    // the shape of the screen.
    void SetUp() override {
        KitFixture::SetUp();
        engine::Screen::SetSize(1280, 720);
        content::RegisterKitContent();
    }
    // The host is pasted into the JSON text as it is, so it must not contain quotes or
    // backslashes.
    void UseConsentHost(const std::string& host) {
        UseKitSettings(R"("consent": {"host": ")" + host + R"("})");
    }
    // Runs the query and the frames until it answers.
    std::optional<bool> Query() {
        // Returned as an optional so that a query that gave no answer differs from one that
        // answered false. Comparing an empty optional with false fails the check.
        std::optional<bool> answer;
        SdkGDPRConsentDialog::IsGDPRApplicable2([&](bool a) { answer = a; });
        RunUntil([&] { return answer.has_value(); });
        return answer;
    }
    // Finds the first object of that name a player could still see. An object already marked for
    // destruction can still be in the scene list, so it is skipped explicitly. Returns null when
    // none is left.
    static engine::GameObject* Active(const std::string& name) {
        for (engine::GameObject* go : engine::Engine::Get().sceneObjects())
            if (go->alive() && go->name() == name && go->activeInHierarchy() &&
                !go->state().destroyRequested)
                return go;
        return nullptr;
    }
    // Collects the links in the order of the container's children and passes over children that
    // carry no PolicyLink. Callers compare the result index by index with the addresses they gave
    // to Show.
    static std::vector<PolicyLink*> Links(SdkGDPRConsentDialog& dialog) {
        std::vector<PolicyLink*> links;
        for (engine::Transform* child : dialog.m_PrivacyPolicies->transform().children())
            if (auto* l = child->gameObject().GetComponent<PolicyLink>())
                links.push_back(l);
        return links;
    }
};

TEST_F(ConsentTest, TheRegionQueryAsksTheConfiguredHostEveryTime) {
    LocalHttpServer server;
    server.Route("/getconfig/pubvendors",
                 LocalHttpServer::Reply::Of(200, R"({"is_request_in_eea_or_unknown": false})"));
    UseConsentHost(server.url(""));
    // The query address is the configured host with the fixed path appended.
    EXPECT_EQ(SdkGDPRConsentDialog::EU_QUERY_URL(), server.url("/getconfig/pubvendors"));
    EXPECT_EQ(Query(), false);
    EXPECT_EQ(SdkGDPRConsentDialog::m_isGDPRApplicable, false);
    EXPECT_TRUE(LogHas(R"(AD: Download EU_QUERY_URL: {"is_request_in_eea_or_unknown": false})"));
    // The route now says the opposite of the stored answer. If the second query were served from
    // the cache, it would still give false and the hit count would stay at one.
    server.Route("/getconfig/pubvendors",
                 LocalHttpServer::Reply::Of(200, R"({"is_request_in_eea_or_unknown":true})"));
    EXPECT_EQ(Query(), true) << "the cached answer does not short-cut the query";
    EXPECT_EQ(server.hits("/getconfig/pubvendors"), 2);
    EXPECT_EQ(SdkGDPRConsentDialog::m_isGDPRApplicable, true);
}

// Covers two sorts of failure. Some hosts can be contacted and fail later, and others never let a
// request start. Both must answer true, and the callback must run before the failure is logged.
TEST_F(ConsentTest, AFailedQueryAnswersTrueAndLogsTheErrorAfterTheCallback) {
    LocalHttpServer server;
    server.Route("/getconfig/pubvendors", LocalHttpServer::Reply::Of(500, "down"));
    struct Case {
        std::string host;
        bool answersAtOnce;  // the query cannot start
    };
    // The first two rows need frames before they answer: one server replies 500, the other port
    // has no listener. An empty host and the two schemes other than http are turned down inside
    // the call itself.
    const Case cases[] = {
        {server.url(""), false},
        {"http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()), false},
        {"", true},
        {"file:///etc", true},
        {"ftp://127.0.0.1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // The old capture is destroyed before the new one is built. A plain assignment would
        // construct the new one first, so both would exist for a moment. Starting each row with an
        // empty log also keeps an earlier row's failure line from satisfying this row's checks.
        log.reset();
        log = std::make_unique<engine::Log::Capture>();
        // Drops the answer stored by the row before, so the last check of the loop sees what this
        // row stored.
        SdkGDPRConsentDialog::ResetForTests();
        UseConsentHost(c.host);
        std::optional<bool> answer;
        bool errorLoggedFirst = false;
        SdkGDPRConsentDialog::IsGDPRApplicable2([&](bool a) {
            answer = a;
            // The log is sampled inside the callback, the only moment at which the order of the
            // two events can be seen. By the time the loop checks it, the line is there in either
            // case.
            errorLoggedFirst = LogHas("AD: EU_QUERY_URL failed");
        });
        // Read straight after the call, before any frame has run, so a value here proves that the
        // callback ran inside the call.
        EXPECT_EQ(answer.has_value(), c.answersAtOnce);
        RunUntil([&] { return answer.has_value(); });
        EXPECT_EQ(answer, true);
        EXPECT_FALSE(errorLoggedFirst);
        // No host at all is how the game ships: the same answer, but no error on the terminal.
        EXPECT_TRUE(log->Contains("AD: EU_QUERY_URL failed"));
        EXPECT_EQ(log->Contains("AD: EU_QUERY_URL failed", engine::Log::Level::Error),
                  !c.host.empty());
        EXPECT_EQ(SdkGDPRConsentDialog::m_isGDPRApplicable, true);
    }
}

TEST_F(ConsentTest, TheBlockingQueryAsksOnceAndKeepsItsAnswer) {
    // Held by pointer so that the server can be shut down halfway through the test.
    auto server = std::make_unique<LocalHttpServer>();
    server->Route("/getconfig/pubvendors",
                  LocalHttpServer::Reply::Of(200, R"({"is_request_in_eea_or_unknown":false})"));
    UseConsentHost(server->url(""));
    EXPECT_FALSE(SdkGDPRConsentDialog::IsGDPRApplicable());
    // With the server gone, a second download could only fail and answer true. A false from the
    // next call must therefore come from the cache.
    server.reset();
    EXPECT_FALSE(SdkGDPRConsentDialog::IsGDPRApplicable()) << "cached, no second download";
    // Clearing the cache forces a real query, which now fails and falls back to true.
    SdkGDPRConsentDialog::ResetForTests();
    EXPECT_TRUE(SdkGDPRConsentDialog::IsGDPRApplicable()) << "the server is gone: true";
}

TEST_F(ConsentTest, TheDialogListsItsLinksAndAnUntouchedSwitchAnswersYes) {
    // A list and not a single flag, so that a callback that runs twice, or too early, shows up.
    std::vector<bool> answers;
    const std::vector<std::string> urls = {"https://ads.example/privacy",
                                           "https://engine.example/privacy",
                                           "https://game.example/privacy"};
    SdkGDPRConsentDialog* dialog =
        SdkGDPRConsentDialog::Show(urls, [&](bool on) { answers.push_back(on); });
    ASSERT_TRUE(dialog);
    Frames(1);
    // The object carries the name of the landscape template because the fixture set a 1280 by 720
    // screen.
    EXPECT_EQ(dialog->gameObject().name(), SdkGDPRConsentDialog::m_PrefabPathWidth);
    ASSERT_TRUE(Active("SdkGDPRConsentDialog"));
    ASSERT_TRUE(dialog->m_SlidingToggle);
    EXPECT_TRUE(dialog->m_SlidingToggle->isOn()) << "no stored choice: switched on";
    const auto links = Links(*dialog);
    ASSERT_EQ(links.size(), 3u);
    for (size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i]->caption(), urls[i]);
        EXPECT_EQ(links[i]->address(), urls[i]);
        EXPECT_EQ(links[i]->transform().localScale().x, 1.0f);
    }
    // A tap on a link opens it and leaves the dialog up.
    ASSERT_TRUE(engine::UIInput::Click("GDPRPrivacyPolicyLink"));
    Frames(1);
    // The click names a link object and not an address. It must open the first address and no
    // other.
    EXPECT_EQ(openedUrls, std::vector<std::string>{urls[0]});
    EXPECT_TRUE(Active("SdkGDPRConsentDialog"));
    EXPECT_TRUE(answers.empty());

    ASSERT_TRUE(engine::UIInput::Click("BtnClose"));
    Frames(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsAdsPersonalization", -1), 1);
    EXPECT_FALSE(Active("SdkGDPRConsentDialog"));
}

// Checks that the switch starts from the stored value, that each click flips it, and that closing
// reports and stores the final position.
TEST_F(ConsentTest, TheSwitchOpensAtTheStoredChoiceAndTheAnswerIsWhereItIsLeft) {
    struct Case {
        std::optional<int> stored;
        int clicks;
        bool answer;
    };
    // Only a stored 1 means on. Without a stored value the switch starts on, so two clicks go off
    // and on again and answer true. A stored 7 starts off, answers false, and is overwritten with
    // 0 on closing.
    for (const Case& c : {Case{0, 0, false}, Case{0, 1, true}, Case{1, 1, false},
                          Case{std::nullopt, 2, true}, Case{7, 0, false}}) {
        // Folds both inputs into one number for the failure message: stored 1 with one click gives
        // 11, and no stored value with two clicks gives -8.
        SCOPED_TRACE(c.stored.value_or(-1) * 10 + c.clicks);
        // Closing the dialog writes the key, so the row without a stored value has to delete what
        // the rows before it left behind.
        if (c.stored)
            engine::PlayerPrefs::SetInt("IsAdsPersonalization", *c.stored);
        else
            engine::PlayerPrefs::DeleteKey("IsAdsPersonalization");
        std::vector<bool> answers;
        SdkGDPRConsentDialog* dialog =
            SdkGDPRConsentDialog::Show({}, [&](bool on) { answers.push_back(on); });
        ASSERT_TRUE(dialog);
        Frames(1);
        EXPECT_EQ(dialog->m_SlidingToggle->isOn(), c.stored.value_or(1) == 1);
        for (int i = 0; i < c.clicks; ++i)
            ASSERT_TRUE(engine::UIInput::Click("SlidingToggle"));
        ASSERT_TRUE(engine::UIInput::Click("BtnClose"));
        // Gives the closed dialog a frame to go away. The next round finds its switch and button
        // by name, so it must not meet the old ones.
        Frames(1);
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
        EXPECT_EQ(engine::PlayerPrefs::GetInt("IsAdsPersonalization", -1), c.answer ? 1 : 0);
    }
}

TEST_F(ConsentTest, APortraitScreenGetsThePortraitDialogs) {
    // Set before either Show, because the template is picked as the dialog opens. Both dialogs are
    // also given an empty action here.
    engine::Screen::SetSize(720, 1280);
    auto* consent = SdkGDPRConsentDialog::Show({"https://a.example"}, {});
    auto* terms = TermsOfServiceDialog::Show("https://t.example", "https://p.example", {});
    ASSERT_TRUE(consent && terms);
    EXPECT_EQ(consent->gameObject().name(), SdkGDPRConsentDialog::m_PrefabPathHight);
    EXPECT_EQ(terms->gameObject().name(), TermsOfServiceDialog::m_PrefabPathHight);
}

// A null result is the caller's only sign that no dialog exists. The action is not run, so code
// that waits for an answer has to check the pointer.
TEST_F(ConsentTest, WithoutItsTemplateTheDialogCannotOpenAndNeverAnswers) {
    engine::Resources::Clear();
    bool answered = false;
    EXPECT_EQ(SdkGDPRConsentDialog::Show({"https://a.example"}, [&](bool) { answered = true; }),
              nullptr);
    EXPECT_EQ(TermsOfServiceDialog::Show("https://t.example", "https://p.example",
                                         [&] { answered = true; }),
              nullptr);
    // These frames leave room for a late callback, so the check covers more than the call itself.
    Frames(2);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(log->Contains("GDPRConsentDialogCanvasWidth", engine::Log::Level::Error));
}

// Follows the terms dialog from not accepted to accepted, and shows that the action to run is
// looked up at closing time and not fixed when the dialog opens.
TEST_F(ConsentTest, TheTermsDialogRecordsAcceptanceAndRunsTheLatestCloseAction) {
    EXPECT_FALSE(TermsOfServiceDialog::IsTermsOfServiceAccepted());
    int first = 0, second = 0;
    auto* dialog = TermsOfServiceDialog::Show("https://t.example/terms",
                                              "https://p.example/privacy", [&] { ++first; });
    ASSERT_TRUE(dialog);
    Frames(1);
    ASSERT_TRUE(dialog->m_TermsOfService && dialog->m_PrivacyPolicy);
    EXPECT_EQ(dialog->m_TermsOfService->caption(), "Terms of Service");
    EXPECT_EQ(dialog->m_TermsOfService->address(), "https://t.example/terms");
    EXPECT_EQ(dialog->m_PrivacyPolicy->caption(), "Privacy Policy");
    ASSERT_TRUE(engine::UIInput::Click("PrivacyPolicy"));
    EXPECT_EQ(openedUrls, std::vector<std::string>{"https://p.example/privacy"});
    // A later Show replaces the close action (the field is shared by every terms dialog).
    TermsOfServiceDialog::m_CloseAction = [&] { ++second; };
    ASSERT_TRUE(engine::UIInput::Click("BtnClose"));
    Frames(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(TermsOfServiceDialog::IsTermsOfServiceAccepted());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsTermsOfServiceAccepted", -1), 1);
    EXPECT_FALSE(Active("TermsOfServiceDialog"));
}

// Addresses are filtered when a link is opened and not when the dialog is built. The file address
// still gets its entry in the list, but Open refuses it, returns false and passes nothing on.
TEST_F(ConsentTest, APolicyLinkOpensWebAddressesOnly) {
    auto* dialog = SdkGDPRConsentDialog::Show({"file:///etc/passwd", "https://ok.example/p"}, {});
    ASSERT_TRUE(dialog);
    Frames(1);
    const auto links = Links(*dialog);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_FALSE(links[0]->Open());
    EXPECT_TRUE(links[1]->Open());
    EXPECT_EQ(openedUrls, std::vector<std::string>{"https://ok.example/p"});
}

}  // namespace
