#pragma once
// Keeps its object (the partner-ads layer) alive across scene loads; a second copy brought by
// a later load of the same scene destroys itself.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class LoadLevelUnDestroyWLT : public engine::Component {
  public:
    static engine::Ref<LoadLevelUnDestroyWLT> Instance;
    void Awake() override;
    // Whether a kept object exists.
    static bool Exists() { return Instance.get() != nullptr; }
};
