/*
 * Builds the debug panel and keeps its texts current. Install creates one object that survives
 * scene loads and lays out a hidden panel under it; Open, Close and IsOpen find that object
 * through a shared reference and switch only the panel. Update handles the keys and, while the
 * panel is open, calls Refresh at a fixed interval. Refresh takes a new snapshot, has Describe
 * turn it into text and writes the result into the columns.
 */
#include "kit/inspector/KitInspector.h"

#include "kit/config/SDKMgr.h"
#include "kit/inspector/KitSnapshot.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Input.h"
#include "platform/ui/UIFactory.h"

namespace QorinSDK::Inspector {

namespace {

using engine::Color;
using engine::ui::Placement;

constexpr int kOrder = 2000;  // over everything, dialogs and ads included
constexpr size_t kEventsPerColumn = 25;
const Color kBack{0.02f, 0.03f, 0.05f, 0.82f};
const Color kHead{0.55f, 0.85f, 1.0f, 1};
const Color kBody{0.92f, 0.94f, 0.96f, 1};

// The one shared reference to the inspector. When it yields null, Install builds a new object and
// stores it here.
engine::Ref<KitInspector>& Stored() {
    static engine::Ref<KitInspector> ref;
    return ref;
}

// Nothing here takes the pointer: the game under the panel stays playable.
void PassThrough(engine::Graphic* g) {
    if (g)
        g->raycastTarget = false;
}

engine::Text* Column(const char* name, engine::Transform& parent, const Placement& at,
                     const char* title, int fontSize) {
    auto* head = engine::ui::CreateText(
        std::string(name) + "Title", parent,
        Placement::At({at.anchorMin.x, at.anchorMax.y}, at.anchoredPosition, {at.size.x, 24}),
        title, 18);
    head->bold = true;
    head->color = kHead;
    head->alignment = engine::Text::Align::UpperLeft;
    // The heading takes the top of the area, so the body starts 28 lower and is 28 shorter, which
    // keeps its lower end in place: a column at -44 with height 520 gets a body at -72 with height
    // 492.
    Placement body = at;
    body.anchoredPosition.y -= 28;
    body.size.y -= 28;
    auto* text = engine::ui::CreateText(name, parent, body, "", fontSize);
    text->color = kBody;
    text->alignment = engine::Text::Align::UpperLeft;
    return text;
}

}  // namespace

KitInspector* KitInspector::Find() {
    return Stored().get();
}

KitInspector& KitInspector::Install(bool toggleKey) {
    if (KitInspector* existing = Find()) {
        // The key can be turned on by a later call but not off. Open calls Install(false), and a
        // plain assignment there would disable F2 as soon as the panel opened.
        existing->toggleKey = existing->toggleKey || toggleKey;
        return *existing;
    }
    auto* go = engine::GameObject::Create(kObjectName);
    engine::DontDestroyOnLoad(go);
    auto* inspector = go->AddComponent<KitInspector>();
    inspector->toggleKey = toggleKey;
    // Has to run before the reference is used elsewhere: Open, Close and Refresh work on the panel
    // and texts that Build creates.
    inspector->Build();
    Stored() = inspector;
    return *inspector;
}

void KitInspector::Build() {
    auto* rt = gameObject().AddComponent<engine::RectTransform>();
    rt->Stretch();
    auto* canvas = gameObject().AddComponent<engine::Canvas>();
    canvas->sortingOrder = kOrder;
    canvas->referenceResolution = {1280, 720};
    auto* back = engine::ui::CreateImage("KitInspectorPanel", transform(), Placement::Stretch(8),
                                         nullptr, kBack);
    PassThrough(back);
    auto& p = back->transform();
    auto* title =
        engine::ui::CreateText("TxtInspectorTitle", p, Placement::At({0, 1}, {12, -8}, {900, 28}),
                               "Kit inspector  (F2 closes)", 20);
    title->bold = true;
    title->alignment = engine::Text::Align::UpperLeft;
    txtTitle = title;
    // Left: the placements above the consent values; right: the events in two columns of 25.
    // Canvas units of 1280x720.
    Placement left = Placement::At({0, 1}, {12, -44}, {640, 520});
    Placement consent = Placement::At({0, 1}, {12, -576}, {640, 120});
    Placement events = Placement::At({0, 1}, {664, -44}, {300, 652});
    Placement older = Placement::At({0, 1}, {968, -44}, {300, 652});
    txtPlacements = Column("TxtPlacements", p, left,
                           "Placements: unit, load state / last state / since request", 13);
    txtConsent = Column("TxtConsent", p, consent, "Region and consent", 14);
    txtEvents = Column("TxtEvents", p, events, "Analytics events, newest first", 13);
    txtEventsOlder = Column("TxtEventsOlder", p, older, "", 13);
    panel = &back->gameObject();
    // Only the child panel is hidden. This component's own object stays active, so Update keeps
    // running and can see the F2 press that opens the panel again.
    back->gameObject().SetActive(false);
}

void KitInspector::Open() {
    KitInspector& self = Install(false);
    if (engine::GameObject* p = self.panel.get())
        p->SetActive(true);
    // Fills the texts at once, so the panel does not show old values until the next timed refresh.
    self.Refresh();
}

void KitInspector::Close() {
    if (KitInspector* self = Find())
        if (engine::GameObject* p = self->panel.get())
            p->SetActive(false);
}

bool KitInspector::IsOpen() {
    KitInspector* self = Find();
    engine::GameObject* p = self ? self->panel.get() : nullptr;
    return p && p->activeSelf();
}

void KitInspector::Update() {
    if (toggleKey && engine::Input::GetKeyDown(engine::KeyCode::F2)) {
        if (IsOpen())
            Close();
        else
            Open();
        // Ends the frame's work here: an Open has just refreshed the texts, and a closed panel
        // needs no refresh. B and N are not looked at in this frame.
        return;
    }
    // B and N also work while the panel is closed. The flags follow these key presses alone, so
    // the first press asks for a show whatever the game did with the banner before.
    if (toggleKey && engine::Input::GetKeyDown(engine::KeyCode::B)) {
        bannerShown = !bannerShown;
        if (bannerShown)
            SDKMgr::Instance().ShowBanner("");
        else
            SDKMgr::Instance().HideBanner();
    }
    if (toggleKey && engine::Input::GetKeyDown(engine::KeyCode::N)) {
        banner2Shown = !banner2Shown;
        if (banner2Shown)
            SDKMgr::Instance().ShowBanner_2("");
        else
            SDKMgr::Instance().HideBanner_2();
    }
    if (!IsOpen())
        return;
    // Unscaled time keeps the panel live while the game's time scale is zero. At 60 frames a
    // second, 0.2 s means a refresh about every twelfth frame.
    m_SinceRefresh += engine::Time::unscaledDeltaTime();
    if (m_SinceRefresh >= kRefreshSeconds)
        Refresh();
}

void KitInspector::Refresh() {
    // Restarts the interval for direct calls too, so a timed refresh does not follow right after
    // an Open.
    m_SinceRefresh = 0;
    // Written on each refresh because a later Install may have turned the key on after the title
    // was built.
    if (auto* t = txtTitle.get())
        t->text(toggleKey ? "Kit inspector  (F2 closes; B / N show or hide the banners)"
                          : "Kit inspector");
    const SnapshotText text = Describe(TakeSnapshot());
    if (auto* t = txtPlacements.get())
        t->text(text.placements);
    if (auto* t = txtConsent.get())
        t->text(text.consent);
    std::string newer, older;
    // With 30 events, indexes 0 to 24 fill the first column and 25 to 29 the second. With 25 or
    // fewer the second column is set to an empty text, which clears older lines.
    for (size_t i = 0; i < text.events.size(); ++i)
        (i < kEventsPerColumn ? newer : older) += text.events[i] + "\n";
    if (text.events.empty())
        newer = "(none yet)\n";
    if (auto* t = txtEvents.get())
        t->text(newer);
    if (auto* t = txtEventsOlder.get())
        t->text(older);
}

}  // namespace QorinSDK::Inspector
