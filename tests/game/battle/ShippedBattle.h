#pragma once
// The shipped game brought to its battle by hand: the run is not part of
// these tests, so the squad is set in a block behind the trigger under the
// squad parent and the parent is walked toward -z until the fight starts.
#include <vector>

#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/squad/CharactersFeature.h"
#include "support/GameFixture.h"

namespace battle_test {
using testing_support::GameFixture;

// Plays template `level` with the saved squad `tiers`; stops in the lobby.
inline void Lobby(GameFixture& g, int level, const std::vector<int>& tiers) {
    auto& store = g.store;
    game::keys::CompleteLevels.Write(store, level);
    game::keys::GameSaved.Write(store, -1);
    game::keys::CharactersCount.Write(store, static_cast<int>(tiers.size()));
    for (std::size_t i = 0; i < tiers.size(); ++i)
        game::keys::CharactersIndex.Write(store, static_cast<int>(i), tiers[i]);
    g.session->Start();
    g.session->Step(5);
}

// The run switched on, the squad set in a block behind the trigger under the
// squad parent, and the parent walked toward -z until the fight starts.
inline bool ReachBattle(GameFixture& g) {
    auto* levels = g.Find<game::LevelsFeature>();
    auto* squad = g.Find<game::CharactersFeature>();
    levels->ChangeState(game::EnumLevelState::Running);
    g.session->Step();
    engine::Object* parent = levels->currentLevel->charactersParent.Get();
    const engine::Vec3 place = levels->currentLevel->battlePlaceTransform->Position();
    parent->SetPosition({0.f, parent->Position().y, place.z + 13.f});
    for (std::size_t i = 0; i < squad->characters.size(); ++i) {
        engine::Object& u = squad->characters[i]->GetObject();
        u.SetParent(parent, true);
        const float col = static_cast<float>(i % 3) - 1.f, row = static_cast<float>(i / 3);
        u.SetPosition({col * 1.2f, u.Position().y, place.z + 13.f + row * 1.2f});
    }
    for (int f = 0; f < 600 && levels->state != game::EnumLevelState::Fight; ++f) {
        parent->SetPosition(parent->Position() - engine::Vec3(0.f, 0.f, 0.1f));
        g.session->Step();
    }
    return levels->state == game::EnumLevelState::Fight;
}

}  // namespace battle_test
