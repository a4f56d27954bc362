#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiView.h"
#include "game/device/LocalizedTextLabel.h"

namespace Korvane::InGame::UI {

// A first, built-in look; the theme file replaces it.
void UiKit::LoadTheme(const std::string&) {}
void UiKit::RegisterIcons() {}

engine::Canvas* UiKit::CreateCanvas(engine::Scene& scene, std::string name, int sortingOrder) {
    engine::Canvas* c = engine::Canvas::Create(scene, std::move(name));
    c->SortingOrder = sortingOrder;
    return c;
}

engine::RectTransform* UiKit::Group(engine::RectTransform* parent, std::string name) {
    return parent->CreateChild(std::move(name));
}

engine::RectTransform* UiKit::Panel(engine::RectTransform* parent, std::string name, std::string_view) {
    engine::RectTransform* r = parent->CreateChild(std::move(name));
    auto* img = r->gameObject().AddComponent<engine::UiImage>();
    img->Shape = engine::UiShape::RoundedRect;
    img->CornerRadius = 40;
    img->SetColor({0.12f, 0.16f, 0.24f, 0.92f});
    return r;
}

engine::Button* UiKit::Button(engine::RectTransform* parent, std::string name, std::string_view,
                              std::string_view labelKey, std::string_view icon) {
    engine::RectTransform* r = parent->CreateChild(std::move(name));
    auto* img = r->gameObject().AddComponent<engine::UiImage>();
    img->Shape = engine::UiShape::RoundedRect;
    img->CornerRadius = 36;
    img->SetColor({0.2f, 0.6f, 0.25f, 1});
    auto* b = r->gameObject().AddComponent<engine::Button>();
    if (!icon.empty()) {
        auto* i = Icon(r, "Icon", icon);
        RectOf(i)->Place({0.15f, 0.5f}, {0, 0}, {90, 90});
    }
    if (!labelKey.empty()) {
        auto* t = Label(r, "Caption", "button", labelKey);
        RectOf(t)->Stretch(icon.empty() ? 20 : 140, 10, 20, 10);
    }
    return b;
}

engine::Text* UiKit::Label(engine::RectTransform* parent, std::string name, std::string_view textStyle,
                           std::string_view key) {
    engine::Text* t = Text(parent, std::move(name), textStyle);
    auto* l = t->gameObject().AddComponent<Localization::LocalizedTextLabel>();
    l->LocalizationKey = std::string(key);
    l->Localize();
    return t;
}

engine::Text* UiKit::Text(engine::RectTransform* parent, std::string name, std::string_view, std::string text) {
    engine::RectTransform* r = parent->CreateChild(std::move(name));
    auto* t = r->gameObject().AddComponent<engine::Text>();
    t->FontSize = 56;
    t->SetColor({1, 1, 1, 1});
    t->SetText(std::move(text));
    return t;
}

engine::UiImage* UiKit::Icon(engine::RectTransform* parent, std::string name, std::string_view sprite) {
    engine::RectTransform* r = parent->CreateChild(std::move(name));
    auto* img = r->gameObject().AddComponent<engine::UiImage>();
    img->SetSprite(std::string(sprite));
    img->RaycastTarget = false;
    return img;
}

engine::UiView* UiKit::View(engine::RectTransform* rect) {
    auto* v = rect->GetComponent<engine::UiView>();
    return v ? v : rect->gameObject().AddComponent<engine::UiView>();
}

engine::Color UiKit::Colour(std::string_view) { return {1, 0, 1, 1}; }

}  // namespace Korvane::InGame::UI
