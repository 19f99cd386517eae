#pragma once
// A process-wide cache in front of the engine's resource loader, created by the bootstrap.

class ResManager {
  public:
    static ResManager* Instance;

    ResManager();
    ~ResManager();
    ResManager(const ResManager&) = delete;
    ResManager& operator=(const ResManager&) = delete;
};
