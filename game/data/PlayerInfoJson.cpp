#include "game/data/PlayerInfoJson.hpp"

#include "engine/core/JsonText.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace brevo {
namespace {

using Json = nlohmann::ordered_json;

// ---- writing ----

class ObjectWriter {
 public:
  explicit ObjectWriter(std::string* out) : out_(out) { out_->push_back('{'); }
  void Close() { out_->push_back('}'); }

  void Key(std::string_view name) {
    if (!first_) out_->push_back(',');
    first_ = false;
    AppendString(name);
    out_->push_back(':');
  }
  template <class V>
  void Member(std::string_view name, const V& value) {
    Key(name);
    Value(value);
  }
  template <class K, class V>
  void Map(std::string_view name, const std::optional<ProfileMap<K, V>>& map) {
    Key(name);
    if (!map) {
      out_->append("null");
      return;
    }
    ObjectWriter inner(out_);
    for (const auto& [key, value] : *map) inner.Member(KeyText(key), value);
    inner.Close();
  }

 private:
  void Value(bool v) { out_->append(v ? "true" : "false"); }
  void Value(std::int32_t v) { out_->append(std::to_string(v)); }
  void Value(std::int64_t v) { out_->append(std::to_string(v)); }
  void Value(float v) { out_->append(PlayerInfoJson::FormatFloat(v)); }
  void Value(const std::string& v) { AppendString(v); }

  static std::string KeyText(std::int32_t key) { return std::to_string(key); }
  static std::string KeyText(ItemType key) {
    const std::string_view name = ItemTypeName(key);
    return name.empty() ? std::to_string(static_cast<std::int32_t>(key)) : std::string(name);
  }
  static std::string KeyText(UpgradeType key) {
    const std::string_view name = UpgradeTypeName(key);
    return name.empty() ? std::to_string(static_cast<std::int32_t>(key)) : std::string(name);
  }

  // Escaped by the JSON library; bytes that are not UTF-8 become U+FFFD rather than an exception.
  void AppendString(std::string_view s) {
    out_->append(Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace));
  }

  std::string* out_;
  bool first_ = true;
};

// ---- reading ----

// Builds the document as the library's parser does, but adds each member without searching the
// members before it: the library's ordered objects search linearly on every insertion, which makes
// a map of a million entries take hours. A repeated name still replaces the earlier value in its
// place, as the library does.
class LinearBuilder {
 public:
  explicit LinearBuilder(Json& root) : root_(root) {}
  const std::string& error() const { return error_; }

  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool v) { return Put(v) != nullptr; }
  bool number_integer(Json::number_integer_t v) { return Put(v) != nullptr; }
  bool number_unsigned(Json::number_unsigned_t v) { return Put(v) != nullptr; }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v) != nullptr; }
  bool string(Json::string_t& v) { return Put(std::move(v)) != nullptr; }
  bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))) != nullptr; }
  bool start_object(std::size_t) {
    open_.push_back({Put(Json::object()), {}, nullptr});
    return true;
  }
  bool key(Json::string_t& name) {
    Level& top = open_.back();
    auto& members = top.value->get_ref<Json::object_t&>();
    const auto [it, added] = top.index.try_emplace(name, members.size());
    if (added) members.Json::object_t::Container::emplace_back(std::move(name), nullptr);
    top.slot = &(members.begin() + static_cast<std::ptrdiff_t>(it->second))->second;
    return true;
  }
  bool end_object() {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    open_.push_back({Put(Json::array()), {}, nullptr});
    return true;
  }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = e.what();
    return false;
  }

 private:
  struct Level {
    Json* value;                                         // the open object or array
    std::unordered_map<std::string, std::size_t> index;  // member name -> position, for objects
    Json* slot;                                          // where the value of the last key goes
  };
  // The new value's place; it stays put while it is open, as only the innermost container grows.
  Json* Put(Json v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Level& top = open_.back();
    if (top.value->is_array()) {
      top.value->push_back(std::move(v));
      return &top.value->back();
    }
    *top.slot = std::move(v);
    return top.slot;
  }

  Json& root_;
  std::vector<Level> open_;
  std::string error_;
};

// Reads member by member, so that one bad member costs only itself: a member of the wrong type keeps
// the value a constructed record gives it (a note in reset()), a map entry of the wrong type or with a
// key that names nothing is left out (a note in dropped()), and everything else is taken over.
class MemberReader {
 public:
  explicit MemberReader(const Json& obj) : obj_(obj) {}
  const std::vector<std::string>& dropped() const { return dropped_; }
  const std::vector<std::string>& reset() const { return reset_; }

