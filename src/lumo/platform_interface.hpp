// What the core asks of the platform: free functions the platform layer
// implements (with SDL2 today). The core includes nothing of the platform
// but this header; besides these calls it uses only the public ones in
// lumo.hpp that the platform provides (loadSurface, loadConfig).
#pragma once

#include <cstdint>
#include <string>

namespace lumo {

// Starts SDL, lists the keyboard record and the attached controllers, finds
// the folders and reads the controller mapping databases. Ends the process
// with status 1 when SDL cannot start.
void platformInit(const std::string& organisation, const std::string& application);

// The folder the loaders read assets from, ending in '/'.
const std::string& assetPath();

// Milliseconds since SDL started; wraps after about 49 days.
uint32_t platformTicks();

// Waits `milliseconds` (0: gives the scheduler a turn).
void platformDelay(uint32_t milliseconds);

// Turns the loop until the stop request. On the desktop a plain loop that
// returns then; in a browser one pass per animation frame, and the program
// ends with status 0 when the loop stops instead of returning (status 1
// and the error's report when a callback throws).
void platformRunLoop();

// Drains the event queue: the application's event hook, then the
// framework's own handling of input devices, the window and built-in keys.
void checkInput();

// Shows the screen in the window, unless the window already shows it, and
// keeps the frame for recordings.
void flip();

// Keeps the frame for recordings without showing it.
void captureFrame();

// How many of the last updates' frames the GIF ring can keep: its capacity,
// twice that when it keeps every other frame; 1 when it keeps none.
int64_t framesKeptBack();

// Whether the loop must wait for its next update itself: a window is open
// and presenting a frame does not wait for the display's refresh (no
// vertical sync, or a display that ignores it), or the last frame was not
// presented because the window already showed it.
bool loopNeedsPacing();

// Puts the platform's own state (window, folders, events, key map,
// recording) back to its start values, releasing the window's SDL objects.
void resetPlatformState();

}  // namespace lumo
