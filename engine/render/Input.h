#pragma once
// The player's finger as the game reads it once per frame. Mouse and touch screen both end
// up as one touch: pressed = Began, dragged = Moved, held still = Stationary, released =
// Ended, and Canceled when the pointer leaves the window or the window loses focus
// mid-drag. Positions are screen pixels from the top-left (y down), as the camera takes
// them.
//
// Whoever owns the frame loop feeds pointer events as they arrive (the window, a test, the
// simulator) and calls BeginFrame once before the scene ticks; the game then reads this
// frame's touch. Every phase lasts at least one frame, so a tap shorter than a frame is
// still seen as Began then Ended.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 startPosition;  // where the finger went down
    Vec2 position;       // where it is this frame
    Vec2 deltaPosition;  // moved since the last frame
    Vec2 velocity;       // recent swipe velocity, pixels per second
    float duration = 0;  // seconds since it went down
};

class Input {
public:
    // The instance the window feeds and the game reads.
    static Input& Instance();

    // --- reading, during a frame ---------------------------------------------------------
    int touchCount() const { return _hasTouch ? 1 : 0; }
    bool TouchInProgress() const { return _hasTouch; }
    // This frame's touch; a default Touch when there is none.
    const Touch& GetTouch(int index = 0) const;
    // Where the pointer is, pressed or not (hover); false when it is outside the window.
    bool HasPointer() const { return _hasPointer; }
    Vec2 pointerPosition() const { return _pointer; }
    // Escape on the desktop, the back button on a phone: pressed during the last frame.
    bool backPressed() const { return _back; }
    // Keys pressed during the last frame by name ("Escape", "Space", "Return", "A", "F1", ...).
    bool GetKeyDown(std::string_view key) const;
    const std::vector<std::string>& keysDown() const { return _keys; }

    // --- feeding, between frames ------------------------------------------------------------
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    // The pointer left the window or focus was lost: a touch in progress is canceled.
    void PointerCancel();
    void PointerLeft() {
        _pendingPointer = false;
        PointerCancel();
    }
    void KeyDown(std::string key);
    void BackDown() { _pendingBack = true; }

    // Turns what was fed since the last call into this frame's touch.
    void BeginFrame(float deltaTime);

    // Tests and the simulator: sets this frame's touch directly (until the next BeginFrame).
    void SetTouch(const Touch& touch);
    void ClearTouch() { _hasTouch = false; }
    // Forgets everything (between scenes or tests).
    void Reset();

private:
    enum class EventKind { Down, Move, Up, Cancel };
    struct Event {
        EventKind kind;
        Vec2 position;
    };

    std::deque<Event> _events;
    bool _hasTouch = false;
    bool _down = false;  // the finger is down as far as the processed events go
    Touch _touch;
    bool _hasPointer = false;
    bool _pendingPointer = false;
    Vec2 _pointer;
    bool _back = false, _pendingBack = false;
    std::vector<std::string> _keys, _pendingKeys;
};

}  // namespace engine
