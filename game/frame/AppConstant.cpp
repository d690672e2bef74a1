#include "game/frame/AppConstant.hpp"

namespace brevo {

void AppConstant::ResetForTests() {
  GamePrefix = "Zintar/";
  ScenePrefix = "Zintar_";
  CurrentGameName = "Zintar";
  DefaultAdsInterval = 30;
  LongAdsInterval = 50;
  IsUnion = false;
  NoUnion = false;
}

}  // namespace brevo
