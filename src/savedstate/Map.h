#pragma once
// One of the three maps: its unlock flag (saved), the unlock price and the race mode chosen
// for it (not saved; police mode at every start).

class Map {
  public:
    // The race mode.
    enum class Type : int { One = 0, Two = 1, Timer = 2, No = 3 };

    explicit Map(int id);

    bool Locked() const { return locked; }
    void Locked(bool value);  // writes the key, does not save at once
    int Price() const { return price; }
    int Id() const { return id; }

    int id = 0;
    int price = 5000;
    bool locked = true;
    Type type = Type::One;

    static constexpr const char* kLockedKey = "STR_MAPLOCKED";
    static constexpr int kPrice = 5000;
};
