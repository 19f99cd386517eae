// The time-gate template: a green arch over one lane with a trigger volume, tagged "AddTime".

#include <string>

#include "content/RoadContent.h"
#include "content/RoadLayout.h"
#include "content/TrafficParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "traffic/AddTime.h"
#include "traffic/Types.h"

namespace content {
namespace {

constexpr float kGateWidth = 3.4f, kGateHeight = 4.0f, kGateLength = 6.0f;

void BuildGate(engine::GameObject& root) {
    root.tag(std::string(Tag::AddTime));
    // Raising the centre by half the height stands the volume on the root's origin, from y 0 to 4.
    // Along z it runs from -3 to 3, well past the 0.25-deep posts.
    parts::AddBoxCollider(root, {kGateWidth, kGateHeight, kGateLength}, {0, kGateHeight * 0.5f, 0},
                          true);
    root.AddComponent<AddTime>();
    auto glow = parts::SharedMaterial("TimeGate", {0.2f, 1, 0.3f}, {0.1f, 0.8f, 0.2f});
    engine::Transform& t = root.transform();
    for (float x : {-kGateWidth * 0.5f, kGateWidth * 0.5f})
        parts::AddBox(t, "Post", {0.25f, kGateHeight, 0.25f}, {x, kGateHeight * 0.5f, 0}, glow);
    // The extra 0.25 is one post's width: half of 3.65 is 1.825, just where the posts' outer faces
    // lie (1.7 + 0.125), so the ends are flush.
    parts::AddBox(t, "Bar", {kGateWidth + 0.25f, 0.3f, 0.3f}, {0, kGateHeight, 0}, glow);
}

}  // namespace

engine::PrefabPtr TimeGateTemplate() {
    // Made on the first call and kept, so later calls share one prefab.
    static const engine::PrefabPtr prefab = std::make_shared<engine::Prefab>("AddTime", BuildGate);
    return prefab;
}

}  // namespace content
