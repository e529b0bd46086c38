// The run's shared state, defined once. Main thread only.
#include "run/run.h"

App* app = nullptr;
StateHandler currentHandler = nullptr;
uint32_t frameCounter = 0;
