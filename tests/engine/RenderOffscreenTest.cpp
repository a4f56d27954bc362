/*
 * Renders pictures to PNG files and reads them back to check their size and pixel colours. One
 * test takes a scene through SceneRenderer, DrawList, SoftwareRasterizer and Image; another runs
 * the executable named by SIEGE_BIN and looks at the frames it leaves behind. Both write into a
 * temporary folder which they remove on their last line, so a failed ASSERT leaves the pictures
 * there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRasterizer.h"

using namespace engine;

namespace {

struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Rows are stored one after another with four bytes a pixel: at width 120, pixel (2, 2) starts
    // at byte (2 * 120 + 2) * 4 = 968. The caller keeps x and y inside the picture, so tests check
    // the size first.
    Color8 At(int x, int y) const {
        const unsigned char* p =
            &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

Png ReadPng(const std::string& path) {
    Png png;
    int n = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds; n receives the file's own
    // channel count. A failed load returns null and leaves rgba empty.
    unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &n, 4);
    if (data) {
        png.rgba.assign(data, data + static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.height) * 4);
        stbi_image_free(data);
    }
    return png;
}

std::filesystem::path TempDir(const std::string& name) {
    // The process id keeps test runs going on at the same time out of each other's folders, and
    // remove_all clears what an earlier process with the same id left.
    auto dir = std::filesystem::temp_directory_path() / ("siege_render_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(RenderOffscreen, TinySceneBecomesAPngWithTheObjectWhereTheCameraSeesIt) {
    Scene scene;
    GameObject* cam = scene.CreateObject("Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 4;
    camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    Quat look = Quat::Euler(55, 0, 0);
    // Backing off 20 units against the view direction puts the world origin in the middle of the
    // screen.
    cam->transform().SetPositionAndRotation(look * Vec3::Forward() * -20.0f, look);
    GameObject* cube = scene.CreateObject("Cube");
    cube->transform().SetPosition({1.5f, 0.5f, 0});
    auto* mr = cube->AddComponent<MeshRenderer>();
    mr->SetSharedMaterial(MakeMaterial("red", {1, 0, 0, 1}));

    const int w = 120, h = 260;
    DrawList list;
    SceneRenderer renderer;
    ASSERT_TRUE(renderer.Render(scene, w, h, list));
    Image image(w, h);
    SoftwareRasterizer raster;
    raster.Draw(list, image);
    auto dir = TempDir("tiny");
    std::string file = (dir / "tiny.png").string();
    std::string error;
    ASSERT_TRUE(image.WritePng(file, &error)) << error;

    Png png = ReadPng(file);
    ASSERT_EQ(png.width, w);
    ASSERT_EQ(png.height, h);
    // The camera gets no pixel size in this test, so the lookup has to come after Render. The view
    // is 8 units high over 260 pixels, 32.5 pixels a unit, so the cube's centre at x = 1.5 lands
    // at 60 + 48.75, about column 108.
    Vec3 at = camera->WorldToScreenPoint(cube->transform().position());
    Color8 centre = png.At(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(centre.r, 150);
    EXPECT_LT(centre.g, 30);
    Color8 corner = png.At(2, 2);
    EXPECT_EQ(corner, Color8::From(camera->backgroundColor));
    // Left of the screen's centre there is only background.
    Color8 left = png.At(w / 4, h / 2);
    EXPECT_EQ(left, Color8::From(camera->backgroundColor));
    std::filesystem::remove_all(dir);
}

TEST(RenderOffscreen, WritingToAMissingFolderSaysWhichFile) {
    Image image(4, 4);
    std::string error;
    EXPECT_FALSE(image.WritePng("/nonexistent-folder/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
}

// The demo of the real executable renders off screen with SDL's software renderer.
TEST(RenderOffscreen, DemoWritesOneFramePerSecondOfGameTime) {
    const char* bin = std::getenv("SIEGE_BIN");
    ASSERT_TRUE(bin && std::filesystem::exists(bin)) << "SIEGE_BIN names no binary (ctest sets it)";
    auto dir = TempDir("demo");
    // Both output streams go to out.txt in the same folder, which keeps the demo's messages out of
    // the test log.
    std::string cmd = std::string(bin) + " demo --frames " + dir.string() + " --seconds 2 --window 180x390 > " +
                      (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char* name : {"frame_0001.png", "frame_0002.png"}) {
        Png png = ReadPng((dir / name).string());
        ASSERT_EQ(png.width, 180) << name;
        ASSERT_EQ(png.height, 390) << name;
        // Not one flat colour: something was drawn.
        std::set<std::uint32_t> colours;
        // Every seventh pixel is enough: 26 columns by 56 rows give 1456 samples.
        for (int y = 0; y < png.height; y += 7)
            for (int x = 0; x < png.width; x += 7) {
                Color8 c = png.At(x, y);
                // Red, green and blue are packed into one number so the set can count distinct
                // colours; alpha is left out.
                colours.insert(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b);
            }
        EXPECT_GT(colours.size(), 20u) << name;
    }
    // Two seconds give frames 1 and 2, so a third would mean one too many.
    EXPECT_FALSE(std::filesystem::exists(dir / "frame_0003.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
