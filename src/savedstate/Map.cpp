/*
 * Reads a map's unlock flag from the preference store, locked when none is saved, and writes
 * changes back.
 */
#include "savedstate/Map.h"

#include <string>

#include "savedstate/PrefsStore.h"

Map::Map(int id_)
    : id(id_),
      price(kPrice),
      locked(PrefsStore::GetBool(kLockedKey + std::to_string(id_), true)),
      type(Type::One) {}

void Map::Locked(bool value) {
    locked = value;
    PrefsStore::SetBool(kLockedKey + std::to_string(id), value);
}
