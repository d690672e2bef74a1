#include "game/data/ConfigReader.hpp"

#include <fmt/format.h>

#include <limits>
#include <utility>

namespace brevo {
namespace {

using Json = ConfigReader::Json;

// For members whose own check follows (an enumeration).
constexpr std::pair<std::int32_t, std::int32_t> ANY_INT{std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max()};

// Reads the members of one JSON object and keeps the first failure, so that a record can be read
// top to bottom and checked once at the end.
class Fields {
 public:
  Fields(const Json& obj, std::string prefix) : obj_(obj), prefix_(std::move(prefix)) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  void Fail(const std::string& why) {
    if (ok()) error_ = prefix_ + why;
  }

  // An integer in lo..hi.
  std::int32_t Int(const char* name, std::int32_t lo, std::int32_t hi) {
    const Json* v = Member(name);
    if (!v) return 0;
    return InRange(ToInt(*v, fmt::format("member \"{}\"", name)), lo, hi, fmt::format("member \"{}\"", name));
  }
  bool Bool(const char* name) {
    const Json* v = Member(name);
    if (!v) return false;
    if (!v->is_boolean()) {
      Fail(fmt::format("member \"{}\" must be true or false", name));
      return false;
    }
    return v->get<bool>();
  }
  std::string String(const char* name) {
    const Json* v = Member(name);
    if (!v) return "";
    if (!v->is_string()) {
      Fail(fmt::format("member \"{}\" must be a string", name));
      return "";
    }
    return v->get<std::string>();
  }
  // At most maxItems integers in lo..hi.
  std::vector<std::int32_t> IntArray(const char* name, std::size_t maxItems, std::int32_t lo, std::int32_t hi) {
    std::vector<std::int32_t> out;
    const Json* v = Array(name, maxItems);
    if (!v) return out;
    for (std::size_t i = 0; i < v->size() && ok(); ++i) {
      const std::string what = fmt::format("member \"{}\" item {}", name, i);
      out.push_back(InRange(ToInt((*v)[i], what), lo, hi, what));
    }
    return out;
  }
  // At most maxItems numbers in lo..hi, checked as doubles: 1e300 has no float.
  std::vector<float> FloatArray(const char* name, std::size_t maxItems, double lo, double hi) {
    std::vector<float> out;
    const Json* v = Array(name, maxItems);
    if (!v) return out;
    for (std::size_t i = 0; i < v->size(); ++i) {
      if (!(*v)[i].is_number()) {
        Fail(fmt::format("member \"{}\" item {} must be a number", name, i));
        return out;
      }
      const double d = (*v)[i].get<double>();
      if (!(d >= lo && d <= hi)) {
        Fail(fmt::format("member \"{}\" item {} {} is outside {} to {}", name, i, (*v)[i].dump(), lo, hi));
        return out;
      }
      out.push_back(static_cast<float>(d));
    }
    return out;
  }
  // An object of at most maxEntries integers in lo..hi; an absent member gives an empty map.
  std::map<std::string, std::int32_t> OptionalIntMap(const char* name, std::size_t maxEntries, std::int32_t lo,
                                                     std::int32_t hi) {
    std::map<std::string, std::int32_t> out;
    auto it = obj_.find(name);
    if (it == obj_.end()) return out;
    if (!it->is_object()) {
      Fail(fmt::format("member \"{}\" must be an object", name));
      return out;
    }
    if (it->size() > maxEntries) {
      Fail(fmt::format("member \"{}\" holds {} entries, more than {}", name, it->size(), maxEntries));
      return out;
    }
    for (const auto& [key, value] : it->items()) {
      const std::string what = fmt::format("member \"{}\" key \"{}\"", name, key);
      out[key] = InRange(ToInt(value, what), lo, hi, what);
    }
    return out;
  }

 private:
  const Json* Member(const char* name) {
    auto it = obj_.find(name);
    if (it == obj_.end()) {
      Fail(fmt::format("member \"{}\" is missing", name));
      return nullptr;
    }
    return &*it;
  }
  const Json* Array(const char* name, std::size_t maxItems) {
    const Json* v = Member(name);
    if (v && !v->is_array()) {
      Fail(fmt::format("member \"{}\" must be an array", name));
      return nullptr;
    }
    if (v && v->size() > maxItems) {
      Fail(fmt::format("member \"{}\" holds {} items, more than {}", name, v->size(), maxItems));
      return nullptr;
    }
    return v;
  }
  std::int32_t InRange(std::int32_t value, std::int32_t lo, std::int32_t hi, const std::string& what) {
    if (ok() && (value < lo || value > hi)) {
      Fail(fmt::format("{} {} is outside {} to {}", what, value, lo, hi));
      return 0;
    }
    return value;
  }
  std::int32_t ToInt(const Json& v, const std::string& what) {
    if (!v.is_number_integer()) {
      Fail(what + " must be an integer");
      return 0;
    }
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        Fail(what + " is out of range");
        return 0;
      }
      return static_cast<std::int32_t>(u);
    }
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
      Fail(what + " is out of range");
      return 0;
    }
    return static_cast<std::int32_t>(i);
  }

  const Json& obj_;
  std::string prefix_;
  std::string error_;
};

