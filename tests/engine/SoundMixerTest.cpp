#include "engine/services/SoundMixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::SoundMixer;
using Samples = std::vector<std::int16_t>;

Samples MixOnce(SoundMixer& mixer, int frames) {
    Samples out(static_cast<std::size_t>(frames), 12345);  // anything left unwritten shows
    mixer.Mix(out.data(), frames);
    return out;
}

struct Voice {
    Samples samples;
    int volume;
};

struct SumCase {
    std::string what;
    std::vector<Voice> voices;  // played on channels 0, 1, ... in this order
    Samples expected;
};

// The classic SDL mixer's arithmetic, worked out by hand: each sample times volume/128 cut
// towards zero, the channels added in order with every sum clipped to 16 bits.
TEST(SoundMixer, SumsChannelsAsTheClassicMixerDoes) {
    const std::vector<SumCase> cases = {
        {"half and full volume; the half cut towards zero, not down",
         {{{1000, -1000, 301, -301}, 64}, {{100, 200, 300, -5}, 128}},
         {600, -300, 450, -155}},
        {"a silent channel adds nothing", {{{1000, -1000}, 0}, {{7, -7}, 128}}, {7, -7}},
        {"a volume past the top plays at full volume", {{{1000, -1000}, 500}}, {1000, -1000}},
        {"clipped at both ends", {{{30000, -30000}, 128}, {{10000, -10000}, 128}}, {32767, -32768}},
        {"clipped after each channel, not once at the end",
         {{{30000, -30000}, 128}, {{10000, -10000}, 128}, {{-10000, 10000}, 128}},
         {22767, -22768}},
        {"a sound shorter than the buffer, then silence", {{{5, 6, 7}, 128}, {{1, 1, 1, 1, 1}, 128}}, {6, 7, 8, 1, 1}},
    };
    for (const SumCase& c : cases) {
        SoundMixer mixer(static_cast<int>(c.voices.size()));
        for (const Voice& v : c.voices) ASSERT_GE(mixer.Play(v.samples, v.volume), 0) << c.what;
        EXPECT_EQ(MixOnce(mixer, static_cast<int>(c.expected.size())), c.expected) << c.what;
    }
}

TEST(SoundMixer, ALoopWrapsAroundTheBufferEndAndKeepsPlaying) {
    const Samples loop = {1, 2, 3};
    SoundMixer mixer(1);
    mixer.PlayOn(0, loop, true);
    EXPECT_EQ(MixOnce(mixer, 4), (Samples{1, 2, 3, 1}));
    EXPECT_EQ(MixOnce(mixer, 4), (Samples{2, 3, 1, 2}));
    EXPECT_EQ(MixOnce(mixer, 7), (Samples{3, 1, 2, 3, 1, 2, 3}));
    EXPECT_TRUE(mixer.Playing(0));
}

TEST(SoundMixer, AOneShotEndingMidBufferFreesItsChannel) {
    const Samples shot = {5, 6, 7};
    SoundMixer mixer(2);
    ASSERT_EQ(mixer.Play(shot, 128), 0);
    EXPECT_EQ(MixOnce(mixer, 2), (Samples{5, 6}));
    EXPECT_EQ(MixOnce(mixer, 4), (Samples{7, 0, 0, 0}));
    EXPECT_FALSE(mixer.Playing(0));
    EXPECT_EQ(MixOnce(mixer, 2), (Samples{0, 0}));
    EXPECT_EQ(mixer.Play(shot, 128), 0);  // the first free channel again
}

TEST(SoundMixer, ABusyMixerDropsANewSoundAndNeverPicksTheReservedChannel) {
    const Samples shot = {100, 100, 100};
    SoundMixer mixer(3, 1);
    EXPECT_EQ(mixer.Play(shot, 128), 1);
    EXPECT_EQ(mixer.Play(shot, 128), 2);
    EXPECT_EQ(mixer.Play(shot, 128), -1);
    EXPECT_FALSE(mixer.Playing(0));
    EXPECT_EQ(MixOnce(mixer, 1), (Samples{200}));  // the dropped one is not heard either
    EXPECT_EQ(mixer.Play(Samples{}, 128), -1);     // nothing to play takes no channel
    mixer.Halt(1);
    EXPECT_EQ(mixer.Play(shot, 64), 1);
}

TEST(SoundMixer, AHaltedChannelFallsSilentWhileTheOthersPlayOn) {
    const Samples music = {10, 20}, shot = {1, 1, 1, 1};
    SoundMixer mixer(2, 1);
    mixer.PlayOn(0, music, true);
    ASSERT_EQ(mixer.Play(shot, 128), 1);
    EXPECT_EQ(MixOnce(mixer, 2), (Samples{11, 21}));
    mixer.Halt(1);
    EXPECT_EQ(MixOnce(mixer, 2), (Samples{10, 20}));
    mixer.Halt(0);
    EXPECT_FALSE(mixer.Playing(0));
    EXPECT_EQ(MixOnce(mixer, 2), (Samples{0, 0}));
}

// Music muted to volume 0 keeps its place in the loop, and a sound started again on a channel
// starts from its beginning at the channel's volume.
TEST(SoundMixer, ASilencedLoopMovesOnAndARestartKeepsTheChannelVolume) {
    const Samples music = {10, 20, 30};
    SoundMixer mixer(1);
    mixer.PlayOn(0, music, true);
    mixer.SetVolume(0, 0);
    EXPECT_EQ(MixOnce(mixer, 2), (Samples{0, 0}));
    mixer.SetVolume(0, 64);
    EXPECT_EQ(MixOnce(mixer, 2), (Samples{15, 5}));
    mixer.PlayOn(0, music, true);
    EXPECT_EQ(mixer.Volume(0), 64);
    EXPECT_EQ(MixOnce(mixer, 1), (Samples{5}));
}

}  // namespace
