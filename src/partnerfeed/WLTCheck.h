#pragma once
// Start-up warnings of the partner-ads layer: the package name and the game interface.

#include "platform/core/Component.h"

class WLTCheck : public engine::Component {
  public:
    void Start() override;
};
