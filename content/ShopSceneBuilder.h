#pragma once
#include "content/GameAssets.h"

namespace engine {
class Scene;
}

namespace content {

// The shop, the rewards and the panels, in one building call:
//   - the wallet (from the assets), the shop's fields and its three buttons
//     across the bottom (PowerButton, PlusOneButton, IncomeButton: icon,
//     "LEVEL n", price with a coin, a red dot when affordable), the money
//     counter at the top right and the full-board notice over the board;
//     shop and money are shown in the lobby only;
//   - the level reward;
//   - the win and lose panels (dimmed backdrop, card, reward with a coin,
//     WinButton "CONTINUE" -> WinLevel, LoseButton "TRY AGAIN" ->
//     LoseLevel), the level text's lobby-only switch and the level-complete
//     view.
// Call after the rest of the scene: the panels are drawn over every widget.
// The shop's Buttons is the scene's own when there is one.
void BuildShopAndPanels(engine::Scene& scene, const GameAssets& assets);

}  // namespace content
