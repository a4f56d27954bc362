#pragma once
// The game's sounds, made by code at start-up instead of read from files: short clicks,
// a rising arpeggio for victory, a falling minor phrase for defeat, coin chimes, a metallic
// clash, a sparkly sweep, a soft whoosh, an icy shimmer, and a gentle music loop whose end
// runs seamlessly into its start. Everything is deterministic (a fixed noise seed).
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

class SoundSynth {
public:
    // Mono samples in -1..1 at the given rate; empty for a name it does not know.
    static std::vector<float> Render(std::string_view name, int sampleRate);
    // Every name Render knows, the music first.
    static const std::vector<std::string>& Names();
    static constexpr const char* MusicName = "Music";
};

}  // namespace engine::sdl