// Runs read(fields, index) on every entry of a JSON array of objects.
template <class T, class Read>
std::optional<std::vector<T>> ReadArray(const Json& doc, std::size_t maxRows, std::string* error, Read read) {
  if (!doc.is_array()) {
    *error = "the file must hold a JSON array";
    return std::nullopt;
  }
  // Before any row is read: the size alone says the table is not one a designer wrote.
  if (doc.size() > maxRows) {
    *error = fmt::format("the file holds {} entries, more than the {} this table may hold", doc.size(), maxRows);
    return std::nullopt;
  }
  std::vector<T> out;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const std::string prefix = fmt::format("entry {}: ", i + 1);
    if (!doc[i].is_object()) {
      *error = prefix + "must be a JSON object";
      return std::nullopt;
    }
    Fields f(doc[i], prefix);
    T record = read(f, i);
    if (!f.ok()) {
      *error = f.error();
      return std::nullopt;
    }
    out.push_back(std::move(record));
  }
  return out;
}

ItemType ReadItemType(Fields& f) {
  const std::int32_t raw = f.Int("type", ANY_INT.first, ANY_INT.second);  // the enumeration checks it
  auto type = ItemTypeFromInt(raw);
  if (!type) {
    f.Fail(fmt::format("member \"type\" {} is no item type", raw));
    return ItemType::NONE;
  }
  return *type;
}

}  // namespace

std::optional<std::vector<LevelConfig>> ConfigReader::Levels(const Json& doc, std::string* error) {
  std::int32_t previous = 0;
  using R = LevelTableRanges;
  auto levels = ReadArray<LevelConfig>(doc, R::MAX_ROWS, error, [&previous](Fields& f, std::size_t) {
    LevelConfig c;
    c.id = f.Int("id", 1, R::MAX_ID);
    if (f.ok() && c.id <= previous) f.Fail(fmt::format("id {} must be above the previous level {}", c.id, previous));
    previous = c.id;
    return c;
  });
  if (levels && levels->empty()) {
    *error = "the level list is empty";
    return std::nullopt;
  }
  return levels;
}

std::optional<std::vector<SkinConfig>> ConfigReader::Skins(const Json& doc, std::string* error) {
  using R = SkinTableRanges;
  auto skins = ReadArray<SkinConfig>(doc, R::MAX_ROWS, error, [](Fields& f, std::size_t i) {
    SkinConfig c;
    c.id = f.Int("id", 1, static_cast<std::int32_t>(R::MAX_ROWS));
    c.count = f.Int("count", 0, R::MAX_COUNT);
    c.image = f.String("image");
    const std::int32_t rawType = f.Int("type", ANY_INT.first, ANY_INT.second);  // the enumeration checks it
    c.color = f.IntArray("color", 3, 0, 255);
    if (!f.ok()) return c;
    const auto expectedId = static_cast<std::int32_t>(i + 1);
    if (c.id != expectedId) f.Fail(fmt::format("id must be {}, found {}", expectedId, c.id));
    if (c.image != "skin_" + std::to_string(expectedId)) {
      f.Fail(fmt::format("image must be \"skin_{}\", found \"{}\"", expectedId, c.image));
    }
    if (auto type = SkinRewardTypeFromInt(rawType)) {
      c.type = *type;
    } else {
      f.Fail(fmt::format("member \"type\" {} is no skin type (1 to 4)", rawType));
    }
    if (c.color.size() != 3) f.Fail("member \"color\" must hold red, green and blue");
    return c;
  });
  if (skins && skins->empty()) {
    *error = "the skin list is empty";
    return std::nullopt;
  }
  return skins;
}

