#pragma once
// The bonus ticket game on the garage's bonus page: a strip of prize pictures scrolls left,
// fast and then slowing along a speed curve, wrapping round endlessly; after a random 7 to 10
// seconds the picture nearest the marker wins, is shown enlarged on the marker for a few
// seconds and goes back to its place. It only moves pictures; nothing is credited.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Task.h"
#include "platform/ui/UI.h"

class Bonus : public engine::Component {
  public:
    engine::Button* btnBonusBack = nullptr;
    engine::Button* btnBonusStart = nullptr;
    // Prize pictures, left to right in array order, all as wide as the first.
    std::vector<engine::Image*> imgBonus;
    // The marker; its parent is the bonus board.
    engine::Image* check = nullptr;
    engine::AnimationCurve ac;   // strip speed over normalised time 0..1 (above 1 moves left)
    engine::AnimationCurve ac2;  // winner's enlargement over normalised time 0..1
    float minx = -477;
    bool isStart = false;

    static constexpr float kMinX = -477;

    bool IsOK() const { return !isStart; }
    void StartBonusGame();
    void BackBonusGame();
    void ShowAward(engine::RectTransform* rct);
    // The picture nearest the marker (the earlier one on a tie), or null without pictures.
    engine::Image* Nearest() const;

  private:
    engine::Task Strip();
    engine::Task Award(engine::RectTransform* rct);
    void Check();
    void Wrap();
    void SetButtons(bool interactable);
};
