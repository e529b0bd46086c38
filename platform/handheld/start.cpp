// The program's start on the handhelds' older glibc. glibc 2.34's start files
// call __libc_start_main at the version 2.34 brought, which no older firmware
// has; every glibc still has the architecture's first version of it, which runs
// the program's constructors only through the init function that the start
// files once passed (newer ones pass none). This definition, which the start
// files' call finds before glibc's, passes such a function to that first
// version: the program asks for no newer glibc than the architecture's first.
#include <cstddef>

#if defined(__GLIBC__) && (defined(__aarch64__) || defined(__arm__))

#if defined(__aarch64__)
#define RIVERSTEP_GLIBC_FIRST "GLIBC_2.17"
#else
#define RIVERSTEP_GLIBC_FIRST "GLIBC_2.4"
#endif

using MainFunction = int (*)(int, char**, char**);
using InitFunction = void (*)(int, char**, char**);

extern "C" {
// glibc's own, bound to the first version.
int firstLibcStartMain(MainFunction main, int argc, char** argv, InitFunction init, void (*fini)(), void (*rtldFini)(),
                       void* stackEnd);
__asm__(".symver firstLibcStartMain,__libc_start_main@" RIVERSTEP_GLIBC_FIRST);

// The linker's bounds of the program's constructors, and the start files' _init.
extern InitFunction __init_array_start[] __attribute__((visibility("hidden")));
extern InitFunction __init_array_end[] __attribute__((visibility("hidden")));
void _init();
}

namespace {

// What the start files' init function did before glibc 2.34: _init, then the
// constructors in order. glibc runs a program's own init function in place of
// its constructors, so they run once on every glibc.
void runConstructors(int argc, char** argv, char** environment) {
    _init();
    const std::ptrdiff_t count = __init_array_end - __init_array_start;
    for (std::ptrdiff_t i = 0; i < count; ++i) __init_array_start[i](argc, argv, environment);
}

}  // namespace

extern "C" __attribute__((visibility("hidden"))) int __libc_start_main(MainFunction main, int argc, char** argv,
                                                                       InitFunction, void (*)(), void (*rtldFini)(),
                                                                       void* stackEnd) {
    return firstLibcStartMain(main, argc, argv, runConstructors, nullptr, rtldFini, stackEnd);
}
#endif
