#pragma once
// Sums the sounds that play at once into one mono stream of 16-bit samples, for the audio
// device to fetch. A fixed set of channels, each playing one sound (once or looping) at a
// volume of its own, 0..kMaxVolume. The arithmetic is the classic SDL mixer's, so the game
// sounds as it always did: each sample is scaled by volume/128 (truncated towards zero) and
// the channels are added one after the other in channel order, each sum clipped to 16 bits.
//
// Not thread-safe: the caller keeps the audio thread out while it changes channels (the
// device's lock). Mix neither allocates nor locks, so it is safe on the audio thread.
//
//   SoundMixer mixer(24, 1);                     // channel 0 kept for the music
//   mixer.PlayOn(0, music, true);
//   int c = mixer.Play(click, 96);               // -1 when every free channel is busy
//   mixer.Mix(buffer, 1024);
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class SoundMixer {
public:
    static constexpr int kMaxVolume = 128;
    using Sound = std::span<const std::int16_t>;

    // `reserved` channels at the start are only ever played on by number (PlayOn).
    explicit SoundMixer(int channels, int reserved = 0);

    // Starts the sound once on the first free channel past the reserved ones, at the given
    // volume. Returns the channel, or -1 when every one is busy (the sound is dropped) or the
    // sound is empty. The sound's samples must outlive its playing.
    int Play(Sound sound, int volume, bool loop = false);
    // Starts the sound on the given channel, cutting off whatever played there; the channel
    // keeps its volume.
    void PlayOn(int channel, Sound sound, bool loop);
    void Halt(int channel);
    // Clipped to 0..kMaxVolume; applies from the next Mix on.
    void SetVolume(int channel, int volume);
    int Volume(int channel) const { return _channels[Index(channel)].volume; }
    // Busy: a one-shot sound not yet at its end, or a loop.
    bool Playing(int channel) const { return _channels[Index(channel)].playing; }
    int channels() const { return static_cast<int>(_channels.size()); }

    // Writes `frames` samples: the sum of every playing channel (silence when none plays),
    // and moves the channels on; a one-shot sound that ends frees its channel, a loop wraps.
    void Mix(std::int16_t* out, int frames);

private:
    struct Channel {
        Sound sound;
        std::size_t position = 0;
        int volume = kMaxVolume;
        bool loop = false;
        bool playing = false;
    };
    std::size_t Index(int channel) const;
    static void Add(std::int16_t* out, const std::int16_t* in, std::size_t n, int volume);

    std::vector<Channel> _channels;
    int _reserved;
};

}  // namespace engine
