#include "content/Content.h"

#include "content/CarModels.h"
#include "content/GarageScene.h"
#include "content/RaceScene.h"

namespace content {

void RegisterAllContent() {
    RegisterCarModels();
    RegisterGarageScene();
    RegisterRaceScenes();
}

}  // namespace content
