// The sound seam: how the machine carries the note queue's sound to its
// speaker. Main thread only.
#pragma once

// Start-up, last, so that nothing sounds during the self-test: opens the
// machine's sound and starts it playing the note queue as the synthesiser
// renders it. Without a sound device the game plays on silently.
void audioOpen();
