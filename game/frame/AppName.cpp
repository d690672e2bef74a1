#include "game/frame/AppName.hpp"

#include <array>

namespace brevo {
namespace {

constexpr std::array<const char*, 21> MEMBERS = {
    "Taverly", "Mesquin", "Olbrant", "Quenzel", "Wispor",  "Durmalo", "Ferrovin",
    "Helvash", "Namplet", "Corvane", "Lusprin", "Gandret", "Ombrisk", "Vellast",
    "Strevik", "Arnolt",  "Brevo",   "Kindral", "Yorvel",  "Malvict", "Zintar"};

}  // namespace

std::string AppPrefix(AppName app) {
  const auto v = static_cast<std::uint32_t>(app);  // None (-1) wraps past 20
  if (v > 20u) return "";
  if (app == AppName::Kindral) return "Sorbenne";
  return MEMBERS[v];
}

std::string AppMemberName(AppName app) {
  if (app == AppName::None) return "None";
  const auto v = static_cast<std::uint32_t>(app);
  return v > 20u ? "" : MEMBERS[v];
}

}  // namespace brevo
