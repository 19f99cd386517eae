#pragma once
// A linked GLSL program with its uniform locations looked up once.

#include <string>

namespace engine::desktop {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the driver's log line on failure.
    bool Build(const char* vertexSource, const char* fragmentSource, const char* label);
    // Frees the program; must run while its GL context is current (the destructor does not
    // touch GL once this ran).
    void Release();
    void Use() const;
    int Uniform(const char* name) const;
    unsigned id() const { return id_; }

  private:
    unsigned id_ = 0;
};

}  // namespace engine::desktop
