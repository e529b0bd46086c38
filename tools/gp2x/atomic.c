/* The atomic operations that GCC leaves to a library on an ARMv4T, which has
   no instruction for them but swp. Debian's libatomic and libgcc are EABI and
   reach for the kernel's user helpers, which Linux 2.4 does not have. One lock,
   taken with swp, guards them all; a thread that finds it taken yields to the
   one holding it (the ARM920T has one core). Only what the build links is
   here: a missing one fails the link rather than running wrongly. */
#include <sched.h>

static volatile int lock;

static void acquire(void) {
    int taken;
    for (;;) {
        __asm__ volatile("swp %0, %1, [%2]" : "=&r"(taken) : "r"(1), "r"(&lock) : "memory");
        if (!taken) return;
        sched_yield();
    }
}

static void release(void) {
    __asm__ volatile("" ::: "memory");
    lock = 0;
}

unsigned int __atomic_fetch_add_4(volatile void* address, unsigned int value, int order) {
    (void)order;
    acquire();
    const unsigned int old = *(volatile unsigned int*)address;
    *(volatile unsigned int*)address = old + value;
    release();
    return old;
}

unsigned int __atomic_fetch_sub_4(volatile void* address, unsigned int value, int order) {
    (void)order;
    acquire();
    const unsigned int old = *(volatile unsigned int*)address;
    *(volatile unsigned int*)address = old - value;
    release();
    return old;
}
