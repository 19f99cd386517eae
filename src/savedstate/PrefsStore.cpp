/*
 * Passes saved values to and from the engine's preference store and decides when they are saved.
 * Setters only hand the value on; the save comes from Flush or, while transactions are open, from
 * the outermost Commit. Both go by one depth counter shared by the whole program.
 */
#include "savedstate/PrefsStore.h"

#include "platform/services/PreferenceStore.h"

namespace prefs = engine::PlayerPrefs;

namespace {
int transactionDepth = 0;
}  // namespace

void PrefsStore::SetInt(const std::string& key, int value) {
    prefs::SetInt(key, value);
}
int PrefsStore::GetInt(const std::string& key, int defaultValue) {
    return prefs::GetInt(key, defaultValue);
}
void PrefsStore::SetFloat(const std::string& key, float value) {
    prefs::SetFloat(key, value);
}
float PrefsStore::GetFloat(const std::string& key, float defaultValue) {
    return prefs::GetFloat(key, defaultValue);
}
void PrefsStore::SetString(const std::string& key, const std::string& value) {
    prefs::SetString(key, value);
}
std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) {
    return prefs::GetString(key, defaultValue);
}

void PrefsStore::SetBool(const std::string& key, bool value) {
    prefs::SetString(key, value ? "true" : "false");
}
bool PrefsStore::GetBool(const std::string& key, bool defaultValue) {
    // The default takes the same text form as a stored value, so one comparison serves both.
    return prefs::GetString(key, defaultValue ? "true" : "false") == "true";
}
bool PrefsStore::GetBool(const std::string& key) {
    return prefs::GetString(key, "") == "true";
}

void PrefsStore::SetColor(const std::string& key, engine::Color co) {
    SetFloat(key + kRed, co.r);
    SetFloat(key + kGreen, co.g);
    SetFloat(key + kBlue, co.b);
    SetFloat(key + kAlpha, co.a);
}
engine::Color PrefsStore::GetColor(const std::string& key, engine::Color co) {
    // Each channel falls back by itself: with only red saved, the other three come from co.
    float r = GetFloat(key + kRed, co.r);
    float g = GetFloat(key + kGreen, co.g);
    float b = GetFloat(key + kBlue, co.b);
    float a = GetFloat(key + kAlpha, co.a);
    return {r, g, b, a};
}

bool PrefsStore::HasKey(const std::string& key) {
    return prefs::HasKey(key);
}
void PrefsStore::Flush() {
    if (transactionDepth > 0)
        return;  // the transaction's Commit saves
    prefs::Save();
}

bool PrefsStore::InTransaction() {
    return transactionDepth > 0;
}

PrefsStore::Transaction::Transaction() {
    ++transactionDepth;
}

PrefsStore::Transaction::~Transaction() {
    if (open_)
        Commit();
}

bool PrefsStore::Transaction::Commit() {
    // A second Commit, or the destructor after a Commit, must not lower the depth again.
    if (!open_)
        return true;
    open_ = false;
    // With two nested transactions the inner Commit takes the depth from 2 to 1 and saves nothing;
    // the outer one reaches 0 and saves.
    if (--transactionDepth > 0)
        return true;
    return prefs::Save();
}
