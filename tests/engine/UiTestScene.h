#pragma once
// A scene with one interface canvas, a fixed-advance text measurer and the finger driven
// through engine::Input, shared by the interface tests.
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Input.h"
#include "engine/render/TextMetrics.h"
#include "engine/services/RecordingAudioManager.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSoundController.h"
#include "engine/ui/UiSystem.h"

namespace ui_test {

// Every code point is half the font size wide; lines are the font size high.
class FixedAdvanceMeasurer : public engine::TextMeasurer {
public:
    engine::Vec2 Measure(std::string_view utf8, float pixelSize, bool, float) override {
        return {static_cast<float>(engine::TextMetrics::CodePoints(utf8)) * pixelSize * 0.5f, pixelSize};
    }
};

struct UiScene {
    engine::Scene scene{3};
    engine::UiSystem& ui = scene.System<engine::UiSystem>();
    engine::Canvas* canvas = engine::Canvas::Create(scene, "Canvas");
    engine::RecordingAudioManager* audio = nullptr;
    std::shared_ptr<engine::TextMeasurer> previousMeasurer;
    static constexpr float kDt = 1.0f / 60.0f;

    UiScene() {
        engine::Input::Instance().Reset();
        previousMeasurer = engine::TextMetrics::SetMeasurer(std::make_shared<FixedAdvanceMeasurer>());
        auto a = std::make_unique<engine::RecordingAudioManager>();
        audio = a.get();
        engine::Services::SetAudio(std::move(a));
        engine::UiSoundController::SetAllMuted(false);
    }
    ~UiScene() {
        engine::Input::Instance().Reset();
        engine::TextMetrics::SetMeasurer(previousMeasurer);
        engine::Services::ResetAll();
        engine::UiSoundController::SetAllMuted(false);
    }

    engine::RectTransform* Root() { return canvas->rectTransform(); }

    // An element pinned at the bottom-left corner of its parent: rect (x, y, w, h) in the
    // parent's reference units, y up.
    engine::RectTransform* Rect(const std::string& name, engine::RectTransform* parent, float x, float y, float w,
                                float h) {
        engine::RectTransform* r = engine::RectTransform::Create(scene, name, parent ? parent : Root());
        r->Place({0, 0}, {x, y}, {w, h}, {0, 0});
        return r;
    }
    engine::UiImage* Image(const std::string& name, engine::RectTransform* parent, float x, float y, float w, float h) {
        return Rect(name, parent, x, y, w, h)->gameObject().AddComponent<engine::UiImage>();
    }

    // Screen pixels of a canvas point (the canvas is at the reference size: scale 1, y flipped).
    engine::Vec2 Screen(float x, float y) const { return canvas->CanvasToScreen({x, y}); }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::Instance().BeginFrame(kDt);
            scene.Tick(kDt);
        }
    }
    void Down(engine::Vec2 p) {
        engine::Input::Instance().PointerDown(p);
        Frame();
    }
    void Move(engine::Vec2 p) {
        engine::Input::Instance().PointerMove(p);
        Frame();
    }
    void Up(engine::Vec2 p) {
        engine::Input::Instance().PointerUp(p);
        Frame();
    }
    void Tap(engine::Vec2 p) {
        Down(p);
        Up(p);
        Frame();
    }
};

}  // namespace ui_test
