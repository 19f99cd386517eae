#pragma once
// The legacy partner-ads feed: one POST per run asks the feed server for a newer document,
// whose partner games are merged by package into the list, cached in "WL.wat" and whose
// pictures are downloaded into the kit's data directory.

#include <memory>
#include <string>

#include "partnerfeed/GameWL.h"
#include "platform/core/Task.h"
#include "platform/services/JsonValue.h"

// The response envelope.
class RMD {
  public:
    int rc = -1;
    std::string msg;
    engine::JsonValue data;
    void setRc(int value) { rc = value; }
    void setMsg(std::string value) { msg = std::move(value); }
    void setData(engine::JsonValue value) { data = std::move(value); }
};

class AdsWL {
  public:
    // The cache of the last accepted feed document, in the kit's data directory.
    static constexpr const char* kCacheFile = "WL.wat";

    static bool bTest;
    static std::string session;  // kept for the feed, never set or read
    static int ret;              // rc of the last response; -1 before one arrives
    static std::shared_ptr<RMD> rmd;
    static GameWLManager gameWLManager;
    static bool bUpdateImageToBtn;  // a picture file was downloaded: reload the pictures

    // The address the request is posted to (configuration); empty when none is set.
    static std::string Server();

    // Requests the feed across frames.
    engine::Task getAds();
    void getAdsRet(const std::string& postRet);
    RMD getRMD(const std::string& postRet);
    // Reads a feed document into the manager and the ad ids. Returns whether the document was
    // a feed (parsed, root "game"); only such a document is cached.
    bool ParseWeaponsXml(const std::string& text);
    void Reset2() { ret = -1; }

    // The JSON body of the request.
    static std::string RequestBody();
    // The document as cached: the app signature's value is left out.
    static std::string CacheText(const std::string& document, bool* ok);

    // Back to the start-of-process state (tests).
    static void ResetForTests();
};
