// Attract mode: the idle river, waiting for a game to start. State handlers of
// the frame loop, main thread only.
#pragma once

// One tick: clears the board to the idle picture and installs attractTick.
void enterAttract();
// Drifts the lanes; a press of start begins a new game at level 0 with three lives.
void attractTick();