  template <class I>
  void Int(const char* name, I& out) {
    const Json* v = Find(name);
    if (!v) return;
    if (std::optional<I> value = ToInt<I>(*v, QuoteMember(name), reset_)) out = *value;
  }
  void Bool(const char* name, bool& out) {
    const Json* v = Find(name);
    if (!v) return;
    if (v->is_boolean()) {
      out = v->get<bool>();
    } else {
      reset_.push_back(Found(QuoteMember(name), *v, "not true or false"));
    }
  }
  void Float(const char* name, float& out) {
    const Json* v = Find(name);
    if (!v) return;
    if (!v->is_number()) {
      reset_.push_back(Found(QuoteMember(name), *v, "not a number"));
      return;
    }
    const double d = v->get<double>();
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) {
      reset_.push_back(Found(QuoteMember(name), *v, "out of range"));
      return;
    }
    out = static_cast<float>(d);
  }
  void String(const char* name, std::string& out) {
    const Json* v = Find(name);
    if (!v) return;
    if (v->is_string()) {
      out = v->get<std::string>();
    } else {
      reset_.push_back(Found(QuoteMember(name), *v, "not a string"));
    }
  }
  // null reads as an absent map, so that the repair on load gives it its default.
  template <class K, class V>
  void Map(const char* name, std::optional<ProfileMap<K, V>>& out) {
    const Json* v = Find(name);
    if (!v) return;
    if (v->is_null()) {
      out.reset();
      return;
    }
    if (!v->is_object()) {
      out.reset();
      reset_.push_back(Found(QuoteMember(name), *v, "not an object"));
      return;
    }
    ProfileMap<K, V> map;
    // Position of each key in `map`: two texts can name one key ("7" and "07"), the later value
    // wins in the earlier place, and no insertion searches the map.
    std::unordered_map<K, std::size_t> index;
    std::vector<std::string> notes;
    std::size_t bad = 0;
    for (const auto& [keyText, value] : v->items()) {
      const std::string where = QuoteMember(name) + " key \"" + keyText + "\"";
      std::optional<K> key = ParseKey<K>(keyText);
      if (!key) {
        // A key no version of the game writes (say, an item type it does not know).
        ++bad;
        if (notes.size() < MAX_NOTES_PER_MAP) notes.push_back(where + " is not a valid key");
        continue;
      }
      std::vector<std::string> note;
      std::optional<V> parsed;
      if constexpr (std::is_same_v<V, bool>) {
        if (value.is_boolean()) {
          parsed = value.template get<bool>();
        } else {
          note.push_back(Found(where, value, "not true or false"));
        }
      } else {
        parsed = ToInt<V>(value, where, note);
      }
      if (!parsed) {
        ++bad;
        if (notes.size() < MAX_NOTES_PER_MAP) notes.insert(notes.end(), note.begin(), note.end());
        continue;
      }
      const auto [at, added] = index.try_emplace(*key, map.size());
      if (added) {
        map.ProfileMap<K, V>::Container::emplace_back(*key, *parsed);
      } else {
        (map.begin() + static_cast<std::ptrdiff_t>(at->second))->second = *parsed;
      }
    }
    // A map of a million bad entries is one line in the log, not a million.
    if (bad > notes.size()) {
      notes.push_back(fmt::format("{} and {} more entries left out", QuoteMember(name), bad - notes.size()));
    }
    dropped_.insert(dropped_.end(), notes.begin(), notes.end());
    out = std::move(map);
  }

 private:
  const Json* Find(const char* name) const {
    auto it = obj_.find(name);
    return it == obj_.end() ? nullptr : &*it;
  }
  static std::string QuoteMember(const char* name) { return std::string("member \"") + name + "\""; }

  // "<where> is <the value as stored>, <why>"; a long value is cut, the note only has to identify it.
  static std::string Found(const std::string& where, const Json& v, const char* why) {
    constexpr std::size_t LIMIT = 60;
    std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > LIMIT) {
      std::size_t cut = LIMIT;
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
      text = text.substr(0, cut) + "...";
    }
    return where + " is " + text + ", " + why;
  }

  // An integral number written with a fraction part ("3.0") is the number it shows and is read as it.
  template <class I>
  static std::optional<I> ToInt(const Json& v, const std::string& where, std::vector<std::string>& notes) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return static_cast<I>(u);
    } else if (v.is_number_integer()) {
      const auto i = v.get<std::int64_t>();
      if (i >= std::numeric_limits<I>::min() && i <= std::numeric_limits<I>::max()) return static_cast<I>(i);
    } else if (v.is_number_float() && v.get<double>() == std::trunc(v.get<double>())) {
      // Both bounds are powers of two, exact in a double: [min, -min) is the range of I.
      const double d = v.get<double>();
      const double lowest = static_cast<double>(std::numeric_limits<I>::min());
      if (d >= lowest && d < -lowest) return static_cast<I>(d);
    } else {
      notes.push_back(Found(where, v, "not an integer"));
      return std::nullopt;
    }
    notes.push_back(Found(where, v, "out of range"));
    return std::nullopt;
  }

  template <class K>
  static std::optional<K> ParseKey(const std::string& text) {
    if constexpr (std::is_same_v<K, std::int32_t>) {
      std::int32_t value = 0;
      const char* end = text.data() + text.size();
      auto [ptr, ec] = std::from_chars(text.data(), end, value);
      if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
      return value;
    } else if constexpr (std::is_same_v<K, ItemType>) {
      return ItemTypeFromName(text);
    } else {
      return UpgradeTypeFromName(text);
    }
  }

  static constexpr std::size_t MAX_NOTES_PER_MAP = 5;

  const Json& obj_;
  std::vector<std::string> dropped_;
  std::vector<std::string> reset_;
};

