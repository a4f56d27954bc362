// The text cache's bounds: what a frame draws stays, sizes a panel only passed through on its
// way into view go, and a screen of text larger than the bound is not rendered every frame.
#include "engine/sdl/FontLibrary.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using engine::sdl::FontLibrary;

class FontLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(_surface, nullptr);
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        ASSERT_NE(_renderer, nullptr);
        _fonts.SetRenderer(_renderer);
        if (!_fonts.available()) GTEST_SKIP() << "no font installed";
    }
    void TearDown() override {
        _fonts.SetRenderer(nullptr);
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_surface) SDL_FreeSurface(_surface);
    }

    // One frame drawing `count` lines of text at `px` pixels.
    static void Frame(FontLibrary& fonts, int count, float px) {
        fonts.NewFrame();
        for (int i = 0; i < count; ++i) {
            engine::TextItem item;
            item.text = "Line " + std::to_string(i) + " of a long enough paragraph";
            item.pixelSize = px;
            item.outlineWidth = 2;
            fonts.Draw(item, 1.0f);
        }
    }
    void Frame(int count, float px) { Frame(_fonts, count, px); }

    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    FontLibrary _fonts;
};

TEST_F(FontLibraryTest, AScreenOverTheBoundIsRenderedOnceAndKept) {
    _fonts.cacheBytes = 64 << 10;
    Frame(12, 30);
    const std::size_t first = _fonts.textsRendered();
    ASSERT_EQ(first, 12u);
    ASSERT_GT(_fonts.cachedBytes(), _fonts.cacheBytes);
    for (int f = 0; f < 5; ++f) Frame(12, 30);
    EXPECT_EQ(_fonts.textsRendered(), first);
    EXPECT_EQ(_fonts.cachedTextures(), 12u);
}

TEST_F(FontLibraryTest, SizesAPanelGrewThroughAreDroppedBeyondTheBound) {
    _fonts.cacheBytes = 256 << 10;
    for (int px = 8; px <= 40; ++px) Frame(6, static_cast<float>(px));
    Frame(6, 40);
    Frame(6, 40);
    const std::size_t settled = _fonts.cachedBytes();
    // The final size, and of the passing sizes no more than the bound holds.
    std::size_t finalSize = 0;
    {
        FontLibrary alone;
        alone.SetRenderer(_renderer);
        Frame(alone, 6, 40);
        finalSize = alone.cachedBytes();
    }
    EXPECT_LE(settled, finalSize + _fonts.cacheBytes);
    EXPECT_GE(settled, finalSize);
    // Drawing the final size again renders nothing new.
    const std::size_t rendered = _fonts.textsRendered();
    Frame(6, 40);
    EXPECT_EQ(_fonts.textsRendered(), rendered);
}

TEST_F(FontLibraryTest, TextsOfEarlierScreensStayWithinTheBound) {
    // Two small screens taking turns stay cached: switching back renders nothing.
    Frame(3, 20);
    Frame(3, 24);
    const std::size_t rendered = _fonts.textsRendered();
    for (int i = 0; i < 4; ++i) {
        Frame(3, 20);
        Frame(3, 24);
    }
    EXPECT_EQ(_fonts.textsRendered(), rendered);
}

}  // namespace
