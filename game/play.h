// The play handler: one game from its first board to the end of the game-over
// pause. State handler of the frame loop, main thread only.
#pragma once

// Each tick runs the current phase (Playing, Cleared, Died, Pausing, GameOver);
// a phase set in a tick starts in the next. Playing moves the figure on a press
// of step, applies the station and lane rules, offers the level select on level
// 0, then advances the lanes and cycling platforms. Installs enterAttract when
// the game-over pause runs out.
void playTick();
