#pragma once
// The screens of the loaded scene that are showing, by class name (automation and tools).

#include <string>
#include <vector>

namespace screens {

std::vector<std::string> ActivePanels();

}  // namespace screens
