/*
 * Builds a sequence's timeline through chained calls. Editable first checks that the sequence may
 * still change, then Accepts checks the tween to be added, and the SequenceCore stores it. A
 * refused call adds nothing and returns the sequence all the same, so the chain goes on.
 */
#include "engine/tween/Sequence.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"

namespace engine {

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}

SequenceCore* Sequence::Editable(const char* operation) const {
    if (!IsActive()) return nullptr;
    // position is tested as well because it already advances during the delay, while started is
    // still false.
    if (_core->started || _core->position > 0 || _core->parent) {
        Log::Warning(std::string("Sequence.") + operation +
                     ": the sequence is already playing or nested; build it before its first frame");
        return nullptr;
    }
    return static_cast<SequenceCore*>(_core.get());
}

bool Sequence::Accepts(const Tween& tween, const char* operation) const {
    auto fail = [&](const char* why) {
        Log::Warning(std::string("Sequence.") + operation + ": " + why);
        return false;
    };
    const auto& core = tween.core();
    if (!core || !tween.IsActive()) return fail("the tween is not active (empty, killed or its target is gone)");
    if (core == _core) return fail("a sequence cannot contain itself");
    if (core->parent) return fail("the tween is already in a sequence");
    if (core->started || core->position > 0) return fail("the tween is already playing");
    for (const TweenCore* p = _core.get(); p; p = p->parent)
        if (p == core.get()) return fail("a sequence cannot contain itself");
    // Insert stretches the sequence by the tween's full duration, which endless loops would make
    // infinite. This comes last so that a refused tween keeps its loops.
    if (core->loops < 0) {
        Log::Warning(std::string("Sequence.") + operation + ": a tween with endless loops plays once in a sequence");
        core->loops = 1;
    }
    return true;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (SequenceCore* s = Editable("Append"); s && Accepts(tween, "Append")) s->Insert(s->duration, tween.core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // After appending 0.5 s and then 0.3 s to an empty sequence, lastInsertAt is 0.5, so the
    // joined tween starts there. Intervals and callbacks do not move it.
    if (SequenceCore* s = Editable("Join"); s && Accepts(tween, "Join")) s->Insert(s->lastInsertAt, tween.core());
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    if (SequenceCore* s = Editable("Insert"); s && Accepts(tween, "Insert")) s->Insert(atTime, tween.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* s = Editable("AppendInterval")) s->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // Placed at the current end without lengthening it, so a tween appended next starts at the
    // same time, after the callback.
    if (SequenceCore* s = Editable("AppendCallback")) s->InsertCallback(s->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (SequenceCore* s = Editable("InsertCallback")) s->InsertCallback(atTime, std::move(callback));
    return *this;
}

}  // namespace engine
