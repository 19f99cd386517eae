/*
 * Reports which screens are visible by asking each presenter's singleton in a fixed order. The
 * names come back in that order, whatever order the screens were opened in, and the list is empty
 * when none is showing.
 */
#include "screens/ActivePanels.h"

#include "platform/core/GameObject.h"
#include "screens/CarsViewPresenter.h"
#include "screens/GameInfoViewPresenter.h"
#include "screens/GameViewPresenter.h"
#include "screens/MapViewPresenter.h"
#include "screens/MenuViewPresenter.h"
#include "screens/OverViewPresenter.h"
#include "screens/PauseViewPresenter.h"
#include "screens/PopularizeViewPresenter.h"
#include "screens/SetViewPresenter.h"
#include "screens/ShareViewPresenter.h"

namespace screens {

namespace {

// T needs a static Instance with get() and a UIGameObject. A presenter that does not exist, or has
// no UI object, counts as not shown.
template <class T>
void AddIfShown(const char* name, std::vector<std::string>& out) {
    T* panel = T::Instance.get();
    // activeInHierarchy is also false when a parent object is switched off, so a panel under a
    // hidden parent is not listed.
    if (panel && panel->UIGameObject && panel->UIGameObject->activeInHierarchy())
        out.emplace_back(name);
}

}  // namespace

std::vector<std::string> ActivePanels() {
    std::vector<std::string> out;
    AddIfShown<MenuViewPresenter>("MenuViewPresenter", out);
    AddIfShown<CarsViewPresenter>("CarsViewPresenter", out);
    AddIfShown<MapViewPresenter>("MapViewPresenter", out);
    AddIfShown<PopularizeViewPresenter>("PopularizeViewPresenter", out);
    AddIfShown<SetViewPresenter>("SetViewPresenter", out);
    AddIfShown<ShareViewPresenter>("ShareViewPresenter", out);
    AddIfShown<GameViewPresenter>("GameViewPresenter", out);
    AddIfShown<GameInfoViewPresenter>("GameInfoViewPresenter", out);
    AddIfShown<PauseViewPresenter>("PauseViewPresenter", out);
    AddIfShown<OverViewPresenter>("OverViewPresenter", out);
    return out;
}

}  // namespace screens
