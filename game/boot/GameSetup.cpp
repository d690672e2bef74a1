#include "game/boot/GameSetup.hpp"

#include "engine/assets/SceneFiles.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/boot/GameScenes.hpp"
#include "game/data/ConfigReader.hpp"
#include "game/data/Constant.hpp"
#include "game/data/DiamondsUpdate.hpp"
#include "game/frame/Injected.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "game/play/PlayComponents.hpp"
#include "game/play/models/ModelLibrary.hpp"
#include "game/rewards/IPopupDialogs.hpp"
#include "game/rewards/IRewardDialogs.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/services/IRewardVideoGate.hpp"
#include "game/ui/DialogComponents.hpp"
#include "game/ui/PopupDialogViews.hpp"
#include "game/ui/RewardDialogViews.hpp"

#include <memory>
#include <string>
#include <utility>

namespace brevo {
namespace {

// Mesh colliders take their points from the render meshes: a named one, or the object's own.
bool MeshForCollider(const engine::GameObject& owner, std::string_view path, engine::MeshShapeData& out) {
  std::shared_ptr<engine::Mesh> mesh;
  if (!path.empty()) {
    mesh = engine::MeshLibrary::Get(std::string(path));
  } else if (auto* filter = owner.GetComponent<engine::MeshFilter>()) {
    mesh = filter->mesh;
  }
  if (!mesh || mesh->positions.empty()) return false;
  out.vertices = mesh->positions;
  out.indices.clear();
  for (const auto& sub : mesh->subMeshes) out.indices.insert(out.indices.end(), sub.begin(), sub.end());
  return true;
}

// The family frame asks this game's reward gate, made when first asked for as before.
class StoreManVideoGate : public IRewardVideoGate {
 public:
  void CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool)> resultAction) override {
    StoreMan::Instance()->CheckAndShowRewardVideo(rewardName, std::move(resultAction));
  }
};

void OnDiamondsChanged(const TTEvent& e) {
  const auto* update = e.As<DiamondsUpdate>();
  if (update == nullptr || update->delta <= 0 || !update->hasAudio) return;
  AudioPlayer::Instance()->PlayEffectByKey("add_diamonds");
  AudioPlayer::Instance()->VibrateShort();
}

// Marks an engine whose layers are connected, so that a second call adds no second listener.
struct LayerLinks : engine::EngineService {
  bool connected = false;
};

}  // namespace

void ConnectGameLayers() {
  bool& connected = engine::Engine::Get().Service<LayerLinks>().connected;
  if (connected) return;
  connected = true;
  Injected<IRewardDialogs>::Install(std::make_unique<RewardDialogViews>());
  Injected<IPopupDialogs>::Install(std::make_unique<PopupDialogViews>());
  Injected<IRewardVideoGate>::Install(std::make_unique<StoreManVideoGate>());
  TTEventDispatcher::Instance()->AddEventListener(Constant::UpdateDiamonds, TTListenerSelector(OnDiamondsChanged));
}

// The blades are made from the skin table before the tables are loaded; both refuse it past one cap.
static_assert(MAX_SKIN_ID == static_cast<int>(SkinTableRanges::MAX_ROWS));

void SetUpGame() {
  engine::RegisterSceneFiles();
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterUiComponents();
  engine::MeshCollider::SetMeshSource(MeshForCollider);
  RegisterModels();
  RegisterPlayComponents();
  RegisterDialogComponents();
  // The two halves of a cut fruit fall away through the blade instead of bouncing off it.
  engine::Physics::IgnoreLayerCollision(engine::Physics::LayerNameToIndex("Ball"),
                                        engine::Physics::LayerNameToIndex("Player"));
  RegisterGameScenes();
}

}  // namespace brevo
