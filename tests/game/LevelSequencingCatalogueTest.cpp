// The level catalogues: the shipped ones load and list every level file there is, and a
// broken catalogue is refused with one message naming the file, the entry and the problem.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/JsonView.h"
#include "game/PlayerDataTestSupport.h"
#include "game/battle/LevelFile.h"
#include "game/battle/Map.h"
#include "game/flow/MapsList.h"

namespace {

using Korvane::Data::MapsList;
namespace fs = std::filesystem;

const std::string kLevels = std::string(SIEGE_DATA_DIR) + "/levels";

TEST(LevelSequencingCatalogue, ShippedCataloguesListEveryLevelFileOnce) {
    // A catalogue that cannot be loaded throws, which fails the test at this point.
    MapsList normal = MapsList::LoadFile(kLevels + "/catalogue.json", MapsList::Kind::Normal);
    MapsList bonus = MapsList::LoadFile(kLevels + "/bonus_catalogue.json", MapsList::Kind::Bonus);
    // Asserted because front() on an empty list is undefined.
    ASSERT_FALSE(normal.Maps().empty());

    // The first level is the one the shipped level file describes, header and all.
    const MapsList::LevelEntry& first = normal.Maps().front();
    // The level file is loaded on its own as the reference for the catalogue's entry, so the check
    // relies on level_01.json being listed first.
    Korvane::InGame::LevelFile file = Korvane::InGame::LevelFile::Load(kLevels + "/level_01.json");
    EXPECT_EQ(first.LevelNumber, file.LevelNumber);
    EXPECT_EQ(first.MapName, file.MapName);
    EXPECT_EQ(first.InRandomRotation, file.InRandomRotation);
    ASSERT_TRUE(first.Level);
    EXPECT_EQ(first.Level->Nodes.size(), file.Nodes.size());
    // Addresses are compared: the lookup points into the catalogue's own list and does not return
    // a copy. An unknown number gives null.
    EXPECT_EQ(normal.FindByLevelNumber(first.LevelNumber), &first);
    EXPECT_EQ(normal.FindByLevelNumber(9999), nullptr);

    // Every level file in the folder is in the catalogue of its kind.
    std::set<std::string> listed;
    // One set serves both catalogues, so a file listed twice in one, or once in each, fails the
    // insert. Only the file name is kept, to match the names read from the folder below.
    for (const auto* list : {&normal, &bonus})
        for (const auto& m : list->Maps())
            EXPECT_TRUE(listed.insert(fs::path(m.File).filename().string()).second) << m.File;
    // This is the reverse check: a level file added to the folder but to neither catalogue fails
    // here. Subfolders are not searched.
    for (const auto& entry : fs::directory_iterator(kLevels)) {
        std::string name = entry.path().filename().string();
        // The first-run tutorial level lives beside the catalogues but in neither.
        if (entry.path().extension() != ".json" || name.find("catalogue") != std::string::npos ||
            name == "tutorial.json")
            continue;
        EXPECT_TRUE(listed.count(name)) << name << " is in no catalogue";
    }
}

class LevelSequencingCatalogueFiles : public SiegeTests::SaveFolderTest {
protected:
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // load reads it. Writing to an existing name replaces its content, which lets the cases reuse
    // catalogue.json.
    void Write(const std::string& name, const std::string& text) { std::ofstream(Folder() + "/" + name) << text; }
    // Builds the smallest level the loader accepts: a number, the bonus flag and a single node.
    static std::string Level(int number, bool bonus = false) {
        return R"({"format": 1, "levelNumber": )" + std::to_string(number) + R"(, "bonusLevel": )" +
               (bonus ? "true" : "false") + R"(, "nodes": [{"position": [0, 0]}]})";
    }
    // Turns the outcome into text that can be compared. "(loaded)" matches no expected message, so
    // a catalogue accepted by mistake fails its case; an exception of another type is not caught
    // and fails the test.
    std::string LoadError(MapsList::Kind kind = MapsList::Kind::Normal) {
        try {
            MapsList::LoadFile(Folder() + "/catalogue.json", kind);
        } catch (const engine::DataError& e) {
            return e.what();
        }
        return "(loaded)";
    }
};

TEST_F(LevelSequencingCatalogueFiles, BrokenCataloguesAreRefusedWithOneMessage) {
    // The level files are written once and shared by the cases. Apart from broken.json, the fault
    // appears only through the catalogue that lists them: a.json is fine in a normal catalogue and
    // refused in a bonus one.
    Write("a.json", Level(1));
    Write("b.json", Level(2));
    Write("dup.json", Level(1));
    Write("zero.json", Level(0));
    Write("bonus.json", Level(101, true));
    Write("broken.json", R"({"format": 1, "levelNumber": 3, "nodes": []})");
    const std::string cat = Folder() + "/catalogue.json";
    struct Case {
        std::string text;
        MapsList::Kind kind;
        std::string message;
    };
    // Entries are counted from 0 in the messages. In the duplicate case a.json takes number 1 at
    // levels[0], b.json takes 2 at levels[1], and dup.json brings 1 again at levels[2], so the
    // message names both places.
    const Case cases[] = {
        {R"({"format": 1, "levels": ["a.json", "missing.json"]})", MapsList::Kind::Normal,
         cat + ": levels[1]: level file " + Folder() + "/missing.json does not exist"},
        {R"({"format": 1, "levels": ["a.json", "b.json", "dup.json"]})", MapsList::Kind::Normal,
         cat + ": levels[2]: dup.json has levelNumber 1, already used by levels[0] (" + Folder() + "/a.json)"},
        {R"({"format": 1, "levels": ["zero.json"]})", MapsList::Kind::Normal,
         cat + ": levels[0]: zero.json has levelNumber 0; catalogue levels are numbered from 1"},
        {R"({"format": 1, "levels": ["a.json"]})", MapsList::Kind::Bonus,
         cat + ": levels[0]: a.json is not a bonus level (bonusLevel is false) but is listed in the bonus catalogue"},
        {R"({"format": 1, "levels": ["bonus.json"]})", MapsList::Kind::Normal,
         cat +
             ": levels[0]: bonus.json is a bonus level (bonusLevel is true); bonus levels belong in the bonus catalogue"},
        // A broken level speaks for itself.
        {R"({"format": 1, "levels": ["broken.json"]})", MapsList::Kind::Normal,
         Folder() + "/broken.json: nodes: a level needs at least one node"},
        {R"({"format": 1, "levels": [7]})", MapsList::Kind::Normal, cat + ": levels[0]: expected a string"},
        {R"({"format": 1, "level": []})", MapsList::Kind::Normal, cat + ": level: unknown key"},
        {R"({"format": 2, "levels": []})", MapsList::Kind::Normal,
         cat + ": format: format 2 is not supported (expected 1)"},
        {R"({"format": 1, "levels": [)", MapsList::Kind::Normal, cat + ": parse error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Write("catalogue.json", c.text);
        std::string error = LoadError(c.kind);
        // Only the start is compared, because a message may go on with details, as after "parse
        // error". A shorter message is compared whole and fails; the full text is printed on a
        // mismatch.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << error;
    }

    // The good ones load in file order.
    Write("catalogue.json", R"({"format": 1, "levels": ["b.json", "a.json"]})");
    // b.json holds level 2 and a.json level 1, so {2, 1} shows that the list is not sorted by
    // number.
    EXPECT_EQ(MapsList::LoadFile(cat, MapsList::Kind::Normal).LevelNumbers(), (std::vector<int>{2, 1}));
}

}  // namespace
