// Under LeakSanitizer, the system graphics and sound stacks (Mesa, LLVM's JIT, X11, SDL,
// OpenAL, D-Bus) keep allocations until process exit by design; reports about them are noise
// that would hide ours. Only their own frames are suppressed: a leak of game memory still fails.

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libGLdispatch\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libSDL2\n"
           "leak:libopenal\n"
           "leak:libdbus\n"
           "leak:libpulse\n"
           "leak:libasound\n"
           "leak:libexpat\n"
           "leak:libfontconfig\n";
}

namespace engine::desktop {
// Referenced by Frontend so the suppressions are linked into every program that draws.
void LinkLeakSuppressions() {}
}  // namespace engine::desktop
