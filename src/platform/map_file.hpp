// Where map files live.
#pragma once

#include <string>

namespace lumo {

// assetPath + "/maps/" + name, joined as given: messages name the file by
// `name` alone.
std::string mapPath(const std::string& name);

}  // namespace lumo
