#pragma once
// How a finished show went, as the "video_ads_watch" report words it.
namespace Plumwick::AppLovin {

struct VideoAdsWatchResult {
    static constexpr const char* Watched = "watched";
    static constexpr const char* Clicked = "clicked";
    static constexpr const char* Canceled = "canceled";
};

}  // namespace Plumwick::AppLovin
