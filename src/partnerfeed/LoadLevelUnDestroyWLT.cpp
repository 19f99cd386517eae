/*
 * The first copy to awake claims Instance; a later one destroys its whole object and leaves
 * Instance unchanged.
 */
#include "partnerfeed/LoadLevelUnDestroyWLT.h"

#include "platform/core/GameObject.h"

engine::Ref<LoadLevelUnDestroyWLT> LoadLevelUnDestroyWLT::Instance;

void LoadLevelUnDestroyWLT::Awake() {
    if (Instance.get() && Instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}
