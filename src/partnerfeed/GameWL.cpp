/*
 * Keeps one entry per package and brings pictures to the entries in two stages. loadTextures drops
 * the held pictures, asks the cache for them again and marks each entry as pending;
 * collectTextures then polls the marked entries until the cache reports ready, missing or refused.
 * Both must build the same path and scales, since the cache is asked by that pair.
 */
#include "partnerfeed/GameWL.h"

#include <algorithm>

#include "kit/tools/PictureCache.h"
#include "partnerfeed/FeedServices.h"
#include "partnerfeed/WLTAds.h"
#include "platform/core/Log.h"

void GameWLManager::addGameWL(GameWL gamewl) {
    // A replaced entry moves to the end: with A and B listed, adding A again gives B, A.
    std::erase_if(gameWLS, [&](const GameWL& g) { return g.package == gamewl.package; });
    gameWLS.push_back(std::move(gamewl));
}

void GameWLManager::loadTextures() {
    auto& cache = QorinSDK::Tools::PictureCache::Instance();
    const auto use = partnerfeed::PictureUse(WLTAds::xScale, WLTAds::yScale);
    for (GameWL& wl : gameWLS) {
        wl.texture.reset();
        wl.texturePending = false;
        if (wl.filename.empty())
            continue;
        // A refused name leaves texturePending false, so collectTextures skips the entry too.
        if (!partnerfeed::IsPictureFileName(wl.filename)) {
            engine::Log::Warning("AdsWL: picture file name refused: " + wl.filename);
            continue;
        }
        cache.Prefetch(partnerfeed::DataFilePath(wl.filename), use);
        wl.texturePending = true;
    }
    // Takes pictures the cache already holds at once, without waiting for the next pass.
    collectTextures();
}

void GameWLManager::collectTextures() {
    using State = QorinSDK::Tools::PictureCache::State;
    auto& cache = QorinSDK::Tools::PictureCache::Instance();
    const auto use = partnerfeed::PictureUse(WLTAds::xScale, WLTAds::yScale);
    for (GameWL& wl : gameWLS) {
        if (!wl.texturePending)
            continue;
        const std::string path = partnerfeed::DataFilePath(wl.filename);
        switch (cache.StateOf(path, use)) {
            case State::Pending:
                break;
            case State::Ready:
                wl.texture = cache.Get(path, use);
                wl.texturePending = false;
                break;
            // The entry stays pending, so a later pass checks it again.
            case State::Unknown:  // let go by the cache meanwhile: asked for again
                cache.Prefetch(path, use);
                break;
            case State::Missing:
                engine::Log::Error("AdsWL: the cached picture " + wl.filename + " is missing");
                wl.texturePending = false;  // the default picture stays
                break;
            case State::Refused:
                wl.texturePending = false;  // the default picture stays; the cache logged why
                break;
        }
    }
}
