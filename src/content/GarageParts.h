#pragma once
// The builders of the menu scene's screens (GarageScene.cpp assembles them). Each builds one
// screen under `parent`, names every object a screen field holds after that field, and
// returns the screen component with its fields filled.

#include <string>
#include <vector>

#include "platform/core/Transform.h"

class CarsViewPresenter;
class MapViewPresenter;
class MenuViewPresenter;
class MessageWindow;
class LoadingView;
class PopularizeViewPresenter;
class SetViewPresenter;
class ShareViewPresenter;
class Sign;

namespace content::garage {

// Entry captions of the settings drop-downs, in entry order (camera position 0..3, control
// type 0..2); the race scenes' pause screen shows the same ones.
const std::vector<std::string>& CameraCaptions();
const std::vector<std::string>& ControlCaptions();

MenuViewPresenter* BuildMenu(engine::Transform& canvas, MessageWindow* messageWindow);
CarsViewPresenter* BuildCars(engine::Transform& canvas, engine::Transform& carPos);
MapViewPresenter* BuildMap(engine::Transform& canvas, engine::GameObject* carContatiner,
                           engine::GameObject* load);
SetViewPresenter* BuildSettings(engine::Transform& canvas);
ShareViewPresenter* BuildShare(engine::Transform& canvas);
PopularizeViewPresenter* BuildPopularize(engine::Transform& canvas);
Sign* BuildSign(engine::Transform& canvas);
MessageWindow* BuildMessageWindow(engine::Transform& canvas);

}  // namespace content::garage
