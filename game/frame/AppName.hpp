#pragma once
#include <cstdint>
#include <string>

namespace brevo {

// The maker's family of games; this game is Brevo (16).
enum class AppName : std::int32_t {
  None = -1,
  Taverly = 0,
  Mesquin = 1,
  Olbrant = 2,
  Quenzel = 3,
  Wispor = 4,
  Durmalo = 5,
  Ferrovin = 6,
  Helvash = 7,
  Namplet = 8,
  Corvane = 9,
  Lusprin = 10,
  Gandret = 11,
  Ombrisk = 12,
  Vellast = 13,
  Strevik = 14,
  Arnolt = 15,
  Brevo = 16,
  Kindral = 17,
  Yorvel = 18,
  Malvict = 19,
  Zintar = 20,
};

// The resource prefix of a game; "" for None and any value outside 0..20.
std::string AppPrefix(AppName app);
// The member's name ("None" for None, "" for values outside the enumeration).
std::string AppMemberName(AppName app);

}  // namespace brevo
