#pragma once
// Starts the demonstration level from the main menu: the princess level is built like any
// other, then its captive, her close-up rig and the script are added on top.
#include <string>

namespace engine {
class Scene;
}

namespace Korvane::CPITests {

class PrincessTestOrchestrator;

class MarketingLevel {
public:
    static std::string DefaultFile();
    // Leaves the main menu for the demonstration level; nothing (one log line) when the level
    // file is missing or the menu is not showing.
    static PrincessTestOrchestrator* Start(engine::Scene& scene, const std::string& file = DefaultFile());
};

}  // namespace Korvane::CPITests
