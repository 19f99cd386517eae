/*
 * Holds one consent provider for the process and calls it again on each lookup, without caching
 * its answer.
 */
#include "kit/ad/ConsentLink.h"

namespace QorinSDK::Ad {

namespace {
ConsentProvider& Provider() {
    static ConsentProvider p;
    return p;
}
}  // namespace

void SetConsentProvider(ConsentProvider provider) {
    Provider() = std::move(provider);
}

ConsentLink* FindConsent() {
    return Provider() ? Provider()() : nullptr;
}

}  // namespace QorinSDK::Ad
