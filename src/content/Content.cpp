#include "content/Content.h"

#include "content/CarModels.h"
#include "content/GarageScene.h"
#include "content/KitTemplates.h"
#include "content/RaceScene.h"
#include "race/GameInterfaceImp.h"

namespace content {

void RegisterAllContent() {
    RegisterCarModels();
    RegisterGarageScene();
    RegisterKitContent();
    RegisterRaceScenes();
    // Rewards granted by the kit reach the game through this interface in every scene.
    GameInterfaceImp::Install();
}

}  // namespace content
