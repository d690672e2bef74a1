#pragma once
// One game of the family offered by the cross-promotion button.
#include "game/frame/AppName.hpp"

#include <string>
#include <utility>

namespace brevo {

struct PromCfg {
  PromCfg(AppName name, std::string image, std::string icon, std::string key, int priority)
      : name(name), image(std::move(image)), icon(std::move(icon)), key(std::move(key)), priority(priority) {}

  AppName name;
  std::string image;  // sprite of the large picture
  std::string icon;   // sprite of the icon
  std::string key;    // localization key of the game's title
  int priority;       // among the least-played games, the highest priority is promoted
};

}  // namespace brevo
