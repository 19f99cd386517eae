#include "race/ResManager.h"

ResManager* ResManager::Instance = nullptr;

ResManager::ResManager() {
    Instance = this;
}

ResManager::~ResManager() {
    if (Instance == this)
        Instance = nullptr;
}
