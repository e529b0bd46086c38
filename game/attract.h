// Attract mode: the idle river, waiting for a game to start. State handlers of
// the frame loop, main thread only.
#pragma once

// One tick: clears the stations, markers and lanes (not the digits nor the life
// markers) to the idle picture, gives every lane a random object that shows up
// at its first advance, and installs attractTick.
void enterAttract();
// Drifts the lanes; a press of start queues the start jingle, begins a new game
// at level 0 with three lives and no level select, and installs playTick.
void attractTick();
