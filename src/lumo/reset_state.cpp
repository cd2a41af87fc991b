/*
 * Puts the platform's state and then each core module's back to its start values, mostly by
 * assigning a freshly built state; the input session is reset through its own function.
 */
#include "lumo/reset_state.hpp"

#include "lumo/asset_watch_state.hpp"
#include "lumo/circle_state.hpp"
#include "lumo/draw_state.hpp"
#include "lumo/font_state.hpp"
#include "lumo/input_session.hpp"
#include "lumo/input_state.hpp"
#include "lumo/loop_state.hpp"
#include "lumo/palette_state.hpp"
#include "lumo/platform_interface.hpp"
#include "lumo/random_state.hpp"
#include "lumo/sprite_state.hpp"
#include "lumo/tilemap_state.hpp"

namespace lumo {

void resetState() {
  resetPlatformState();
  drawState = DrawState{};
  paletteState = PaletteState{};
  spriteState = SpriteState{};
  fontState = FontState{};
  inputState = InputState{};
  resetSessionState();
  // A fresh LoopState reads its first tick from platformTicks() here, so the loop's elapsed time
  // starts from this moment.
  loopState = LoopState{};
  randomState = RandomState{};
  tilemapState = TilemapState{};
  circleState = CircleState{};
  assetWatchState = AssetWatchState{};
}

}  // namespace lumo
