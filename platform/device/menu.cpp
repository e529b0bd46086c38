// Hand-over to the device's menu program, which replaces this process.
#include "platform/menu.h"

#include <unistd.h>

void handOverToMenu() {
    if (chdir("/usr/gp2x") != 0) {
        // The menu is tried all the same.
    }
    execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", static_cast<char*>(nullptr));
}