std::optional<std::vector<RewardConfig>> ConfigReader::Wheel(const Json& doc, std::string* error) {
  using R = RewardTableRanges;
  auto slots = ReadArray<RewardConfig>(doc, R::MAX_ROWS, error, [](Fields& f, std::size_t i) {
    RewardConfig c;
    c.id = f.Int("id", 1, static_cast<std::int32_t>(WHEEL_SLOTS));
    c.type = ReadItemType(f);
    c.count = f.Int("count", 0, R::MAX_COUNT);
    c.image = f.String("image");
    c.probability = f.Int("probability", 0, R::MAX_PROBABILITY);
    c.experienceSkin = f.Bool("experienceSkin");
    c.extra = f.OptionalIntMap("extra", R::MAX_EXTRA_ENTRIES, 0, R::MAX_EXTRA);
    if (!f.ok()) return c;
    const auto expectedId = static_cast<std::int32_t>(i + 1);
    if (c.id != expectedId) f.Fail(fmt::format("id must be {}, found {}", expectedId, c.id));
    return c;
  });
  if (!slots) return std::nullopt;
  if (slots->size() != WHEEL_SLOTS) {
    *error = fmt::format("the wheel needs {} slots, found {}", WHEEL_SLOTS, slots->size());
    return std::nullopt;
  }
  // Summed wide: six weights near the integer limit must not wrap around to 100.
  std::int64_t sum = 0;
  for (const RewardConfig& slot : *slots) sum += slot.probability;
  if (sum != 100) {
    *error = fmt::format("the slot probabilities sum to {}, not 100", sum);
    return std::nullopt;
  }
  return slots;
}

std::optional<std::vector<DailyBonusConfig>> ConfigReader::DailyBonus(const Json& doc, std::size_t skinCount,
                                                                       bool requireWeek, std::string* error) {
  using R = RewardTableRanges;
  auto days = ReadArray<DailyBonusConfig>(doc, R::MAX_ROWS, error, [&](Fields& f, std::size_t i) {
    DailyBonusConfig c;
    c.id = f.Int("id", 1, static_cast<std::int32_t>(R::MAX_ROWS));
    c.type = ReadItemType(f);
    c.count = f.Int("count", 0, R::MAX_COUNT);
    c.extra = f.Int("extra", 0, R::MAX_EXTRA);
    c.image = f.String("image");
    c.experienceSkin = f.Bool("experienceSkin");
    if (!f.ok()) return c;
    const auto day = static_cast<std::int32_t>(i + 1);
    if (requireWeek && c.id != day) f.Fail(fmt::format("id must be {}, found {}", day, c.id));
    if (c.type == ItemType::SKIN && (c.extra < 1 || static_cast<std::size_t>(c.extra) > skinCount)) {
      f.Fail(fmt::format("skin day names skin {} (member \"extra\"), which the skin table lacks", c.extra));
    }
    return c;
  });
  if (days && requireWeek && days->size() < DAILY_BONUS_DAYS) {
    *error = fmt::format("the daily bonus needs {} days, found {}", DAILY_BONUS_DAYS, days->size());
    return std::nullopt;
  }
  return days;
}

std::optional<UpgradeConfig> ConfigReader::Upgrade(const Json& doc, std::string* error) {
  if (!doc.is_object()) {
    *error = "the file must hold one JSON object";
    return std::nullopt;
  }
  using R = UpgradeTableRanges;
  Fields f(doc, "");
  UpgradeConfig c;
  // upgrade1 holds one value more than its prices: the value before the first purchase.
  c.upgradeCost1 = f.IntArray("upgradeCost1", R::MAX_STEPS, 0, R::MAX_PRICE);
  c.upgrade1 = f.FloatArray("upgrade1", R::MAX_STEPS + 1, 0.0, R::MAX_VALUE);
  c.upgradeCost2 = f.IntArray("upgradeCost2", R::MAX_STEPS, 0, R::MAX_PRICE);
  c.upgrade2 = f.FloatArray("upgrade2", R::MAX_STEPS, 0.0, R::MAX_VALUE);
  c.upgradeCost3 = f.IntArray("upgradeCost3", R::MAX_STEPS, 0, R::MAX_PRICE);
  c.upgrade3 = f.FloatArray("upgrade3", R::MAX_STEPS, 0.0, R::MAX_VALUE);
  // RewardCount reads the value after `count` purchases (count may reach the number of prices);
  // the other two add up the first `count` values.
  if (f.ok() && c.upgrade1.size() < c.upgradeCost1.size() + 1) {
    f.Fail(fmt::format("\"upgrade1\" needs {} values for {} prices", c.upgradeCost1.size() + 1, c.upgradeCost1.size()));
  }
  if (f.ok() && c.upgrade2.size() < c.upgradeCost2.size()) {
    f.Fail(fmt::format("\"upgrade2\" needs {} values for {} prices", c.upgradeCost2.size(), c.upgradeCost2.size()));
  }
  if (f.ok() && c.upgrade3.size() < c.upgradeCost3.size()) {
    f.Fail(fmt::format("\"upgrade3\" needs {} values for {} prices", c.upgradeCost3.size(), c.upgradeCost3.size()));
  }
  if (!f.ok()) {
    *error = f.error();
    return std::nullopt;
  }
  return c;
}

}  // namespace brevo
