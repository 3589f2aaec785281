#pragma once
// The last level's fight as the fight benchmarks set it up: 24 units (tiers
// 2 to 7 in turn) saved, then, once the session has started, set in rows
// behind the battle trigger and walked in. Defined in FightFrameBench.cpp.
namespace app {
class GameSession;
}
namespace engine {
class MemoryStore;
}

namespace fight_bench {

// The save the fight starts from: the last level reached, the squad stored.
void WriteFightSave(engine::MemoryStore& store);
// Walks the squad in until the fight starts; false when it never does.
bool WalkIntoTheFight(app::GameSession& session);

}  // namespace fight_bench
