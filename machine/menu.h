// Leaving the game: where the process goes once SDL is shut down.
#pragma once

// The device's menu program takes over the process; on a desktop there is no
// menu and the call returns at once. Returns only when no hand-over happened.
void handOverToMenu();
