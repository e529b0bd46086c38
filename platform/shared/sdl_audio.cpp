// The sound seam of the machines whose SDL plays the sound on its own audio
// thread: the desktop, the device and the handheld.
#include "machine/audio.h"

#include "sound/audio_device.h"

void audioOpen() { openAudio(); }
