// Process entry: start-up, the frame loop, then teardown and the hand-over.
#include "app/app.h"
#include "app/frame_loop.h"

int main() {
    startup();
    runFrameLoop();
    teardown();
    return 0;
}
