#pragma once
// Registers every scene, template, clip and text the game builds in code. Executables call it
// once at start-up; calling it again (tests after Engine::Reset) registers only what is missing.

namespace content {

void RegisterAllContent();

}  // namespace content
