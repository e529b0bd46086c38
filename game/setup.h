// Level set-up: builds the board of the current level. Main thread only.
#pragma once

// Attract mode at a new game and play after each pause: clears the display and
// the blinks, shows the level number (mod 1000, bar 132 dark once the level
// select was used) and the lives, reads the level's code into the stations and
// lanes, shows every platform and visible lane object, puts the figure on the
// start bank and sets the Playing phase. Reads level, lives and levelSelectUsed
// without changing them; leaves phaseTimer, the clock and the notes alone.
void setupLevel();
