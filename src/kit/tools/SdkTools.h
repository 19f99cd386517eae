#pragma once
// Paths to the kit's data directory and to shipped files, and the store, rating and share
// actions in their desktop forms: a store page opens the store's web details page in the
// browser (the store's host is configuration), sharing puts the share text on the clipboard.
// Only package names of the usual reverse-domain form ever become part of a URL.

#include <string>
#include <string_view>

namespace QorinSDK::Tools {

class SdkTools {
  public:
    // A shipped file, as a path the engine's web request reads.
    static std::string GetDataFilePath(const std::string& fileName);
    // Defined so that its parent is the per-user data directory.
    static std::string ApplicationDataPath();
    // A file in the kit's data directory (the parent of the application data path).
    static std::string PathForFile(const std::string& filename);

    static void Download(const std::string& package);
    static void Rate(const std::string& package);
    static void ShareOther(const std::string& package);
    static bool ChecakPacakge(const std::string& pName) {
        (void)pName;
        return true;
    }
    static void OpenGooglePlay(const std::string& package);
    // Return false where the mobile forms raise an error.
    static bool OpenMarket1(const std::string& package);
    static bool OpenMarket2(const std::string& package);

    // Letters, digits and underscores in dot-separated segments that start with a letter, at
    // least two segments: the form of a store package identifier.
    static bool IsValidPackageName(std::string_view package);
    // The store's web details page of a package.
    static std::string StoreDetailsUrl(const std::string& package);
    static std::string ShareText(const std::string& package);
};

}  // namespace QorinSDK::Tools
