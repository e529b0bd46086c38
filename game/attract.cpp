// Placeholder until the game lands.
#include "game/attract.h"
#include "app/frame_loop.h"
void attractTick() {}
void enterAttract() { currentHandler = attractTick; }
