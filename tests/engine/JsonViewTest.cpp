// Reading design data: every refusal names the file, the JSON path and the problem.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/JsonView.h"

namespace {

using engine::DataError;
using engine::JsonView;

TEST(JsonViewTest, RefusalsNameFilePathAndProblem) {
    const nlohmann::json doc = nlohmann::json::parse(R"({
        "count": 7, "big": 4294967296, "huge": 18446744073709551615, "ratio": 2.5, "whole": 3.0,
        "items": [ {"node": "x"} ], "flag": true, "extra": 1 })");
    const JsonView root(doc, "data/levels/level_07.json");
    EXPECT_EQ(root["count"].Int(), 7);
    EXPECT_EQ(root["whole"].Int(), 3);
    EXPECT_FLOAT_EQ(root["ratio"].Float(), 2.5f);
    EXPECT_EQ(root.Int("missing", 4), 4);

    struct Case {
        std::function<void()> read;
        const char* message;
    };
    const Case cases[] = {
        {[&] { root["nodes"]; }, "data/levels/level_07.json: nodes: missing"},
        {[&] { root["ratio"].Int(); }, "data/levels/level_07.json: ratio: expected an integer"},
        {[&] { root["big"].Int(); }, "data/levels/level_07.json: big: integer is out of range"},
        // Would wrap to -1 if read as a signed number.
        {[&] { root["huge"].Int(); }, "data/levels/level_07.json: huge: integer is out of range"},
        {[&] { root["items"].At(0)["node"].Int(); }, "data/levels/level_07.json: items[0].node: expected an integer"},
        {[&] { root["items"].At(3); }, "data/levels/level_07.json: items: index 3 is out of range"},
        {[&] { root["flag"].String(); }, "data/levels/level_07.json: flag: expected a string"},
        {[&] { root.RejectUnknownKeys({"count", "big", "huge", "ratio", "whole", "items", "flag"}); },
         "data/levels/level_07.json: extra: unknown key"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "accepted, expected: " << c.message;
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
