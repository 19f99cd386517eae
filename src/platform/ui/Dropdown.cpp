/*
 * Runs a dropdown: it holds the chosen index, mirrors it in the caption, and builds the open list
 * out of ordinary interface objects. Show creates a clear blocker under the root canvas and a list
 * with one row per option under the dropdown, each on its own sorting layer. A click on a row
 * closes the list and then sets the value; a click on the blocker just closes it. Hide destroys
 * both objects and may be called when nothing is open.
 */
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/DropdownList.h"
#include "platform/ui/UI.h"

namespace engine {

namespace {
// Drawing layers of an open list: above every ordinary canvas, blocker just below the list.
constexpr int kListSortingOrder = 30000;
constexpr int kBlockerSortingOrder = 29999;

void DestroyIfAlive(Ref<GameObject>& ref) {
    if (GameObject* go = ref.get()) {
        if (!go->state().destroyRequested) {
            // Deactivating takes the object out of use at once, without relying on when Destroy
            // takes effect.
            go->SetActive(false);
            Destroy(go);
        }
    }
    ref.reset();
}

Canvas* AddLayerCanvas(GameObject& go, int order) {
    auto* c = go.AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = order;
    return c;
}
}  // namespace

void DropdownItem::OnPointerClick(const PointerEventData&) {
    Dropdown* d = owner.get();
    if (!d)
        return;
    // Closes before the value changes, so listeners of onValueChanged see a closed dropdown and
    // may open it again.
    d->Hide();
    d->value(index);
}

void DropdownBlocker::OnPointerClick(const PointerEventData&) {
    if (Dropdown* d = owner.get())
        d->Hide();
}

void Dropdown::value(int v) {
    if (options.empty())
        return;
    // With three options, 7 becomes 2 and -1 becomes 0; listeners hear the clamped index, and hear
    // nothing if it equals the current one.
    v = Mathf::Clamp(v, 0, int(options.size()) - 1);
    if (v == value_)
        return;
    value_ = v;
    RefreshShownValue();
    onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    // An empty option list stores 0, and the caption is refreshed even when the index stays the
    // same.
    value_ = options.empty() ? 0 : Mathf::Clamp(v, 0, int(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts)
        options.push_back({t});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.get();
    if (!caption)
        return;
    // With no options, index 0 is out of range too, so the caption is emptied.
    bool inRange = value_ >= 0 && value_ < int(options.size());
    caption->text(inRange ? options[size_t(value_)].text : std::string());
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!interactable || !isActiveAndEnabled())
        return;
    if (expanded)
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (expanded || !isActiveAndEnabled())
        return;
    auto* ownCanvas = GetComponentInParent<Canvas>();
    if (!ownCanvas)
        return;
    Canvas* root = ownCanvas->rootCanvas();

    float rowHeight = itemHeight > 0 ? itemHeight : 0;
    if (rowHeight <= 0) {
        auto* rt = GetComponent<RectTransform>();
        rowHeight = rt ? rt->rect().h : 30.0f;
    }

    GameObject* blocker = GameObject::Create("Blocker", &root->transform());
    blocker->AddComponent<RectTransform>()->Stretch();
    AddLayerCanvas(*blocker, kBlockerSortingOrder);
    auto* blockerImage = blocker->AddComponent<Image>();
    blockerImage->color = Color::clear();
    blocker->AddComponent<DropdownBlocker>()->owner = this;
    blocker_ = blocker;

    GameObject* list = GameObject::Create("Dropdown List", &transform());
    auto* listRect = list->AddComponent<RectTransform>();
    listRect->SetAnchors({0, 0}, {1, 0});
    // The top edge of the list sits on the bottom edge of the dropdown and the list hangs down
    // from there, as wide as the dropdown.
    listRect->pivot = {0.5f, 1.0f};
    listRect->anchoredPosition = {0, 0};
    listRect->sizeDelta = {0, rowHeight * float(options.size())};
    AddLayerCanvas(*list, kListSortingOrder);
    list->AddComponent<Image>()->color = listColor;
    list_ = list;

    for (size_t i = 0; i < options.size(); ++i) {
        std::string name = "Item " + std::to_string(i) + ": " + options[i].text;
        GameObject* row = GameObject::Create(std::move(name), &list->transform());
        auto* rowRect = row->AddComponent<RectTransform>();
        rowRect->SetAnchors({0, 1}, {1, 1});
        rowRect->pivot = {0.5f, 1.0f};
        rowRect->sizeDelta = {0, rowHeight};
        // Rows stack downward from the top of the list: at a row height of 30, row 2 sits at -60,
        // and three rows fill the list's height of 90.
        rowRect->anchoredPosition = {0, -rowHeight * float(i)};
        row->AddComponent<Image>()->color = int(i) == value_ ? chosenItemColor : itemColor;
        auto* item = row->AddComponent<DropdownItem>();
        item->owner = this;
        item->index = int(i);

        GameObject* label = GameObject::Create("Item Label", &row->transform());
        label->AddComponent<RectTransform>()->Stretch();
        auto* text = label->AddComponent<Text>();
        text->text(options[i].text);
        text->color = itemTextColor;
    }
    expanded = true;
}

void Dropdown::Hide() {
    DestroyIfAlive(list_);
    DestroyIfAlive(blocker_);
    expanded = false;
}

}  // namespace engine
