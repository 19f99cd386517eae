#pragma once
// The game's only way to its saved state: a static facade over the engine's preference store
// that adds booleans (the strings "true"/"false") and colours (four floats under the key
// followed by STR_COLOR_R/G/B/A). Flush() saves every pending value now.
//
// One player action (a purchase, an upgrade, a paint, a claim, a spin, a race's payment) is
// one Transaction: while one is open Flush() only notes that a save is wanted, and Commit()
// saves every write of the action in one store transaction, so a hard kill leaves the state
// before or after the action, never half of it.

#include <string>

#include "platform/math/Vector.h"

class PrefsStore {
  public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    // Only the exact string "true" reads true ("True" reads false).
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue);
    static bool GetBool(const std::string& key);  // a missing key reads false

    static void SetColor(const std::string& key, engine::Color co);
    static engine::Color GetColor(const std::string& key, engine::Color co);

    static bool HasKey(const std::string& key);
    static void Flush();

    class Transaction {
      public:
        Transaction();
        ~Transaction();  // commits when Commit() was not called
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Saves everything written since the transaction opened (the outermost one saves;
        // inner ones only close). False when the save failed: the values stay pending and
        // the next save retries.
        bool Commit();

      private:
        bool open_ = true;
    };
    // Whether a transaction is open.
    static bool InTransaction();

    static constexpr const char* kRed = "STR_COLOR_R";
    static constexpr const char* kGreen = "STR_COLOR_G";
    static constexpr const char* kBlue = "STR_COLOR_B";
    static constexpr const char* kAlpha = "STR_COLOR_A";
};
