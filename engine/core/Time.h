#pragma once
// The scene's clocks. The game clock runs at timeScale; the unscaled clock follows the
// frame times the scene is ticked with, so tests drive both.
namespace engine {

struct Time {
    double time = 0;          // game clock, seconds
    double unscaledTime = 0;  // unscaled clock, seconds
    float deltaTime = 0;      // game frame time of the current frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int frameCount = 0;
    int targetFrameRate = 60;  // honoured by the window loop; headless runs ignore it
    // Fixed steps the window plays per frame of wall time (the match's 1x/2x speed). Playing
    // faster runs more of the same steps, never longer ones, so the result does not change.
    int stepsPerFrame = 1;
};

}  // namespace engine
