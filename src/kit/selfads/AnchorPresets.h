#pragma once
// Anchor presets for placing cross-promotion buttons, and SetAnchor.

#include "platform/ui/UI.h"

namespace QorinSDK::SelfAds {

enum class AnchorPresets {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
    BottomStretch = 9,
    VertStretchLeft = 10,
    VertStretchRight = 11,
    VertStretchCenter = 12,
    HorStretchTop = 13,
    HorStretchMiddle = 14,
    HorStretchBottom = 15,
    StretchAll = 16,
};

namespace RectTransformExtensions {
// Sets the anchored position to (offsetX, offsetY), then the anchors by the preset
// (BottomStretch leaves them as they are).
void SetAnchor(engine::RectTransform& rect, AnchorPresets allign, int offsetX = 0, int offsetY = 0);
}  // namespace RectTransformExtensions

}  // namespace QorinSDK::SelfAds
