#include "tests/support/LevelBreaks.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace brevo::test {
namespace {

using Json = nlohmann::ordered_json;

// The shipped level, changed by edit, as text.
std::function<std::optional<std::string>(const std::string&)> Edit(std::function<void(Json&)> edit) {
  return [edit](const std::string& shipped) -> std::optional<std::string> {
    Json doc = Json::parse(shipped);
    edit(doc);
    return doc.dump(1);
  };
}

// The first object, depth first, for which pick holds.
Json* Find(Json& node, const std::function<bool(const Json&)>& pick) {
  if (pick(node)) return &node;
  if (auto it = node.find("children"); it != node.end()) {
    for (Json& child : *it) {
      if (Json* found = Find(child, pick)) return found;
    }
  }
  return nullptr;
}

bool HasComponent(const Json& node, const std::string& type) {
  auto it = node.find("components");
  if (it == node.end()) return false;
  for (const Json& c : *it) {
    if (c.value("type", "") == type) return true;
  }
  return false;
}

void RemoveChildren(Json& node, const std::function<bool(const Json&)>& pick) {
  auto it = node.find("children");
  if (it == node.end()) return;
  Json kept = Json::array();
  for (Json& child : *it) {
    if (pick(child)) continue;
    RemoveChildren(child, pick);
    kept.push_back(child);
  }
  *it = kept;
}

Json& Required(Json* found, const char* what) {
  if (!found) throw std::runtime_error(std::string("the shipped level has no ") + what);
  return *found;
}

}  // namespace

const std::vector<LevelBreak>& LevelBreaks() {
  static const std::vector<LevelBreak> breaks = {
      {"Missing", "file not found", false, [](const std::string&) { return std::optional<std::string>(); }},
      {"Truncated", "not valid JSON", false, [](const std::string& s) { return std::optional<std::string>(s.substr(0, s.size() / 2)); }},
      {"Empty", "the file is empty", false, [](const std::string&) { return std::optional<std::string>(""); }},
      {"NonFinitePosition", "is not a finite number", false, Edit([](Json& doc) {
         Json& node = Required(Find(doc, [](const Json& n) { return n.contains("transform") && n["transform"].contains("position"); }), "position");
         node["transform"]["position"][1] = 1e39;
       })},
      {"NegativeSize", "is negative", false, Edit([](Json& doc) {
         Json& node = Required(Find(doc, [](const Json& n) { return HasComponent(n, "BoxCollider"); }), "box");
         for (Json& c : node["components"]) {
           if (c["type"] == "BoxCollider") c["size"] = Json::array({-3, 0.3, 8.4});
         }
       })},
      {"NoFinishMarker", "no finish marker", true, Edit([](Json& doc) {
         RemoveChildren(doc, [](const Json& n) { return n.value("template", "") == "Brevo/Prefabs/Props/Finish"; });
       })},
      {"NoRoad", "no road", true, Edit([](Json& doc) { RemoveChildren(doc, [](const Json& n) { return n.value("tag", "") == "Bg"; }); })},
      {"NoLevelComponent", "no BrevoLevelComponent", true, Edit([](Json& doc) { doc["components"] = Json::array(); })},
      {"MissingNestedTemplate", "Brevo/Prefabs/Props/Nowhere could not be loaded", false, Edit([](Json& doc) {
         Json& node = Required(Find(doc, [](const Json& n) { return n.contains("template"); }), "nested template");
         node["template"] = "Brevo/Prefabs/Props/Nowhere";
       })},
  };
  return breaks;
}

std::vector<LevelBreak> UnsafeLevelBreaks() {
  std::vector<LevelBreak> out;
  for (const LevelBreak& b : LevelBreaks()) {
    if (!b.stillSafe) out.push_back(b);
  }
  return out;
}

void CopyAssetsWithBrokenLevel(const std::filesystem::path& shipped, const std::filesystem::path& dir, int id,
                               const LevelBreak& how) {
  std::filesystem::copy(shipped, dir, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  BreakLevel(dir, id, how);
}

void BreakLevel(const std::filesystem::path& dir, int id, const LevelBreak& how) {
  const std::filesystem::path file = dir / "Brevo/Prefabs/Levels" / ("Level " + std::to_string(id) + ".json");
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  const std::optional<std::string> broken = how.make(text.str());
  if (!broken) {
    std::filesystem::remove(file);
    return;
  }
  std::ofstream(file, std::ios::trunc) << *broken;
}

}  // namespace brevo::test
