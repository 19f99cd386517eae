/*
 * Connects a panel's buttons to one handler, reading each name at click time. Listeners are added,
 * not replaced, so a second call for the same panel doubles every click.
 */
#include "kit/selfads/PanelTools.h"

namespace QorinSDK::SelfAds::PanelTools {

void WireButtons(const engine::Component& owner, std::function<void(const std::string&)> click) {
    for (engine::Button* button :
         owner.gameObject().GetComponentsInChildren<engine::Button>(true)) {
        engine::Ref<engine::GameObject> go(&button->gameObject());
        button->onClick.AddListener([click, go] {
            if (auto* g = go.get())
                click(g->name());
        });
    }
}

}  // namespace QorinSDK::SelfAds::PanelTools
