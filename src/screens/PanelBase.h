#pragma once
// Base of every screen: a process-wide `Instance` per screen class, a root object whose active
// state is the panel's visibility, button bindings that only ever add listeners, and drop-down
// bindings that replace them.

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/UI.h"

template <class T>
class PanelBase : public engine::Component {
  public:
    // The screen of type T created last (it stays usable while the panel is hidden).
    static inline engine::Ref<T> Instance;

    engine::GameObject* UIGameObject = nullptr;

    using RegisterNull = std::function<void()>;
    using RegisterName = std::function<void(const std::string& btnName)>;
    using RegisterNum = std::function<void(int num)>;
    using RegisterBool = std::function<void(bool b)>;
    using RegisterButton = std::function<void(engine::Button* btn)>;
    using RegisterGameObj = std::function<void(engine::GameObject* go)>;

    void Awake() override { Instance = GetComponent<T>(); }
    virtual void Show() {
        if (UIGameObject)
            UIGameObject->SetActive(true);
    }
    virtual void Hide() {
        if (UIGameObject)
            UIGameObject->SetActive(false);
    }

    void RegisterBtn(engine::Button* btn, RegisterNull handler) {
        if (btn)
            btn->onClick.AddListener(std::move(handler));
    }
    void RegisterBtn(engine::Button* btn, RegisterName handler) {
        if (btn)
            btn->onClick.AddListener(
                [btn, handler = std::move(handler)] { handler(btn->gameObject().name()); });
    }
    void RegisterBtn(engine::Button* btn, RegisterNum handler, int num) {
        if (btn)
            btn->onClick.AddListener([handler = std::move(handler), num] { handler(num); });
    }
    void RegisterBtn(engine::Button* btn, RegisterBool handler, bool b) {
        if (btn)
            btn->onClick.AddListener([handler = std::move(handler), b] { handler(b); });
    }
    void RegisterBtn(engine::Button* btn, RegisterButton handler) {
        if (btn)
            btn->onClick.AddListener([btn, handler = std::move(handler)] { handler(btn); });
    }
    void RegisterBtn(engine::Button* btn, RegisterGameObj handler, engine::GameObject* go) {
        if (btn)
            btn->onClick.AddListener([handler = std::move(handler), go] { handler(go); });
    }
    // A drop-down has one listener: a screen woken again replaces it instead of adding one.
    void RegisterDropdown(engine::Dropdown* drop, RegisterNum handler) {
        if (!drop)
            return;
        drop->onValueChanged.RemoveAllListeners();
        drop->onValueChanged.AddListener(std::move(handler));
    }
};
