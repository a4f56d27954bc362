// The colour-blind-safe owner palette and the owner marks: the owners stay apart for eyes
// without one kind of cone, the palette reaches every owner colour of the battle, and a bad
// palette file is refused with one message.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/JsonView.h"
#include "game/battle/OwnerPalette.h"
#include "game/battle/PlayersInformation.h"

namespace {

using Korvane::Data::OwnerPalette;
using Korvane::Data::PlayersInformation;
using Mark = OwnerPalette::Mark;
using Matrix = std::array<std::array<double, 3>, 3>;

// --- how a colour looks to an eye without one kind of cone ------------------------------------
// Machado, Oliveira and Fernandes (2009), severity 1.0, applied to linear RGB.
struct Vision {
    const char* name;
    // Row i holds the weights of linear red, green and blue that make up output channel i.
    Matrix m;
};
// Each matrix row adds up to 1 within rounding, so white and greys look the same to all four
// visions and only hues shift. The order matters: the test of the usual colours picks deuteranopia
// as index 2.
const Vision kVisions[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

// L is lightness from 0 to 100, a runs from green to red and b from blue to yellow; a neutral grey
// has a and b near 0.
struct Lab {
    double L, a, b;
};

// Undoes the sRGB curve, which is a straight line near black and a power above it. A channel of
// 0.5 becomes about 0.214.
double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// sRGB seen through `vision`, in CIELAB (D65).
Lab Seen(const engine::Color& c, const Matrix& vision) {
    // The channels are decoded first, because the matrices hold for linear light and would give
    // wrong colours on the stored values. Alpha plays no part.
    const double in[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
    double rgb[3];
    // The weights can leave the displayable range: pure green under protanopia gives a red of
    // 1.052583, cut to 1. Negative results are cut to 0.
    for (int i = 0; i < 3; ++i)
        rgb[i] = std::clamp(vision[i][0] * in[0] + vision[i][1] * in[1] + vision[i][2] * in[2], 0.0, 1.0);
    // The division by 0.95047, and by 1.08883 for z, scales to the D65 white, so that white gives
    // x = y = z = 1 and lands on L = 100, a = b = 0.
    const double x = (0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2]) / 0.95047;
    const double y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
    const double z = (0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2]) / 1.08883;
    // A cube root, replaced near black by a straight line that meets it at 216/24389. At t = 0 it
    // gives 16/116, which makes L exactly 0 for black.
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Deg(double rad) { return rad * 180.0 / M_PI; }
double Rad(double deg) { return deg * M_PI / 180.0; }

// CIEDE2000 colour difference (Sharma, Wu and Dalal 2005).
double DeltaE2000(const Lab& p, const Lab& q) {
    // The seventh power of the mean chroma, used to tell near-greys from vivid colours. Two pure
    // greys give 0, and 25^7 in the next line keeps the division defined.
    const double c7 = std::pow((std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2, 7);
    // Goes from 0.5 for greys towards 0 for vivid colours, so the a axis is stretched by up to
    // half just where colours are almost neutral.
    const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    // Hue in degrees from 0 up to 360. atan2 gives -180 to 180, so -90 becomes 270. A pure grey
    // has no hue and gets 0, which the mean hue below relies on.
    auto hue = [](double b, double a) { return a == 0 && b == 0 ? 0.0 : std::fmod(Deg(std::atan2(b, a)) + 360, 360); };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    double dh = 0;
    // Takes the short way round the circle: from 350 to 10 the plain difference is -340, and
    // adding 360 gives 20. With a grey on either side the difference stays 0.
    if (c1 * c2 != 0) dh = h2 - h1 > 180 ? h2 - h1 - 360 : h2 - h1 < -180 ? h2 - h1 + 360 : h2 - h1;
    const double dL = q.L - p.L, dC = c2 - c1, dH = 2 * std::sqrt(c1 * c2) * std::sin(Rad(dh / 2));
    const double L = (p.L + q.L) / 2, C = (c1 + c2) / 2;
    // The mean hue. If one colour is grey its hue is 0, so the plain sum is already the other's
    // hue. Otherwise the mean must lie on the short arc: 10 and 340 sum to 350, and (350 + 360) /
    // 2 gives 355, not 175.
    double H = h1 + h2;
    if (c1 * c2 != 0)
        H = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2 : (h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2);
    // Weights hue differences by where the mean hue lies, since the eye does not judge all hues
    // equally finely.
    const double t = 1 - 0.17 * std::cos(Rad(H - 30)) + 0.24 * std::cos(Rad(2 * H)) + 0.32 * std::cos(Rad(3 * H + 6)) -
                     0.20 * std::cos(Rad(4 * H - 63));
    // The lightness weight is 1 at L = 50 and grows towards both ends, to about 1.75 at 100, so
    // the same step counts for less in very dark or very light colours.
    const double sl = 1 + 0.015 * (L - 50) * (L - 50) / std::sqrt(20 + (L - 50) * (L - 50));
    const double sc = 1 + 0.045 * C, sh = 1 + 0.015 * C * t;
    const double C7 = std::pow(C, 7);
    // A correction for blues that ties chroma and hue differences together. It is centred on a
    // mean hue of 275 and fades to practically nothing far from it.
    const double rt =
        -2 * std::sqrt(C7 / (C7 + std::pow(25.0, 7))) * std::sin(Rad(60 * std::exp(-std::pow((H - 275) / 25, 2))));
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

engine::Color Hex(const char* hex) {
    engine::Color c;
    EXPECT_TRUE(engine::Color::FromHex(hex, c)) << hex;
    return c;
}

// The closest two owners under one kind of vision: their distance and who they are.
struct Closest {
    // Larger than any real colour distance, so the first pair compared replaces it. With fewer
    // than two owners it stays, and `pair` stays empty.
    double distance = 1e9;
    std::string pair;
};
Closest ClosestOwners(const std::vector<std::pair<int, engine::Color>>& owners, const Matrix& vision) {
    Closest closest;
    // k starts after i, so each pair is measured once: five owners make ten pairs.
    for (std::size_t i = 0; i < owners.size(); ++i)
        for (std::size_t k = i + 1; k < owners.size(); ++k) {
            const double d = DeltaE2000(Seen(owners[i].second, vision), Seen(owners[k].second, vision));
            if (d < closest.distance)
                closest = {d, "players " + std::to_string(owners[i].first) + " and " + std::to_string(owners[k].first)};
        }
    return closest;
}

// Clearly different colours at a glance, well above the ~2.3 of a just-noticeable difference.
constexpr double kApart = 10.0;

TEST(OwnerPaletteTest, OwnerColoursStayApartForEveryKindOfColourVision) {
    const OwnerPalette palette = OwnerPalette::LoadFile(OwnerPalette::DefaultFile());
    std::vector<std::pair<int, engine::Color>> safe;
    for (const auto& owner : palette.ColourBlind()) safe.emplace_back(owner.PlayerId, owner.Colour);
    // Stops the test here if the list is short, because ClosestOwners would answer 1e9 for one
    // owner or none and every check below would pass.
    ASSERT_EQ(safe.size(), 5u) << "nobody, the player and three opponents";
    for (const Vision& vision : kVisions) {
        const Closest closest = ClosestOwners(safe, vision.m);
        EXPECT_GT(closest.distance, kApart)
            << vision.name << ": " << closest.pair << " are only " << closest.distance << " apart (CIEDE2000)";
    }

    // The usual colours are why the switch exists: the player's blue and the purple opponent
    // melt together without green cones. (This also shows the simulation does something.)
    const PlayersInformation usual = PlayersInformation::LoadFile(PlayersInformation::DefaultFile());
    std::vector<std::pair<int, engine::Color>> owners;
    for (const auto& info : usual.PlayersInfos()) owners.emplace_back(info.PlayerId(), info.EnvironmentColor());
    EXPECT_LT(ClosestOwners(owners, kVisions[2].m).distance, kApart / 2);
}

TEST(OwnerPaletteTest, DistanceMatchesPublishedReferencePairs) {
    // Pairs 1, 7 and 17 of the CIEDE2000 test data (Sharma, Wu and Dalal 2005).
    struct Case {
        Lab p, q;
        double expected;
    };
    // The pairs reach different branches: a vivid blue where the blue correction counts, a pure
    // grey against a colour, and two hues whose short way round crosses 0.
    const Case cases[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
    };
    // The published values have four decimals, hence the tolerance.
    for (const Case& c : cases) EXPECT_NEAR(DeltaE2000(c.p, c.q), c.expected, 1e-4);
}

TEST(OwnerPaletteTest, RecolouringReachesLabelsBuildingsAndSoldiersAndLeavesTheRest) {
    const OwnerPalette palette = OwnerPalette::LoadFile(OwnerPalette::DefaultFile());
    // The players file's own skins: one of them has a golden helmet over the owner's colour.
    const PlayersInformation usual = PlayersInformation::LoadFile(PlayersInformation::DefaultFile());
    const PlayersInformation safe = palette.Recolour(usual);

    // Has to hold before the loop, which uses each PlayerId as an index into the recoloured list.
    ASSERT_EQ(safe.PlayersInfos().size(), usual.PlayersInfos().size());
    for (const auto& owner : palette.ColourBlind()) {
        const auto& info = safe.PlayersInfos()[static_cast<std::size_t>(owner.PlayerId)];
        ASSERT_EQ(info.PlayerId(), owner.PlayerId);
        EXPECT_EQ(info.EnvironmentColor(), owner.Colour);
        EXPECT_EQ(info.MapProgressionColor(), owner.MapProgressionColor);
        // A palette may list fewer shades than there are turret levels; the last shade then serves
        // the rest. With two shades, levels 0, 1, 2 and 3 take 0, 1, 1 and 1. The subtraction
        // needs at least one shade, and loading refuses an empty list.
        for (std::size_t level = 0; level < info.TurretMaterial().size(); ++level)
            EXPECT_EQ(info.TurretMaterial()[level]->color, owner.Shades[std::min(level, owner.Shades.size() - 1)]);
        EXPECT_EQ(info.ShieldTowerMaterials().front()->color, owner.Shades.front());
    }
    // The usual record is untouched: its materials were copied, not painted over.
    EXPECT_EQ(usual.PlayersInfos()[1].EnvironmentColor(), Hex("#2f6fdb"));
    EXPECT_EQ(usual.PlayersInfos()[1].BarracksMaterials().front()->color, Hex("#2a63c6"));

    // Soldiers: the owner's colours in a skin change, a golden helmet stays golden.
    auto skinMaterial = [](const PlayersInformation& players, int skinId, int playerId, std::size_t entry) {
        // Finds the skin by id, then the owner's set in it, then one material. If nothing matches,
        // the test is marked failed and a default colour is returned so the remaining checks still
        // run.
        for (const auto& skin : players.PlayerHelmetSkinInfos())
            if (skin.Id() == skinId)
                for (const auto& m : skin.Materials())
                    if (m.PlayerId == playerId) return m.Materials.at(entry)->color;
        ADD_FAILURE() << "no skin " << skinId << " for player " << playerId;
        return engine::Color{};
    };
    const auto& red = palette.ColourBlind()[2];
    EXPECT_EQ(skinMaterial(safe, 1, 2, 1), red.Colour);
    EXPECT_NE(skinMaterial(safe, 1, 2, 0), skinMaterial(usual, 1, 2, 0));
    EXPECT_EQ(skinMaterial(safe, 3, 1, 0), skinMaterial(usual, 3, 1, 0)) << "gold is not an owner colour";
    EXPECT_EQ(skinMaterial(safe, 3, 1, 1), palette.ColourBlind()[1].Colour);
}

TEST(OwnerPaletteTest, EveryOwnerHasItsOwnMark) {
    const OwnerPalette palette = OwnerPalette::LoadFile(OwnerPalette::DefaultFile());
    std::vector<Mark> seen;
    for (int id = 0; id <= 4; ++id) {
        const Mark mark = palette.MarkFor(id);
        EXPECT_NE(mark, Mark::None) << "player " << id;
        // The mark is looked up before it is added, so it cannot be counted against itself.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), mark), 0) << "player " << id << " shares a mark";
        seen.push_back(mark);
    }
    // An owner the palette does not list gets no mark, and asking for it is not an error.
    EXPECT_EQ(palette.MarkFor(9), Mark::None);
}

TEST(OwnerPaletteTest, BadPaletteFilesAreRefusedWithOneMessage) {
    // A valid owner on its own; the duplicate case lists it twice, so the repeated id is the only
    // thing wrong there.
    const std::string owner =
        R"({"PlayerId": 1, "Colour": "#0072b2", "MapProgressionColor": "#1f83bb", "Shades": ["#0072b2"]})";
    struct Case {
        std::string json;
        std::string message;
    };
    const Case cases[] = {
        {R"({"ColourBlind": [], "Marks": [], "Extra": 1})", "palette.json: Extra: unknown key"},
        {R"({"ColourBlind": [{"PlayerId": 1, "Colour": "blue", "MapProgressionColor": "#1f83bb", "Shades": ["#0072b2"]}], "Marks": []})",
         "ColourBlind[0].Colour: expected a colour"},
        {R"({"ColourBlind": [{"PlayerId": 1, "Colour": "#0072b2", "MapProgressionColor": "#1f83bb", "Shades": []}], "Marks": []})",
         "ColourBlind[0].Shades: expected a list of one or more colours"},
        {R"({"ColourBlind": [)" + owner + "," + owner + R"(], "Marks": []})",
         "ColourBlind[1].PlayerId: 1 is listed twice"},
        {R"({"ColourBlind": [], "Marks": [{"PlayerId": 1, "Mark": "Star"}]})", "Marks[0].Mark: \"Star\" is not a mark"},
        {R"({"ColourBlind": [], "Marks": [{"PlayerId": 1, "Mark": "Ring"}, {"PlayerId": 2, "Mark": "Ring"}]})",
         "Marks[1].Mark: already marks player 1"},
    };
    for (const Case& c : cases) {
        const nlohmann::json json = nlohmann::json::parse(c.json);
        try {
            OwnerPalette::FromJson(engine::JsonView(json, "palette.json"));
            // Reached only when FromJson did not throw, that is, when a bad file was accepted.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const engine::DataError& e) {
            // Looks for the expected text inside the message, so the file name may stand in front
            // of the path to the bad entry.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
