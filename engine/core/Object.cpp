#include "engine/core/Object.h"

namespace engine {
namespace {
std::uint64_t g_nextInstanceId = 1;
}

Object::Object() : _life(std::make_shared<Life>()), _instanceId(g_nextInstanceId++) {}
Object::~Object() { _life->alive = false; }

}  // namespace engine
