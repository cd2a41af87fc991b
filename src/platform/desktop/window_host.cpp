// The desktop's window: the picture fills it at whatever scale it gives.
#include "platform/window_state.hpp"

namespace lumo {

bool hostScalesByWholeNumbers() { return false; }

}  // namespace lumo
