#include "content/Content.h"

#include "content/CarModels.h"
#include "content/GarageScene.h"
#include "content/KitTemplates.h"
#include "content/RaceScene.h"

namespace content {

void RegisterAllContent() {
    RegisterCarModels();
    RegisterGarageScene();
    RegisterKitContent();
    RegisterRaceScenes();
}

}  // namespace content
