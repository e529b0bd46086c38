// The desktop window's own controls, which the game never sees, like the
// window's close button: the pad spots their keys among the events it drains
// and the screen carries them out. Main thread only.
#pragma once

// F11 or Alt+Enter: the scaled window becomes the full-screen view at the
// desktop's own size, or the view becomes the window again, and the picture
// shows in the new one at once. Nothing happens where the desktop is unknown
// or smaller than the picture: full screen never changes the monitor's mode.
void toggleFullScreen();
