/*
 * Holds the one shared game interface, empty until SetInterface is called.
 */
#include "race/GameInterface.h"

std::shared_ptr<GameInterface> GameInterface::gameInterface;
