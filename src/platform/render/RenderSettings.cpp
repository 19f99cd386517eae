/*
 * Holds the single shared settings object, built on the first Get.
 */
#include "platform/render/RenderSettings.h"

namespace engine {

RenderSettings& RenderSettings::Get() {
    static RenderSettings settings;
    return settings;
}

}  // namespace engine