// The library's parse, depth cap included (engine::ParseJson), in linear time.
Json ParseLinear(const std::string& text, std::string* why) {
  Json doc;
  if (auto problem = engine::JsonDepthProblem(text)) {
    *why = "not valid JSON: " + *problem;
    return doc;
  }
  LinearBuilder builder(doc);
  if (!Json::sax_parse(text, &builder)) *why = "not valid JSON: " + builder.error();
  return doc;
}

void ReadMembers(MemberReader& r, PlayerInfo& p) {
  r.Int("level", p.level);
  r.Int("diamonds", p.diamonds);
  r.Bool("rated", p.rated);
  r.Bool("guided", p.guided);
  r.Int("currentSkinId", p.currentSkinId);
  r.Int("interstitialAdCount", p.interstitialAdCount);
  r.Int("rewardedAdCount", p.rewardedAdCount);
  r.Int("createDt", p.createDt);
  r.Map("skinTimeMap", p.skinTimeMap);
  r.Int("currentKeyCount", p.currentKeyCount);
  r.Map("keyCollectedMap", p.keyCollectedMap);
  r.Map("skinMap", p.skinMap);
  r.Map("itemMap", p.itemMap);
  r.Int("randomSkinCount", p.randomSkinCount);
  r.Bool("skinGuided", p.skinGuided);
  r.Int("lastLoginDay", p.lastLoginDay);
  r.Int("consecutiveLoginDays", p.consecutiveLoginDays);
  r.Int("lastClaimDailyBonusDay", p.lastClaimDailyBonusDay);
  r.Int("mysteryBoxProgress", p.mysteryBoxProgress);
  r.String("groupName", p.groupName);
  r.Bool("clickedSkin", p.clickedSkin);
  r.Map("upgradeCountMap", p.upgradeCountMap);
  r.Float("skinPercent", p.skinPercent);
  r.Int("waitSkinId", p.waitSkinId);
}

}  // namespace

std::string PlayerInfoJson::FormatFloat(float value) {
  // JSON has no NaN or infinity; a progress value cannot be either, so write the neutral value
  // rather than a text no reader accepts.
  if (!std::isfinite(value)) return "0.0";
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), value);
  std::string text(buf, ec == std::errc() ? end : buf);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string PlayerInfoJson::Write(const PlayerInfo& p) {
  std::string out;
  out.reserve(512);
  ObjectWriter w(&out);
  w.Member("level", p.level);
  w.Member("diamonds", p.diamonds);
  w.Member("rated", p.rated);
  w.Member("guided", p.guided);
  w.Member("currentSkinId", p.currentSkinId);
  w.Member("interstitialAdCount", p.interstitialAdCount);
  w.Member("rewardedAdCount", p.rewardedAdCount);
  w.Member("createDt", p.createDt);
  w.Map("skinTimeMap", p.skinTimeMap);
  w.Member("currentKeyCount", p.currentKeyCount);
  w.Map("keyCollectedMap", p.keyCollectedMap);
  w.Map("skinMap", p.skinMap);
  w.Map("itemMap", p.itemMap);
  w.Member("randomSkinCount", p.randomSkinCount);
  w.Member("skinGuided", p.skinGuided);
  w.Member("lastLoginDay", p.lastLoginDay);
  w.Member("consecutiveLoginDays", p.consecutiveLoginDays);
  w.Member("lastClaimDailyBonusDay", p.lastClaimDailyBonusDay);
  w.Member("mysteryBoxProgress", p.mysteryBoxProgress);
  w.Member("groupName", p.groupName);
  w.Member("clickedSkin", p.clickedSkin);
  w.Map("upgradeCountMap", p.upgradeCountMap);
  w.Member("skinPercent", p.skinPercent);
  w.Member("waitSkinId", p.waitSkinId);
  w.Close();
  return out;
}

std::optional<PlayerInfo> PlayerInfoJson::Read(const std::string& text, std::string* error,
                                               std::vector<std::string>* dropped, std::vector<std::string>* reset) {
  std::string why;
  const Json doc = ParseLinear(text, &why);
  if (why.empty() && !doc.is_object()) why = std::string("the text is JSON ") + doc.type_name() + ", not an object";
  if (!why.empty()) {
    if (error) *error = std::move(why);
    return std::nullopt;
  }
  PlayerInfo player;
  MemberReader reader(doc);
  ReadMembers(reader, player);
  if (dropped) *dropped = reader.dropped();
  if (reset) *reset = reader.reset();
  return player;
}

}  // namespace brevo
