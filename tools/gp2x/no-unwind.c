/* The unwinder's entry points for a build without exceptions. Every program of
   the GP2X build is compiled with -fno-exceptions, yet libstdc++'s exception
   support, which its streams reach, names them; Debian's unwinder for ARM is
   EABI only. Nothing here can raise an exception, so none of these is ever
   called, and each one ends the program if it is. */
#include <stdlib.h>

#define NEVER_CALLED(name) \
    void name(void) { abort(); }

NEVER_CALLED(_Unwind_Complete)
NEVER_CALLED(_Unwind_DeleteException)
NEVER_CALLED(_Unwind_GetDataRelBase)
NEVER_CALLED(_Unwind_GetLanguageSpecificData)
NEVER_CALLED(_Unwind_GetRegionStart)
NEVER_CALLED(_Unwind_GetTextRelBase)
NEVER_CALLED(_Unwind_RaiseException)
NEVER_CALLED(_Unwind_Resume)
NEVER_CALLED(_Unwind_Resume_or_Rethrow)
NEVER_CALLED(_Unwind_VRS_Get)
NEVER_CALLED(_Unwind_VRS_Set)
