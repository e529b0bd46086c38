// The note queue's game-side operations, with no audio device open (the audio
// lock is then a no-op and nothing else touches the queue).
#include <gtest/gtest.h>

#include "sound/notes.h"

namespace {

bool sameNote(const Note& a, const Note& b) {
    return a.startFrequency == b.startFrequency && a.endFrequency == b.endFrequency && a.volume == b.volume &&
           a.length == b.length && a.position == b.position && a.waveform == b.waveform;
}

class NoteQueueTest : public testing::Test {
protected:
    void SetUp() override { noteQueue = NoteQueue{}; }

    // Queues n distinct notes: note i starts at 100 + i Hz.
    static void queueNumbered(int32_t n) {
        for (int32_t i = 0; i < n; ++i) queueNote(100 + i, 200, 15000, 1 + i, Square);
    }
};

TEST_F(NoteQueueTest, QueueNoteStoresTheLengthInSamplesAtPositionZero) {
    queueNote(100, 800, 20000, 8, 0);
    ASSERT_EQ(noteQueue.count, 1);
    EXPECT_TRUE(sameNote(noteQueue.notes[0], Note{100, 800, 20000, 3528, 0, 0}));
}

TEST_F(NoteQueueTest, AFullQueueLosesTheNewestNoteAndKeepsEveryOther) {
    queueNumbered(NoteQueueCapacity);
    ASSERT_EQ(noteQueue.count, NoteQueueCapacity);
    noteQueue.notes[0].position = 77;  // the sounding note must not be disturbed either
    const NoteQueue before = noteQueue;

    queueNote(999, 999, 1000, 3, Sine);

    ASSERT_EQ(noteQueue.count, NoteQueueCapacity);
    for (int32_t i = 0; i < NoteQueueCapacity; ++i)
        EXPECT_TRUE(sameNote(noteQueue.notes[i], before.notes[i])) << "slot " << i;
}

TEST_F(NoteQueueTest, DropNoteShiftsTheWaitingNotesDownUnchanged) {
    queueNumbered(3);
    noteQueue.notes[0].position = 441;
    const Note second = noteQueue.notes[1];
    const Note third = noteQueue.notes[2];

    dropNote();

    ASSERT_EQ(noteQueue.count, 2);
    EXPECT_TRUE(sameNote(noteQueue.notes[0], second));
    EXPECT_TRUE(sameNote(noteQueue.notes[1], third));
    EXPECT_EQ(noteQueue.notes[0].position, 0);

    dropNote();
    dropNote();
    EXPECT_EQ(noteQueue.count, 0);
}

TEST_F(NoteQueueTest, DropNoteAndClearNotesOnAnEmptyQueueChangeNothing) {
    dropNote();
    EXPECT_EQ(noteQueue.count, 0);
    clearNotes();
    EXPECT_EQ(noteQueue.count, 0);
}

TEST_F(NoteQueueTest, AfterClearNotesTheNextNoteIsTheHead) {
    queueNumbered(5);
    clearNotes();
    EXPECT_EQ(noteQueue.count, 0);

    queueNote(440, 220, 13000, 2, Triangle);

    ASSERT_EQ(noteQueue.count, 1);
    EXPECT_TRUE(sameNote(noteQueue.notes[0], Note{440, 220, 13000, 882, 0, Triangle}));
}

}  // namespace
