#include "content/Content.h"

#include "content/GarageScene.h"

namespace content {

void RegisterAllContent() {
    RegisterGarageScene();
}

}  // namespace content
