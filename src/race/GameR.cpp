/*
 * Defines the two shared values with their defaults at start-up.
 */
#include "race/GameR.h"

std::string GameR::packageName = "test";
GameStateWLT GameR::gameState = GameStateWLT::MENU;
