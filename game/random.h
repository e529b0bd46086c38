// The game's source of random numbers: the C library's rand, never seeded,
// drawn by the level generator and by attract mode. Main thread only (rand
// itself is also drawn by the synthesiser on the audio thread).
#pragma once

// Every game draw goes through this pointer. It is rand in the game; tests
// point it at a script of results to reproduce a generated level or the
// attract lanes, and put rand back afterwards.
extern int (*gameRandom)();
