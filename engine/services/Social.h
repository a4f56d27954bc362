#pragma once
// The social SDK the game announces itself to: initialise it (with a callback once it is
// ready and one when it covers or uncovers the game) and report each launch of the app.
// The desktop has no social network: DesktopSocial initialises at once and counts launches.
#include <functional>

namespace engine {

class Social {
public:
    virtual ~Social() = default;
    virtual bool IsInitialized() const = 0;
    // `onInitialized` once initialisation ended (ask IsInitialized whether it worked);
    // `onVisibility(shown)` whenever the SDK uncovers (true) or covers (false) the game.
    virtual void Initialize(std::function<void()> onInitialized, std::function<void(bool shown)> onVisibility) = 0;
    virtual void ReportAppLaunch() = 0;
};

class DesktopSocial : public Social {
public:
    bool IsInitialized() const override { return _initialized; }
    void Initialize(std::function<void()> onInitialized, std::function<void(bool)> onVisibility) override {
        _initialized = FailInitialization ? false : true;
        _onVisibility = std::move(onVisibility);
        if (onInitialized) onInitialized();
    }
    void ReportAppLaunch() override { ++Launches; }
    // Tests: what a covering SDK window would do.
    void SetShown(bool shown) {
        if (_onVisibility) _onVisibility(shown);
    }

    bool FailInitialization = false;
    int Launches = 0;

private:
    bool _initialized = false;
    std::function<void(bool)> _onVisibility;
};

}  // namespace engine
