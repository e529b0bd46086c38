// A handheld's launcher takes over again once the game's process ends: there is
// no menu program to hand over to, and the game simply ends with status 0.
#include "platform/menu.h"

void handOverToMenu() {}
