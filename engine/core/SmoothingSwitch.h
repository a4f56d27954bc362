#pragma once
// Decides, frame by frame, whether the window can afford smooth edges. Smoothing costs
// fill rate (today four times the pixels), so a machine whose drawing keeps running over
// budget loses it rather than its frame rate, and gets it back once the frames are light
// again (the battle thins out, the menu opens). The times it is fed are drawing only: the
// wait of a present for the display's refresh is no cost of drawing and must be left out.
//
// Back on is judged from plain frames: their time times the cost of smoothing measured at
// the switch (smooth frames before, plain frames after), or an assumed cost before any switch,
// so a window may start plain and turn smoothing on once it has seen that it can. A switch
// that has to turn smoothing off again soon after turning it on waits twice as long the next
// time, so it never flickers between the two.
namespace engine {

struct SmoothingSwitchOptions {
    double slowMs = 14.0;  // smooth frames over this, `slowFrames` in a row, turn smoothing off
    int slowFrames = 45;
    double headroom = 0.6;     // on again when smooth frames would take under this share of slowMs
    int calmFrames = 180;      // ... for this many plain frames in a row
    int maxCalmFrames = 3600;  // the longest wait after repeated flips
    int firstCalmFrames = 30;  // the wait of a window that starts plain
    double assumedRatio = 4;   // smooth over plain before anything was measured (four times the pixels)
};

class SmoothingSwitch {
public:
    explicit SmoothingSwitch(SmoothingSwitchOptions options = {});

    // One frame's drawing time in milliseconds, drawn smooth or plain; whether the next
    // frame should be drawn smooth.
    bool Frame(double drawMs, bool smoothing);

    // Smooth frame time over plain frame time, as measured at the last switch (assumed before).
    double costRatio() const { return _ratio; }
    // Calm plain frames the next return to smoothing waits for.
    int calmFrames() const { return _needed; }

private:
    bool SmoothFrame(double drawMs);
    bool PlainFrame(double drawMs);

    SmoothingSwitchOptions _options;
    int _calm;    // the wait after a switch off (doubles after quick flips)
    int _needed;  // calm frames the next return needs
    long long _frame = 0;
    long long _onSince = -1;  // frame smoothing was last turned back on (-1: never turned off)
    int _streak = 0;          // slow smooth frames, or calm plain frames, in a row
    double _smoothMs = 0;     // recent smooth frames, averaged
    double _smoothAtOff = 0;  // their average when smoothing went off
    double _plainSum = 0;     // first plain frames after the switch, to measure the ratio
    int _plainCount;
    double _ratio;
};

}  // namespace engine
