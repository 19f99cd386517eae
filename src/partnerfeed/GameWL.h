#pragma once
// One partner game of the legacy feed, and the list of them with the screen positions of the
// partner buttons per game state (reference pixels of an 800-wide screen).

#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/Texture.h"

class GameWL {
  public:
    int adtype = 0;  // 0 small button, 1 full-screen picture; others are not shown
    std::string name;
    std::string package;   // store package identifier, or an address beginning with "http"
    std::string img;       // download address of the picture
    std::string filename;  // cache file of the picture in the kit's data directory
    bool bMenuShow = true;
    bool bStoreShow = false;
    bool bPlayShow = true;
    bool bExitShow = false;
    int showinterval = 180;  // seconds of game time between two full-screen showings
    int showcount = 2;       // full-screen showings allowed per run
    int hasShowCount = 0;
    engine::TexturePtr texture;   // the loaded and scaled picture, or none
    bool texturePending = false;  // its picture is being decoded on the picture worker
};

class GameWLManager {
  public:
    int id = -1;  // the feed version, sent back as "AdsWLVersion"
    std::vector<GameWL> gameWLS;
    engine::Vector2 menuShowPos{25, 25};
    engine::Vector2 storeShowPos{0, 410};
    engine::Vector2 playShowPos{0, 410};
    engine::Vector2 exitShowPos{0, 410};

    // Replaces the entries of the same package (compared exactly) and appends the new one.
    void addGameWL(GameWL gamewl);
    // Asks the kit's picture cache for every entry's picture from its cache file, scaled by the
    // display scales; each is decoded on the picture worker and set by collectTextures.
    void loadTextures();
    // Takes the pictures that are ready (every GUI pass while any is pending).
    void collectTextures();
};
