// The JSON reader and its accessors: any file is a document or one DataError.
#include <cstdint>
#include <string>

#include "engine/core/JsonView.h"
#include "fuzz/FuzzInput.h"

namespace {
// Visits every value the way loaders do, asking each for every kind.
void Walk(const engine::JsonView& v, int depth) {
    if (depth > 64) return;
    auto tryIt = [](auto&& f) {
        try {
            f();
        } catch (const engine::DataError&) {}
    };
    tryIt([&] { (void)v.Int(); });
    tryIt([&] { (void)v.Float(); });
    tryIt([&] { (void)v.String(); });
    tryIt([&] { (void)v.Bool(); });
    tryIt([&] {
        const std::size_t n = v.Size();
        for (std::size_t i = 0; i < n && i < 64; ++i) Walk(v.At(i), depth + 1);
    });
    tryIt([&] { Walk(v["nodes"], depth + 1); });
    tryIt([&] { (void)v.String("name", ""); });
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SiegeFuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& file = SiegeFuzz::WriteInput("input.json", data, size);
    try {
        nlohmann::json json = engine::JsonView::ParseFile(file);
        Walk(engine::JsonView(json, file), 0);
    } catch (const engine::DataError&) {}
    return 0;
}
