#pragma once
// One route through the level graph: the nodes from start to end inclusive and the sum of
// the road lengths between them. A plain value, made anew by every search and kept by
// whoever asked (a soldier keeps its path for its whole walk). The nodes are level content
// and live as long as the level that owns both them and every holder of a path.
#include <vector>

namespace Korvane::InGame {

class MapNode;

class Path {
public:
    Path() = default;
    Path(std::vector<MapNode*> nodes, float length) : _nodes(std::move(nodes)), _length(length) {}
    virtual ~Path() = default;
    Path(const Path&) = default;
    Path(Path&&) = default;
    Path& operator=(const Path&) = default;
    Path& operator=(Path&&) = default;

    const std::vector<MapNode*>& Nodes() const { return _nodes; }
    float Length() const { return _length; }

    // Length as straight lines: each graph edge between two nodes of the path counted once,
    // walking the nodes in order.
    virtual void Bake();
    void Bake(float length) { _length = length; }

protected:
    std::vector<MapNode*> _nodes;
    float _length = 0.0f;
};

}  // namespace Korvane::InGame
