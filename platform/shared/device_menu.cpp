// The hand-over of the machines started from the GP2X's menu (the device and
// the GP2X): its menu program replaces this process.
#include "machine/menu.h"

#include <unistd.h>

void handOverToMenu() {
    if (chdir("/usr/gp2x") != 0) {
        // The menu is tried all the same.
    }
    execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", static_cast<char*>(nullptr));
}
