// Putting the whole framework back as the process started it.
#pragma once

namespace lumo {

// Restores every module's state, core and platform, to its start values:
// draw, palette, sprites, fonts, input, loop, random generator, tile map,
// watched assets, and through the platform the window, folders, settings,
// events, key map and recording. The window and the game controllers
// opened are closed through SDL, so call it before SDL_Quit. The loop's
// clock stays as set: tests choose it, and the fresh loop state reads its
// first tick from it.
void resetState();

}  // namespace lumo
