// Prints SegmentTable's seeds as JSON, [[x, y], ...] in segment order, for the
// browser test to read the canvas at. Run by node at build time.
#include <cstdio>

#include "display/segments.h"

int main() {
    printf("[");
    for (int32_t i = 0; i < SegmentCount; ++i)
        printf("%s[%d, %d]", i == 0 ? "" : ",\n ", SegmentTable[i].x, SegmentTable[i].y);
    printf("]\n");
    return 0;
}
