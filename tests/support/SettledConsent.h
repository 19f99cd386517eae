#pragma once
// A profile on which the consent region was settled by an earlier run (the store holds
// "SureEU" 1), so a run of the game starts without the first-start consent question. For
// harnesses that walk the game through scripts on fresh profiles; a test of the consent
// question itself starts without it.

#include <filesystem>

namespace testsupport {

// Writes "SureEU" = 1 into the profile in `dataDir` (creating it) with redline-prefs;
// false when the tool failed.
bool SettleConsentRegion(const std::filesystem::path& dataDir);

}  // namespace testsupport
