#include "game/data/PlayerInfoJson.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>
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

class MemberReader {
 public:
  explicit MemberReader(const Json& obj) : obj_(obj) {}
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::vector<std::string>& dropped() const { return dropped_; }

  template <class I>
  void Int(const char* name, I& out) {
    const Json* v = Find(name);
    if (v) out = ToInt<I>(*v, QuoteMember(name));
  }
  void Bool(const char* name, bool& out) {
    const Json* v = Find(name);
    if (!v) return;
    if (v->is_boolean()) {
      out = v->get<bool>();
    } else {
      Fail(QuoteMember(name) + " must be true or false");
    }
  }
  void Float(const char* name, float& out) {
    const Json* v = Find(name);
    if (!v) return;
    if (v->is_number()) {
      out = static_cast<float>(v->get<double>());
    } else {
      Fail(QuoteMember(name) + " must be a number");
    }
  }
  void String(const char* name, std::string& out) {
    const Json* v = Find(name);
    if (!v) return;
    if (v->is_string()) {
      out = v->get<std::string>();
    } else {
      Fail(QuoteMember(name) + " must be a string");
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
      Fail(QuoteMember(name) + " must be an object or null");
      return;
    }
    ProfileMap<K, V> map;
    for (const auto& [keyText, value] : v->items()) {
      const std::string where = QuoteMember(name) + " key \"" + keyText + "\"";
      std::optional<K> key = ParseKey<K>(keyText);
      if (!key) {
        // A key no version of the game writes (say, an item type it does not know): the rest of the
        // profile is still good, so only this entry is left out.
        dropped_.push_back(where + " is not a valid key");
        continue;
      }
      V parsed{};
      if constexpr (std::is_same_v<V, bool>) {
        if (!value.is_boolean()) {
          Fail(where + " must map to true or false");
          return;
        }
        parsed = value.template get<bool>();
      } else {
        parsed = ToInt<V>(value, where);
      }
      if (!ok()) return;
      map[*key] = parsed;
    }
    out = std::move(map);
  }

 private:
  const Json* Find(const char* name) {
    if (!ok()) return nullptr;
    auto it = obj_.find(name);
    return it == obj_.end() ? nullptr : &*it;
  }
  void Fail(const std::string& why) {
    if (ok()) error_ = why;
  }
  static std::string QuoteMember(const char* name) { return std::string("member \"") + name + "\""; }

  template <class I>
  I ToInt(const Json& v, const std::string& what) {
    if (!v.is_number_integer()) {
      Fail(what + " must be an integer");
      return 0;
    }
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return static_cast<I>(u);
    } else {
      const auto i = v.get<std::int64_t>();
      if (i >= std::numeric_limits<I>::min() && i <= std::numeric_limits<I>::max()) return static_cast<I>(i);
    }
    Fail(what + " is out of range");
    return 0;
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

  const Json& obj_;
  std::string error_;
  std::vector<std::string> dropped_;
};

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
                                               std::vector<std::string>* dropped) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    *error = std::string("not valid JSON: ") + e.what();
    return std::nullopt;
  }
  if (!doc.is_object()) {
    *error = std::string("the text is JSON ") + doc.type_name() + ", not an object";
    return std::nullopt;
  }
  PlayerInfo player;
  MemberReader reader(doc);
  ReadMembers(reader, player);
  if (!reader.ok()) {
    *error = reader.error();
    return std::nullopt;
  }
  if (dropped) *dropped = reader.dropped();
  return player;
}

}  // namespace brevo
