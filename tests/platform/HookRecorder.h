/*
 * Records the order in which the engine calls a component's hooks, so that a test can compare one
 * list of strings. Recorders given the same journal append to it in call order, their labels
 * telling them apart.
 */
#pragma once
// A component that writes every hook it receives into a shared journal, as "name:Hook".

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class HookRecorder : public engine::Component {
  public:
    HookRecorder(Journal* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    // When false, the four per-frame hooks stay out of the journal, but the two counters still
    // rise.
    bool recordFrameHooks = true;
    int fixedUpdates = 0;
    int updates = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        ++fixedUpdates;
        if (recordFrameHooks)
            Note("FixedUpdate");
    }
    void Update() override {
        ++updates;
        if (recordFrameHooks)
            Note("Update");
    }
    void LateUpdate() override {
        if (recordFrameHooks)
            Note("LateUpdate");
    }
    void OnGUI() override {
        if (recordFrameHooks)
            Note("OnGUI");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    // Not owned: it must outlive the component, because OnDestroy still writes to it.
    Journal* journal_;
    std::string label_;
    void Note(const char* hook) { journal_->push_back(label_ + ":" + hook); }
};

}  // namespace enginetest
