#pragma once
// One page of the skin store: up to nine cells, three by three, and the random-unlock hop that
// runs over the page's locked cells for three seconds before it lands on the chosen skin.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/data/ConfigRecords.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace brevo {

class BrevoSkinItemComponent;

class BrevoSkinPageComponent : public engine::Component {
 public:
  using EndAction = std::function<void(const SkinConfig&)>;

  static constexpr const char* TEMPLATE = "Prefabs/SkinPageView";
  static constexpr float CELL_X = 200.0f;
  static constexpr float CELL_Y = 185.0f;
  static constexpr float HOP_TIME = 0.1f;      // seconds each hop stays on a cell
  static constexpr float HOP_DURATION = 3.0f;  // seconds of hopping before it lands

  // The component type "BrevoSkinPageComponent"; calling again is harmless.
  static void Register();

  int COL_COUNT = 3;
  int ROW_COUNT = 3;
  std::string skinItemTemplate;  // path of the cell template after the game prefix, from the page template
  engine::Handle<engine::GameObject> skinContainer;
  std::vector<SkinConfig> skinConfigs;
  std::vector<engine::Handle<engine::GameObject>> cells;
  std::optional<SkinConfig> skinConfig;
  EndAction endAction;
  float totalAnimTime = 0.0f;
  float currentDelayTime = 0.0f;

  // One cell per record, row by row, at most COL_COUNT x ROW_COUNT.
  void InitWith(const std::vector<SkinConfig>& configs);
  // Hops over the locked cells for three seconds, lands on config's cell, then callback(config).
  void ShowRandomSkinAnim(const SkinConfig& config, EndAction callback);

  // The cell of each record, in page order (cells keeps only the locked ones after a random unlock).
  std::vector<BrevoSkinItemComponent*> Items() const;

 private:
  void ShowCellAnim();
};

}  // namespace brevo
