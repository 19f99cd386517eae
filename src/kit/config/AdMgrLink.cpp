/*
 * Keeps one ad provider for the process and calls it again at each lookup, so its answer may
 * change.
 */
#include "kit/config/AdMgrLink.h"

namespace QorinSDK::Ad {

namespace {
AdMgrProvider& Provider() {
    static AdMgrProvider p;
    return p;
}
}  // namespace

void SetAdMgrProvider(AdMgrProvider provider) {
    Provider() = std::move(provider);
}

AdMgrLink* FindAdMgr() {
    return Provider() ? Provider()() : nullptr;
}

}  // namespace QorinSDK::Ad
