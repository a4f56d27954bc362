#pragma once
// The scene's clocks. The game clock runs at timeScale; the unscaled clock follows the
// frame times the scene is ticked with, so tests drive both.
namespace engine {

struct Time {
    double time = 0;           // game clock, seconds
    double unscaledTime = 0;   // unscaled clock, seconds
    float deltaTime = 0;       // game frame time of the current frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int frameCount = 0;
    int targetFrameRate = 60;  // honoured by the window loop; headless runs ignore it
};

}  // namespace engine
