// The hand-over of a machine with no menu program to return to: a desktop
// simply ends, a handheld's launcher takes over again once the process ends,
// and a page's player closes the tab.
#include "machine/menu.h"

void handOverToMenu() {}
