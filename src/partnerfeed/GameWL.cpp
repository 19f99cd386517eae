#include "partnerfeed/GameWL.h"

#include <algorithm>
#include <exception>

#include "kit/tools/FileManager.h"
#include "partnerfeed/FeedServices.h"
#include "partnerfeed/WLTAds.h"
#include "platform/core/Log.h"

void GameWLManager::addGameWL(GameWL gamewl) {
    std::erase_if(gameWLS, [&](const GameWL& g) { return g.package == gamewl.package; });
    gameWLS.push_back(std::move(gamewl));
}

void GameWLManager::loadTextures() {
    for (GameWL& wl : gameWLS) {
        wl.texture.reset();
        if (wl.filename.empty())
            continue;
        if (!partnerfeed::IsPictureFileName(wl.filename)) {
            engine::Log::Warning("AdsWL: picture file name refused: " + wl.filename);
            continue;
        }
        try {
            const auto bytes =
                QorinSDK::Tools::FileManager().ReadFile(partnerfeed::DataFilePath(wl.filename));
            std::string error;
            engine::TexturePtr picture = partnerfeed::DecodePicture(bytes, &error);
            if (!picture) {
                engine::Log::Error("AdsWL: " + wl.filename + " is not a picture: " + error);
                continue;
            }
            wl.texture = partnerfeed::ScalePicture(*picture, WLTAds::xScale, WLTAds::yScale);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("AdsWL: ") + e.what());
        }
    }
}
