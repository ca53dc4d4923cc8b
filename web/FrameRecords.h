#pragma once
// The page's own figures of its recent frames, for the browser tests and benchmarks: a ring
// the page fills while recording is on and Module.dropletsFrameRecords reads (PageProbe).
#include <cstdint>
#include <vector>

namespace web {

struct FrameRecord {
    std::int64_t index = 0;  // frames recorded since the page started, this one included
    double workMs = 0;       // main-thread time inside the frame callback
    double stepsMs = 0;      // of it, the fixed steps together
    double drawMs = 0;       // of it, drawing the scene (reading it, then the GL submission)
    double submitMs = 0;     // of that, uploading the frame's lists and submitting them to GL
    double uploadBytes = 0;  // the vertices, indices and droplets that submission uploaded
    int steps = 0;           // fixed steps the frame ran
    int alive = 0;           // droplets in play
    int bodies = 0;          // bodies the 2D physics steps, asleep or awake
    int wins = 0;            // levels won since start-up
    long long poured = 0;    // droplets the spouts have released since start-up
    int panel = 0;           // the level's end panel on screen: 0 none, 1 won, 2 lost
    double heapBytes = 0;    // the wasm heap's size after the frame (it grows, never shrinks)
};

/// Recording costs a walk over the scene a frame, so it is off until a test asks.
void RecordFrames(bool on);
bool RecordingFrames();
/// Notes the frame just run, with the figures the engine kept of it (while recording).
void NoteFrameRecord(double workMs);
/// The recorded frames whose index is above `after`, oldest first (at most the ring's).
std::vector<FrameRecord> FrameRecordsAfter(std::int64_t after);

}  // namespace web
