#include "content/Content.h"

#include "content/CarModels.h"
#include "content/GarageScene.h"

namespace content {

void RegisterAllContent() {
    RegisterCarModels();
    RegisterGarageScene();
}

}  // namespace content
