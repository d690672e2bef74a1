#include "game/play/PlayComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/play/BrevoBend.hpp"
#include "game/play/BrevoCameraFlow.hpp"
#include "game/play/BrevoDoor.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/play/BrevoGoldRotate.hpp"
#include "game/play/BladeGearPose.hpp"
#include "game/play/BrevoItemRotate.hpp"
#include "game/play/BrevoLevelComponent.hpp"
#include "game/play/BrevoMoveUpDown.hpp"
#include "game/play/BrevoPlayer.hpp"
#include "game/play/BrevoPlayerFlow.hpp"
#include "game/play/CameraFlow.hpp"
#include "game/play/CustomGravity.hpp"
#include "game/play/Fruit.hpp"
#include "game/play/LevelStep.hpp"
#include "game/play/MultiReward.hpp"
#include "game/play/Pencil.hpp"
#include "game/play/PencilBody.hpp"
#include "game/play/PencilCut.hpp"
#include "game/play/PencilMoveLeftRight.hpp"
#include "game/play/PlayMarkers.hpp"
#include "game/play/Player.hpp"
#include "game/play/PulpBurstEffect.hpp"
#include "game/play/SlicedFruit.hpp"
#include "game/play/Step.hpp"
#include "game/play/Success.hpp"
#include "engine/render/TextMesh3D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace brevo {
namespace {

using engine::ComponentRegistry;

void RegisterView() {
  using V = BrevoGameView;
  ComponentRegistry::Register<V>("BrevoGameView")
      .Field("GameMoveSpeed", &V::GameMoveSpeed)
      .Field("gravityScale", &V::gravityScale)
      .Field("RoadMoveMaxOffset", &V::RoadMoveMaxOffset)
      .Field("roadFriction", &V::roadFriction)
      .Field("moveMulti", &V::moveMulti)
      .Field("turnSpeed", &V::turnSpeed)
      .Field("maxSpeed", &V::maxSpeed)
      .Field("bendRotateSpeed", &V::bendRotateSpeed)
      .Field("rewardMulti",
             [](V& v, const nlohmann::ordered_json& value, engine::FieldContext& ctx) {
               std::int32_t multi = 1;
               if (!engine::ReadField(value, multi, ctx)) return false;
               v.OnMultiContact(multi);
               return true;
             })
      .Field("region",
             [](V& v, const nlohmann::ordered_json& value, engine::FieldContext& ctx) {
               return engine::ReadField(value, v.slicer().region, ctx);
             })
      .Field("slicedPieceVelocity",
             [](V& v, const nlohmann::ordered_json& value, engine::FieldContext& ctx) {
               return engine::ReadField(value, v.slicer().slicedPieceVelocity, ctx);
             })
      .Field("slicedPieceAngularVelocity",
             [](V& v, const nlohmann::ordered_json& value, engine::FieldContext& ctx) {
               return engine::ReadField(value, v.slicer().slicedPieceAngularVelocity, ctx);
             })
      .Field("player", &V::player)
      .Field("ndGear", &V::ndGear)
      .Field("ndLevel", &V::ndLevel)
      .Field("camera", &V::camera)
      .Field("bg", &V::bg)
      .Field("canvas", &V::canvas)
      .Field("ndDiamond", &V::ndDiamond)
      .Field("playerTrail", &V::playerTrail)
      .Field("levelProgress", &V::levelProgress)
      .Field("startLevelText", &V::startLevelText)
      .Field("logo", &V::logo)
      .Field("tapToStart", &V::tapToStart)
      .Field("ndSkin", &V::ndSkin)
      .Field("skinReminder", &V::skinReminder)
      .Field("ndUpgrades", &V::ndUpgrades)
      .Field("ndSetting", &V::ndSetting)
      .Field("ndTopUI", &V::ndTopUI)
      .Field("fps", &V::fps)
      .Field("ndLevelStep", &V::ndLevelStep)
      .Field("ndLevelProgress", &V::ndLevelProgress)
      .Field("ndLevelSteps", &V::ndLevelSteps);
}

void RegisterLevel() {
  ComponentRegistry::Register<BrevoLevelComponent>("BrevoLevelComponent");
  ComponentRegistry::Register<Success>("Success").Field("effect", &Success::effect);
  ComponentRegistry::Register<LevelStep>("LevelStep")
      .Field("lblLevel", &LevelStep::lblLevel)
      .Field("sprPassed", &LevelStep::sprPassed)
      .Field("sprDoing", &LevelStep::sprDoing)
      .Field("sprLocked", &LevelStep::sprLocked)
      .Field("sprReward", &LevelStep::sprReward);
  ComponentRegistry::Register<Step>("Step").Field("lblMulti", &Step::lblMulti).Field("cubeObj", &Step::cubeObj);
  ComponentRegistry::Register<Fruit>("Fruit").Field("fruitId", &Fruit::fruitId);
  ComponentRegistry::Register<SlicedFruit>("SlicedFruit");
  ComponentRegistry::Register<PulpBurstEffect>("PulpBurstEffect").Field("particle", &PulpBurstEffect::particle);
}

void RegisterContacts() {
  ComponentRegistry::Register<Player>("Player");
  ComponentRegistry::Register<Pencil>("Pencil");
  ComponentRegistry::Register<PencilBody>("PencilBody");
  ComponentRegistry::Register<BrevoPlayer>("BrevoPlayer").Field("collisionTemplate", &BrevoPlayer::collisionTemplate);
  ComponentRegistry::Register<BrevoDoor>("BrevoDoor")
      .Field("ndDoorSegment", &BrevoDoor::ndDoorSegment)
      .Field("ndDoor", &BrevoDoor::ndDoor)
      .Field("entered", &BrevoDoor::entered);
  ComponentRegistry::Register<BrevoBend>("BrevoBend")
      .Field("direction", &BrevoBend::direction)
      .Field("center", &BrevoBend::center);
  ComponentRegistry::Register<MultiReward>("MultiReward").Field("multiIndex", &MultiReward::multiIndex);
}

void RegisterProps() {
  ComponentRegistry::Register<BrevoMoveUpDown>("BrevoMoveUpDown")
      .Field("container", &BrevoMoveUpDown::container)
      .Field("moveUpSpeed", &BrevoMoveUpDown::moveUpSpeed)
      .Field("moveDownSpeed", &BrevoMoveUpDown::moveDownSpeed)
      .Field("moveSpeed", &BrevoMoveUpDown::moveSpeed);
  ComponentRegistry::Register<PencilMoveLeftRight>("PencilMoveLeftRight")
      .Field("xLimit", &PencilMoveLeftRight::xLimit)
      .Field("moveSpeed", &PencilMoveLeftRight::moveSpeed);
  ComponentRegistry::Register<BrevoItemRotate>("BrevoItemRotate").Field("RotateSpeed", &BrevoItemRotate::RotateSpeed);
  ComponentRegistry::Register<BladeGearPose>("BladeGearPose")
      .Field("spinSpeed", &BladeGearPose::spinSpeed)
      .Field("faceYaw", &BladeGearPose::faceYaw)
      .Field("steerShare", &BladeGearPose::steerShare);
  ComponentRegistry::Register<BrevoGoldRotate>("BrevoGoldRotate")
      .Field("distance", &BrevoGoldRotate::distance)
      .Field("collected", &BrevoGoldRotate::collected)
      .Field("RotateSpeed", &BrevoGoldRotate::RotateSpeed)
      .Field("count", &BrevoGoldRotate::count);
  ComponentRegistry::Register<CustomGravity>("CustomGravity").Field("gravityScale", &CustomGravity::gravityScale);
  ComponentRegistry::Register<PencilCut>("PencilCut");
  ComponentRegistry::Register<BottomObstacle>("BottomObstacle").Field("group", &BottomObstacle::group);
  ComponentRegistry::Register<BrevoKey>("BrevoKey");
  ComponentRegistry::Register<BrevoObstacle>("BrevoObstacle");
  ComponentRegistry::Register<BrevoChestBox>("BrevoChestBox");
  ComponentRegistry::Register<BrevoBottom>("BrevoBottom");
  ComponentRegistry::Register<BrevoRoad>("BrevoRoad");
  ComponentRegistry::Register<PencilS>("PencilS");
}

void RegisterFollowers() {
  ComponentRegistry::Register<BrevoCameraFlow>("BrevoCameraFlow")
      .Field("target", &BrevoCameraFlow::target)
      .Field("offset", &BrevoCameraFlow::offset)
      .Field("lockPosition", &BrevoCameraFlow::lockPosition);
  ComponentRegistry::Register<CameraFlow>("CameraFlow").Field("target", &CameraFlow::target).Field("offset", &CameraFlow::offset);
  ComponentRegistry::Register<BrevoPlayerFlow>("BrevoPlayerFlow").Inherit<CameraFlow>();
}

}  // namespace

void RegisterPlayComponents() {
  RegisterView();
  RegisterLevel();
  RegisterContacts();
  RegisterProps();
  RegisterFollowers();
}

}  // namespace brevo
