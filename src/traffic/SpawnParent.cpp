/*
 * Collects the child spawn points once and passes each turn on to them.
 */
#include "traffic/SpawnParent.h"

#include "traffic/SpawnCar.h"

void SpawnParent::Awake() {
    spawnCars = GetComponentsInChildren<::SpawnCar>();
}

void SpawnParent::SpawnCar() {
    for (::SpawnCar* point : spawnCars)
        point->Spawn();
}
