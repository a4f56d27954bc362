#include "engine/render/Input.h"

#include <algorithm>

namespace engine {

Input& Input::Instance() {
    static Input input;
    return input;
}

const Touch& Input::GetTouch(int) const {
    static const Touch none;
    return _hasTouch ? _touch : none;
}

bool Input::GetKeyDown(std::string_view key) const {
    return std::any_of(_keys.begin(), _keys.end(), [&](const std::string& k) { return k == key; });
}

void Input::PointerDown(Vec2 p) {
    _events.push_back({EventKind::Down, p});
    _pendingPointer = true;
    _pointer = p;
}

void Input::PointerMove(Vec2 p) {
    // Consecutive moves collapse into the last one; only the newest position matters.
    if (!_events.empty() && _events.back().kind == EventKind::Move) _events.back().position = p;
    else _events.push_back({EventKind::Move, p});
    _pendingPointer = true;
    _pointer = p;
}

void Input::PointerUp(Vec2 p) {
    _events.push_back({EventKind::Up, p});
    _pointer = p;
}

void Input::PointerCancel() { _events.push_back({EventKind::Cancel, _pointer}); }

void Input::KeyDown(std::string key) {
    if (key == "Escape" || key == "AC Back") _pendingBack = true;
    _pendingKeys.push_back(std::move(key));
}

void Input::BeginFrame(float dt) {
    _keys.swap(_pendingKeys);
    _pendingKeys.clear();
    _back = _pendingBack;
    _pendingBack = false;
    _hasPointer = _pendingPointer;

    // A touch that ended or was canceled last frame is gone now.
    if (_hasTouch && (_touch.phase == TouchPhase::Ended || _touch.phase == TouchPhase::Canceled)) _hasTouch = false;

    if (!_hasTouch) {
        // Wait for a press; moves, releases and cancels before it mean nothing.
        while (!_events.empty() && _events.front().kind != EventKind::Down) _events.pop_front();
        if (_events.empty()) return;
        Vec2 p = _events.front().position;
        _events.pop_front();
        _hasTouch = true;
        _down = true;
        _touch = Touch{};
        _touch.phase = TouchPhase::Began;
        _touch.startPosition = p;
        _touch.position = p;
        return;
    }

    // A touch in progress: apply moves up to (and including) a release or cancel.
    Vec2 before = _touch.position;
    TouchPhase phase = TouchPhase::Stationary;
    Vec2 p = before;
    while (!_events.empty()) {
        Event e = _events.front();
        if (e.kind == EventKind::Down) break;  // a new press starts after this touch has ended
        _events.pop_front();
        if (e.kind == EventKind::Move) {
            p = e.position;
        } else if (e.kind == EventKind::Up) {
            p = e.position;
            phase = TouchPhase::Ended;
            break;
        } else {
            phase = TouchPhase::Canceled;
            break;
        }
    }
    if (phase == TouchPhase::Stationary && !_down) phase = TouchPhase::Ended;
    if (phase == TouchPhase::Stationary && (p - before).SqrLength() > 0) phase = TouchPhase::Moved;
    _touch.phase = phase;
    _touch.deltaPosition = p - before;
    _touch.position = p;
    _touch.duration += dt;
    // Swipe velocity: the movement of this frame blended with the recent past.
    if (dt > 0) {
        Vec2 instant = _touch.deltaPosition / dt;
        _touch.velocity = _touch.velocity * 0.4f + instant * 0.6f;
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) _down = false;
}

void Input::SetTouch(const Touch& touch) {
    _touch = touch;
    _hasTouch = true;
    _down = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
}

void Input::Reset() { *this = Input(); }

}  // namespace engine
