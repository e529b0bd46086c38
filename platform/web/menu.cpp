// A page has no menu program to return to: the player closes the tab.
#include "platform/menu.h"

void handOverToMenu() {}
