#pragma once
// The pieces a Dropdown creates while its option list is open: one row per option and a
// full-screen blocker behind the list that closes it when clicked elsewhere.

#include "platform/ui/UI.h"

namespace engine {

class DropdownItem : public PointerHandler {
  public:
    Ref<Dropdown> owner;
    int index = 0;
    void OnPointerClick(const PointerEventData&) override;
};

class DropdownBlocker : public PointerHandler {
  public:
    Ref<Dropdown> owner;
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace engine
