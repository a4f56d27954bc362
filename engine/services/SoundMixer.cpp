/*
 * Mixes the playing channels into the caller's buffer. Play looks for an idle channel and leaves
 * the set-up to PlayOn; Mix then walks the channels in order and adds their samples through Add.
 * It also clears the playing flag of a finished one-shot, which makes that channel free for Play
 * again.
 */
#include "engine/services/SoundMixer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

namespace engine {

// _reserved can ask channels() because _channels is declared, and so built, before it.
SoundMixer::SoundMixer(int channels, int reserved)
    : _channels(static_cast<std::size_t>(std::max(channels, 0))),
      _reserved(std::clamp(reserved, 0, this->channels())) {}

std::size_t SoundMixer::Index(int channel) const {
    assert(channel >= 0 && channel < channels());
    return static_cast<std::size_t>(channel);
}

int SoundMixer::Play(Sound sound, int volume, bool loop) {
    if (sound.empty()) return -1;
    for (int c = _reserved; c < channels(); ++c) {
        if (_channels[Index(c)].playing) continue;
        PlayOn(c, sound, loop);
        SetVolume(c, volume);
        return c;
    }
    return -1;
}

void SoundMixer::PlayOn(int channel, Sound sound, bool loop) {
    Channel& ch = _channels[Index(channel)];
    ch.sound = sound;
    ch.position = 0;
    ch.loop = loop;
    // An empty sound must not count as playing: the loop in Mix would take 0 samples a pass and,
    // when looping, not end.
    ch.playing = !sound.empty();
}

void SoundMixer::Halt(int channel) { _channels[Index(channel)].playing = false; }

void SoundMixer::SetVolume(int channel, int volume) {
    _channels[Index(channel)].volume = std::clamp(volume, 0, kMaxVolume);
}

void SoundMixer::Add(std::int16_t* out, const std::int16_t* in, std::size_t n, int volume) {
    if (volume == 0) return;  // silent, but the channel still moves on
    constexpr int lo = std::numeric_limits<std::int16_t>::min(), hi = std::numeric_limits<std::int16_t>::max();
    for (std::size_t i = 0; i < n; ++i) {
        const int scaled = in[i] * volume / kMaxVolume;
        // Clipping per channel makes the order matter: 30000 + 10000 stops at 32767, and a
        // following -10000 gives 22767, not 30000.
        out[i] = static_cast<std::int16_t>(std::clamp(out[i] + scaled, lo, hi));
    }
}

void SoundMixer::Mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    const std::size_t total = static_cast<std::size_t>(frames);
    std::memset(out, 0, total * sizeof(std::int16_t));
    for (Channel& ch : _channels) {
        std::size_t done = 0;
        // A 300-sample loop fills 1024 frames in passes of 300, 300, 300 and 124, and resumes at
        // 124 next time.
        while (ch.playing && done < total) {
            const std::size_t n = std::min(ch.sound.size() - ch.position, total - done);
            Add(out + done, ch.sound.data() + ch.position, n, ch.volume);
            done += n;
            ch.position += n;
            if (ch.position == ch.sound.size()) {
                ch.position = 0;
                ch.playing = ch.loop;
            }
        }
    }
}

}  // namespace engine
