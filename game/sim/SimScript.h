#pragma once
// Timed orders for a headless match, one per line:
//   1.5 send 0,2 3     the human's release over building 3 with buildings 0 and 2 selected
//   4   order 5 1      one building's send as an opponent does it
//   6   force 5 1 12   exactly 12 soldiers from 5 to 1
//   8   boost | freeze | pause | resume | dump
// '#' starts a comment. Orders run at the first frame whose time reaches T, in file order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::Sim {

struct SimOrder {
    enum class Kind { Send, Order, Force, Boost, Freeze, Pause, Resume, Dump };
    double time = 0;
    Kind kind = Kind::Dump;
    std::vector<int> sources;
    int target = -1;
    int count = 0;
    int line = 0;
};

class SimScript {
public:
    // Throws engine::DataError("FILE:LINE: problem") on the first bad line.
    static SimScript Parse(const std::string& text, const std::string& fileName);
    // Reads a script file; a folder or a file over MaxFileBytes is refused.
    static SimScript Load(const std::string& path);
    static constexpr std::uintmax_t MaxFileBytes = 16 * 1024 * 1024;

    const std::vector<SimOrder>& Orders() const { return _orders; }
    // Checks building ids against a level of `buildingCount` buildings; throws like Parse.
    void Validate(int buildingCount, const std::string& fileName) const;

private:
    std::vector<SimOrder> _orders;
};

}  // namespace Korvane::Sim
