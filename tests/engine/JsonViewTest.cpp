// Reading design data: every refusal names the file, the JSON path and the problem.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/JsonView.h"

namespace {

using engine::DataError;
using engine::JsonView;
using engine::NumberRange;

// The document is parsed from a literal, so the file name given to the view serves only as the
// label that messages begin with.
TEST(JsonViewTest, RefusalsNameFilePathAndProblem) {
    // "big" is 2^32, which would become 0 if cut to 32 bits, and "huge" is 2^64 - 1, the largest
    // unsigned 64-bit value.
    const nlohmann::json doc = nlohmann::json::parse(R"({
        "count": 7, "big": 4294967296, "huge": 18446744073709551615, "ratio": 2.5, "whole": 3.0,
        "items": [ {"node": "x"} ], "flag": true, "extra": 1 })");
    const JsonView root(doc, "data/levels/level_07.json");
    EXPECT_EQ(root["count"].Int(), 7);
    // A number written with a decimal point still passes as an integer when it has no fraction;
    // 2.5 is refused below.
    EXPECT_EQ(root["whole"].Int(), 3);
    EXPECT_FLOAT_EQ(root["ratio"].Float(), 2.5f);
    // Reading by name with a fallback accepts an absent key, whereas root["nodes"] below throws
    // for one.
    EXPECT_EQ(root.Int("missing", 4), 4);

    struct Case {
        // Wrapping the read in a function delays it until the loop calls it inside the try block.
        std::function<void()> read;
        const char* message;
    };
    // The path grows with each step: keys are joined by dots and indexes stand in brackets, as in
    // items[0].node. An index past the end is reported against the array itself, so that path
    // stays "items".
    const Case cases[] = {
        {[&] { root["nodes"]; }, "data/levels/level_07.json: nodes: missing"},
        {[&] { root["ratio"].Int(); }, "data/levels/level_07.json: ratio: expected an integer"},
        {[&] { root["big"].Int(); }, "data/levels/level_07.json: big: integer is out of range"},
        // Would wrap to -1 if read as a signed number.
        {[&] { root["huge"].Int(); }, "data/levels/level_07.json: huge: integer is out of range"},
        {[&] { root["items"].At(0)["node"].Int(); }, "data/levels/level_07.json: items[0].node: expected an integer"},
        {[&] { root["items"].At(3); }, "data/levels/level_07.json: items: index 3 is out of range"},
        {[&] { root["flag"].String(); }, "data/levels/level_07.json: flag: expected a string"},
        {[&] {
             // Lists every key of the document but "extra", so exactly one is left to complain
             // about.
             root.RejectUnknownKeys({"count", "big", "huge", "ratio", "whole", "items", "flag"});
         },
         "data/levels/level_07.json: extra: unknown key"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            // Reached only when the read did not throw. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted, expected: " << c.message;
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Every loader reads its bounded numbers this way, so a value on the bound passes and one
// past it is refused with the bound it breaks, whole numbers written out in full.
TEST(JsonViewTest, RangedNumbersPassOnTheBoundAndAreRefusedPastIt) {
    const nlohmann::json doc = nlohmann::json::parse(R"({
        "zero": 0, "half": -0.5, "one": 1, "oneAndHalf": 1.5, "sixty": 60, "big": 123456789,
        "span": [3, 2], "wide": [1, 2, 3], "negative": [1, -2], "ok": [0.5, 2] })");
    const JsonView root(doc, "s.json");

    struct Accepted {
        const char* key;
        NumberRange range;
        float value;
    };
    // The first three values sit exactly on an inclusive bound. The last, -0.5, shows that AtMost
    // alone sets no lower bound.
    const Accepted accepted[] = {
        {"zero", NumberRange::AtLeast(0), 0.0f},
        {"one", NumberRange::Between(0, 1), 1.0f},
        {"sixty", NumberRange::Above(0).AndAtMost(60), 60.0f},
        {"half", NumberRange::AtMost(0), -0.5f},
    };
    for (const Accepted& a : accepted) EXPECT_FLOAT_EQ(root[a.key].Float(a.range), a.value) << a.key;
    EXPECT_EQ(root.Int("missing", 7, NumberRange::AtLeast(1)), 7);
    // The unit does not affect the values; it appears in the message when the shape is wrong, as
    // for "wide" below.
    const auto [lo, hi] = root["ok"].FloatMinMax(NumberRange::AtLeast(0), "seconds");
    EXPECT_FLOAT_EQ(lo, 0.5f);
    EXPECT_FLOAT_EQ(hi, 2.0f);

    struct Refused {
        std::function<void()> read;
        const char* message;
    };
    // Above and AndBelow exclude their bound, so 0 fails Above(0) and 1 fails AndBelow(1). The
    // kind of number matters as well as its range: 1.5 satisfies AtLeast(0) but is no integer.
    // 123456789 must keep all its digits, where default stream formatting would give 1.23457e+08.
    // In "negative", [1, -2] breaks both the range and the order, and the range error on element 1
    // is the one reported; "span" is within range, so only its order is refused.
    const Refused refused[] = {
        {[&] { root["half"].Float(NumberRange::AtLeast(0)); }, "s.json: half: -0.5 is below the minimum 0"},
        {[&] { root["zero"].Float(NumberRange::Above(0)); }, "s.json: zero: 0 must be above 0"},
        {[&] { root["oneAndHalf"].Float(NumberRange::Between(0, 1)); },
         "s.json: oneAndHalf: 1.5 is above the maximum 1"},
        {[&] { root["one"].Float(NumberRange::AtLeast(0).AndBelow(1)); }, "s.json: one: 1 must be below 1"},
        {[&] { root["zero"].Int(NumberRange::AtLeast(1)); }, "s.json: zero: 0 is below the minimum 1"},
        {[&] { root["big"].Int(NumberRange::AtLeast(200000000)); },
         "s.json: big: 123456789 is below the minimum 200000000"},
        {[&] { root.Float("sixty", 1.0f, NumberRange::Above(0).AndAtMost(59.5)); },
         "s.json: sixty: 60 is above the maximum 59.5"},
        {[&] { root["oneAndHalf"].Int(NumberRange::AtLeast(0)); }, "s.json: oneAndHalf: expected an integer"},
        {[&] { root["wide"].FloatMinMax(NumberRange::AtLeast(0), "seconds"); },
         "s.json: wide: expected [min, max] in seconds"},
        {[&] { root["one"].FloatMinMax(NumberRange::AtLeast(0)); }, "s.json: one: expected [min, max]"},
        {[&] { root["span"].FloatMinMax(NumberRange::AtLeast(0)); }, "s.json: span: min 3 is above max 2"},
        {[&] { root["negative"].FloatMinMax(NumberRange::AtLeast(0)); },
         "s.json: negative[1]: -2 is below the minimum 0"},
    };
    for (const Refused& r : refused) {
        try {
            r.read();
            ADD_FAILURE() << "accepted, expected: " << r.message;
        } catch (const DataError& e) {
            // The whole text is compared, so rewording a message or changing its number format
            // breaks the matching case.
            EXPECT_EQ(std::string(e.what()), r.message);
        }
    }
}

}  // namespace
