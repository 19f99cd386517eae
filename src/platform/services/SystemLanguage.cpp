/*
 * Maps a locale name to the engine's language code: the name is cut and lowercased into a language
 * and a country part, then the language is looked up in a fixed table. Chinese is settled before
 * the table, as the one language whose country part matters. CurrentSystemLanguage sends the first
 * non-empty locale variable through the same mapping.
 */
#include "platform/services/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

namespace engine {

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // "ll_CC.codeset@modifier": the language and the country decide.
    std::string name(locale.substr(0, locale.find_first_of(".@")));
    // tolower is undefined for negative char values, hence the cast through unsigned char.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.empty() || name == "c" || name == "posix")
        return SystemLanguage::English;
    // For "pt_BR.UTF-8" the name is now "pt_br", giving lang "pt" and country "br". Without a
    // separator lang is the whole name, and the size test below keeps substr from starting past
    // the end.
    const std::string lang = name.substr(0, name.find_first_of("_-"));
    const std::string country =
        lang.size() < name.size() ? name.substr(lang.size() + 1) : std::string();
    // Plain "zh" and regions not listed here read as simplified; the general Chinese code is never
    // returned.
    if (lang == "zh") {
        if (country == "tw" || country == "hk" || country == "mo" || country == "hant")
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    static const std::pair<const char*, SystemLanguage> kTable[] = {
        {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
        {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
        {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
        {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
        {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
        {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
        {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
        {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
        {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
        {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
        {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
        {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
        {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
        {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
        {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
        {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    };
    // The whole code must match, so "fil" does not pass for "fi" and ends as Unknown.
    for (const auto& [code, language] : kTable)
        if (lang == code)
            return language;
    return SystemLanguage::Unknown;
}

SystemLanguage CurrentSystemLanguage() {
    // The first non-empty variable decides alone: LC_ALL=C with LANG=de_DE gives English, and a
    // name the table lacks gives Unknown without trying the next variable.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value)
            return SystemLanguageFromLocale(value);
    }
    return SystemLanguage::English;
}

}  // namespace engine
