/*
 * Lays out one page of store cells and plays the random-unlock animation over them. InitWith
 * creates the cells and must run before ShowRandomSkinAnim, which narrows the hop list to locked
 * cells and starts ShowCellAnim. Each hop lights a cell whose callback calls ShowCellAnim again,
 * until the time is used up and the chosen skin is shown.
 */
#include "game/ui/BrevoSkinPageComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/BrevoSkinItemComponent.hpp"

#include <random>
#include <utility>

namespace brevo {

void BrevoSkinPageComponent::Register() {
  using C = BrevoSkinPageComponent;
  engine::ComponentRegistry::Register<C>("BrevoSkinPageComponent")
      .Field("skinItemTemplate", &C::skinItemTemplate)
      .Field("skinContainer", &C::skinContainer);
}

void BrevoSkinPageComponent::InitWith(const std::vector<SkinConfig>& configs) {
  skinConfigs = configs;
  engine::GameObject* container = skinContainer.Get();
  if (container == nullptr) {
    engine::Log::Error("BrevoSkinPageComponent without its skinContainer on {}", gameObject()->name());
    return;
  }
  const std::string path = AppState::Instance()->GamePrefix + skinItemTemplate;
  for (int r = 0; r < ROW_COUNT; ++r) {
    for (int c = 0; c < COL_COUNT; ++c) {
      const int index = r * COL_COUNT + c;
      // Leaves both loops at once: with seven records the last row gets a single cell.
      if (index >= static_cast<int>(skinConfigs.size())) return;
      engine::GameObject* cell = engine::Resources::Instantiate(path, container->transform());
      BrevoSkinItemComponent* item = cell ? cell->GetComponent<BrevoSkinItemComponent>() : nullptr;
      if (item == nullptr) {
        engine::Log::Error("BrevoSkinPageComponent no cell in {}", path);
        if (cell) engine::DestroyImmediate(cell);
        return;
      }
      item->Init(skinConfigs[static_cast<std::size_t>(index)], index);
      item->Refresh();
      // Centres a grid of three by three on the container: x is -200, 0 or 200 and y is 185, 0 or
      // -185. Index 5, in row 1 and column 2, lands at (200, 0).
      engine::RectTransform::Of(cell)->SetAnchoredPosition(
          {CELL_X * static_cast<float>(c) - CELL_X, CELL_Y - CELL_Y * static_cast<float>(r)});
      cell->transform()->SetLocalScale(glm::vec3(1.0f));
      cells.emplace_back(cell);
    }
  }
}

std::vector<BrevoSkinItemComponent*> BrevoSkinPageComponent::Items() const {
  std::vector<BrevoSkinItemComponent*> out;
  engine::GameObject* container = skinContainer.Get();
  if (container == nullptr) return out;
  for (const auto& child : container->children()) {
    if (auto* item = child->GetComponent<BrevoSkinItemComponent>()) out.push_back(item);
  }
  return out;
}

void BrevoSkinPageComponent::ShowRandomSkinAnim(const SkinConfig& config, EndAction callback) {
  skinConfig = config;
  endAction = std::move(callback);
  totalAnimTime = 0.0f;
  for (BrevoSkinItemComponent* item : Items()) item->HideSelect();
  // Drops owned and vanished cells from the hop list only; the landing searches Items, so it can
  // still find a cell removed here.
  std::erase_if(cells, [](const engine::Handle<engine::GameObject>& cell) {
    engine::GameObject* go = cell.Get();
    BrevoSkinItemComponent* item = go ? go->GetComponent<BrevoSkinItemComponent>() : nullptr;
    return item == nullptr || item->IsOwned();
  });
  currentDelayTime = HOP_TIME;
  ShowCellAnim();
}

void BrevoSkinPageComponent::ShowCellAnim() {
  // The hop about to start is counted first. Thirty hops bring the total to 3.0, and the next call
  // reaches 3.1 and lands. With no locked cell it lands on the first call.
  totalAnimTime += currentDelayTime;
  // A little slack keeps thirty hops of 0.1 s from losing the last one to rounding.
  if (totalAnimTime <= HOP_DURATION + 1e-4f && !cells.empty()) {
    AudioPlayer::Instance()->PlayEffectByKey("scatter_1");
    // The engine's one random source, so a seed replays a session.
    std::uniform_int_distribution<std::size_t> dist(0, cells.size() - 1);
    const std::size_t pick = dist(engine::Engine::Get().random());
    engine::GameObject* go = cells[pick].Get();
    // A picked cell that no longer exists also ends the hopping, by falling through to the
    // landing.
    if (auto* item = go ? go->GetComponent<BrevoSkinItemComponent>() : nullptr) {
      engine::Handle<BrevoSkinPageComponent> self(this);
      item->ShowSelectAnim(currentDelayTime, [self] {
        if (BrevoSkinPageComponent* page = self.Get()) page->ShowCellAnim();
      });
      return;
    }
  }
  const SkinConfig chosen = skinConfig.value_or(SkinConfig{});
  for (BrevoSkinItemComponent* item : Items()) {
    if (item->skinConfig && item->skinConfig->id == chosen.id) item->ShowSelectedAnim();
  }
  // The action and the chosen record are local copies, so the callback may replace these fields or
  // destroy the page while it runs.
  EndAction action = endAction;
  if (action) action(chosen);
}

}  // namespace brevo
