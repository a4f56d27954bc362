#pragma once
// Turns the wall time between frames into a whole number of fixed game steps, so the match
// is the same however fast the machine draws: every tick is exactly `step` long, and a frame
// plays as many of them as the wall time asks for (none on a fast display, several after a
// slow frame). The speed factor multiplies the steps, never their length. A stall (a
// breakpoint, a busy machine) catches up at most `maxCatchUp` steps of wall time and lets
// the rest go, so one slow frame never snowballs into ever longer frames.
//
//   FixedStepClock clock;
//   int steps = clock.Advance(wallSeconds, time.stepsPerFrame);
//   for (int i = 0; i < steps; ++i) scene.Tick(clock.step());
namespace engine {

class FixedStepClock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0, int maxCatchUp = 3);

    // Adds one frame's wall time; the number of steps of `step` seconds to tick now
    // (the wall-time steps owed, times `speed`, which is at least 1).
    int Advance(double wallSeconds, int speed = 1);

    double step() const { return _step; }
    // Wall time owed but not yet a whole step.
    double owed() const { return _owed; }
    // Forgets the time owed (after a pause, a screenshot, a long load).
    void Reset() { _owed = 0; }

private:
    double _step;
    int _maxCatchUp;
    double _owed = 0;
};

}  // namespace engine
