#pragma once
// The interface sound most button handlers start with.

namespace screens {

// Plays "click" on the scene's sound manager, when the scene has one.
void PlayClick();

}  // namespace screens
