// A desktop has no menu program to return to: the game simply ends.
#include "platform/menu.h"

void handOverToMenu() {}
