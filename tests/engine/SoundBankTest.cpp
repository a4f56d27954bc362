#include "engine/services/SoundBank.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

using engine::SoundBank;

SoundBank::Data DataOf(const std::string& name) { return SoundBank::Data(name.begin(), name.end()); }

// Counts how often each sound was made and by which thread.
struct Maker {
    std::mutex mutex;
    std::map<std::string, int> made;
    std::map<std::string, std::thread::id> by;
    SoundBank::Data operator()(const std::string& name) {
        std::lock_guard lock(mutex);
        ++made[name];
        by[name] = std::this_thread::get_id();
        return name == "broken" ? SoundBank::Data{} : DataOf(name);
    }
};

TEST(SoundBank, EverySoundAskedForIsThereAndMadeOnce) {
    const std::vector<std::string> names = {"Music", "Click", "Victory", "Defeat", "Reward", "broken"};
    for (bool background : {true, false}) {
        Maker maker;
        SoundBank bank(
            names, [&maker](const std::string& n) { return maker(n); }, background);
        // Asked in the opposite order to the worker's, so some are made at once, some waited for.
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            const SoundBank::Data* d = bank.Get(*it);
            if (*it == "broken") {
                EXPECT_EQ(d, nullptr);
            } else {
                ASSERT_NE(d, nullptr) << *it;
                EXPECT_EQ(*d, DataOf(*it));
            }
            EXPECT_TRUE(bank.Ready(*it));
        }
        EXPECT_EQ(bank.Get("Unknown"), nullptr);
        bank.WaitAll();
        for (const std::string& n : names)
            EXPECT_EQ(maker.made[n], 1) << n << (background ? " (worker)" : " (on demand)");
    }
}

// The worker is stuck on a long sound: a short one asked for meanwhile is made at once by
// the asking thread instead of queueing behind it; the long one is then waited for.
TEST(SoundBank, ASoundAskedForWhileTheWorkerIsBusyIsMadeAtOnce) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    std::atomic<int> musicMade{0};
    Maker maker;
    SoundBank bank({"Music", "Click"}, [&](const std::string& n) {
        if (n == "Music") {
            ++musicMade;
            started.set_value();
            released.wait();
        }
        return maker(n);
    });
    started.get_future().wait();
    ASSERT_NE(bank.Get("Click"), nullptr);
    EXPECT_EQ(maker.by["Click"], std::this_thread::get_id());
    EXPECT_FALSE(bank.Ready("Music"));
    release.set_value();
    const SoundBank::Data* music = bank.Get("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(*music, DataOf("Music"));
    EXPECT_EQ(musicMade, 1);
}

}  // namespace
