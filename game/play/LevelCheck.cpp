#include "game/play/LevelCheck.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/assets/TemplateCache.hpp"
#include "engine/core/JsonScan.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/BrevoLevelComponent.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace brevo {
namespace {

using Json = nlohmann::ordered_json;

const char* const TEXT_EXTENSIONS[] = {".json", ".txt", "", nullptr};
// As deep as the builder nests templates.
constexpr std::size_t MAX_NESTING = 16;
constexpr const char* ROAD_TAG = "Bg";
constexpr std::size_t MAX_CHECK_THREADS = 4;
constexpr const char* ROAD_COLLIDERS[] = {"BoxCollider", "MeshCollider", "SphereCollider", "CapsuleCollider"};

// Component fields that are lengths: a negative one is a mistake the colliders would paper over.
struct SizeField {
  const char* component;
  const char* field;
};
constexpr SizeField SIZE_FIELDS[] = {
    {"BoxCollider", "size"}, {"SphereCollider", "radius"}, {"CapsuleCollider", "radius"}, {"CapsuleCollider", "height"}};

// What a node contributes once its nested template and its own keys are merged.
struct Node {
  std::string tag = "Untagged";
  bool levelComponent = false;
  bool finishComponent = false;
  bool collider = false;
};

std::string LastPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a nested template adds to the level that includes it, once walked without a fault: the
// merged facts of its root, whether a finish or a road stands inside it, and how much deeper than
// itself its own templates nest. A walk depends on where the template is met only through the
// nesting limit (a template met again inside its own walk is a fault, and faults are not kept), so
// a clean result holds wherever the template is met again within that limit. A level includes
// the same fruit and props hundreds of times; each is walked once.
struct NestedFacts {
  Node root;
  bool finish = false;
  bool road = false;
  std::size_t depth = 0;
};
using NestedMemo = std::unordered_map<std::string, NestedFacts>;

// What the walks of one level share: the templates being walked (for cycles and depth), whether a
// finish and a road were met anywhere, and the first fault.
struct Shared {
  std::vector<std::string> nesting;
  bool finish = false;
  bool road = false;
  std::string error;
  // A first, quick walk: it keeps no object paths for messages, since a fault it meets is looked
  // for again by the plain walk, which names it. With a memo, nested templates walked before are
  // not walked again.
  bool quiet = false;
  NestedMemo* memo = nullptr;
  // The deepest nesting at which a template was asked for, for the memo's depths.
  std::size_t deepest = 0;
  // Nested templates that could not be loaded (the cache has logged why): a second walk of the
  // same level reports them without asking, and so without logging them twice.
  std::vector<std::string> unloadable;
};

// Walks one template as a stream of parse events, so that a level file is checked while it is
// parsed, without a document being built; a parsed template (a nested one, or the one a level
// start is about to build) is replayed into it as the same events. Nothing it keeps grows with
// the file except the stack of open values, so depth costs memory, not the call stack.
class LevelEvents final : public nlohmann::json_sax<Json> {
 public:
  LevelEvents(Shared& shared, const std::string& path) : shared_(shared), rootName_(LastPart(path)) {}

  // The merged facts of the template's root once the events are done, or nothing.
  const std::optional<Node>& root() const { return root_; }
  bool failed() const { return !shared_.error.empty(); }

  bool null() override { return Scalar(nullptr); }
  bool boolean(bool) override { return Scalar(nullptr); }
  bool number_integer(number_integer_t n) override { return Number(static_cast<double>(n), true); }
  bool number_unsigned(number_unsigned_t) override { return Number(0.0, true); }
  bool number_float(number_float_t n, const string_t&) override { return Number(n, std::isfinite(static_cast<float>(n))); }
  bool string(string_t& s) override { return Scalar(&s); }
  bool binary(binary_t&) override { return Scalar(nullptr); }
  bool key(string_t& k) override {
    Frame& f = top();
    f.key = k;
    f.member = MemberOf(k);
    return true;
  }
  bool start_object(std::size_t) override { return Open(true); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    return Fail(fmt::format("not valid JSON ({})", e.what()));
  }

 private:
  enum class Kind { Node, Children, Components, Component, Value };
  // The members the walk looks at, told once per key rather than compared at every value.
  enum class Member { Other, Children, Components, Name, Tag, Template, Type };
  static Member MemberOf(std::string_view k) {
    if (k == "children") return Member::Children;
    if (k == "components") return Member::Components;
    if (k == "name") return Member::Name;
    if (k == "tag") return Member::Tag;
    if (k == "template") return Member::Template;
    if (k == "type") return Member::Type;
    return Member::Other;
  }
  static bool IsList(Member m) { return m == Member::Children || m == Member::Components; }
  // Only a node's frame carries its path, only a component's its type: the frames of plain values,
  // which are most of a level, make no strings.
  struct Frame {
    Kind kind = Kind::Value;
    std::string key;   // the member being read, in an object
    Member member = Member::Other;  // which one that is
    std::string where;  // a node's object path, for messages
    std::string type;   // a component's type
    std::string tmpl;   // a node's nested template
    bool hasTag = false;
    bool hasTemplate = false;
    std::vector<std::string> negative;  // a component's members holding a negative number
    Node facts;                         // a node's own components and tag
  };

  Frame& top() { return stack_.back(); }
  bool Fail(std::string why) {
    if (shared_.error.empty()) shared_.error = std::move(why);
    return false;
  }
  // The node a value belongs to, and the members down to the value, for messages.
  std::string Where() const {
    std::string members;
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
      if (it->kind == Kind::Node && it->key != "components" && it->key != "children" && !it->key.empty()) members = members.empty() ? it->key : it->key + "." + members;
      if (it->kind == Kind::Node) return it->where + (members.empty() ? "" : " " + members);
      if (it->key.empty()) continue;
      members = members.empty() ? it->key : it->key + "." + members;
      if (it->kind == Kind::Component) members = it->type + "." + members;
    }
    return rootName_;
  }

  bool Open(bool object) {
    if (stack_.size() > engine::MAX_JSON_DEPTH) return Fail(fmt::format("JSON nested deeper than {} levels", engine::MAX_JSON_DEPTH));
    if (stack_.empty()) {
      if (!object) return Fail("a level template must be a JSON object");
      Frame& root = stack_.emplace_back();
      root.kind = Kind::Node;
      root.where = rootName_;
      return true;
    }
    Kind kind = Kind::Value;
    Frame& parent = top();
    switch (parent.kind) {
      case Kind::Node:
        if (IsList(parent.member)) {
          if (object) return Fail(parent.where + ": \"" + parent.key + "\" must be a list");
          kind = parent.member == Member::Children ? Kind::Children : Kind::Components;
        }
        break;
      case Kind::Children:
        if (!object) return Fail(Where() + ": an object entry must be a JSON object");
        kind = Kind::Node;
        break;
      case Kind::Components:
        if (!object) return Fail(Where() + ": a component entry needs a \"type\" name");
        kind = Kind::Component;
        break;
      case Kind::Component:
      case Kind::Value:
        break;
    }
    // A child's list sits on the node it belongs to.
    std::string where = kind == Kind::Node && !shared_.quiet ? stack_[stack_.size() - 2].where + "/GameObject" : std::string();
    Frame& f = stack_.emplace_back();  // parent is not used past this point
    f.kind = kind;
    f.where = std::move(where);
    return true;
  }

  bool Number(double value, bool finite) {
    if (stack_.empty()) return Fail("a level template must be a JSON object");
    if (!finite) return Fail(fmt::format("{}: {} is not a finite number", Where(), value));
    if (value < 0.0) {
      // Recorded at the component, under the member being read: its type may come after it.
      for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        if (it->kind == Kind::Component) {
          it->negative.push_back(it->key);
          break;
        }
        if (it->kind != Kind::Value) break;
      }
    }
    return Scalar(nullptr);
  }

  bool Scalar(const std::string* text) {
    if (stack_.empty()) return Fail("a level template must be a JSON object");
    Frame& f = top();
    switch (f.kind) {
      case Kind::Node:
        if (IsList(f.member)) return Fail(f.where + ": \"" + f.key + "\" must be a list");
        if (f.member == Member::Name && text && !shared_.quiet) {
          const std::size_t slash = f.where.rfind('/');
          f.where = slash == std::string::npos ? *text : f.where.substr(0, slash + 1) + *text;
        } else if (f.member == Member::Tag) {
          if (!text) return Fail(f.where + ": \"tag\" must be a string");
          f.facts.tag = *text;
          f.hasTag = true;
        } else if (f.member == Member::Template) {
          if (!text) return Fail(f.where + ": \"template\" must be a template path");
          f.tmpl = *text;
          f.hasTemplate = true;
        }
        return true;
      case Kind::Children:
        return Fail(Where() + ": an object entry must be a JSON object");
      case Kind::Components:
        return Fail(Where() + ": a component entry needs a \"type\" name");
      case Kind::Component:
        if (f.member == Member::Type && text) f.type = *text;
        return true;
      case Kind::Value:
        return true;
    }
    return true;
  }

  bool Close() {
    if (top().kind != Kind::Component && top().kind != Kind::Node) {
      stack_.pop_back();
      return true;
    }
    Frame f = std::move(top());
    stack_.pop_back();
    return f.kind == Kind::Component ? CloseComponent(f) : CloseNode(f);
  }

  bool CloseComponent(const Frame& f) {
    if (f.type.empty()) return Fail(Where() + ": a component entry needs a \"type\" name");
    for (const SizeField& s : SIZE_FIELDS) {
      if (f.type != s.component) continue;
      if (std::find(f.negative.begin(), f.negative.end(), s.field) != f.negative.end()) {
        return Fail(fmt::format("{} {}.{}: a size is negative", Where(), f.type, s.field));
      }
    }
    // Below the component: its list, then its node.
    Node& node = stack_[stack_.size() - 2].facts;
    if (f.type == "BrevoLevelComponent") node.levelComponent = true;
    if (f.type == "Success") node.finishComponent = true;
    if (std::find(std::begin(ROAD_COLLIDERS), std::end(ROAD_COLLIDERS), std::string_view(f.type)) != std::end(ROAD_COLLIDERS)) {
      node.collider = true;
    }
    return true;
  }

  bool CloseNode(const Frame& f) {
    Node facts = f.facts;
    if (f.hasTemplate) {
      auto nested = Nested(f.tmpl, f.where);
      if (!nested) return false;
      facts = *nested;
      if (f.hasTag) facts.tag = f.facts.tag;
      facts.levelComponent = facts.levelComponent || f.facts.levelComponent;
      facts.finishComponent = facts.finishComponent || f.facts.finishComponent;
      facts.collider = facts.collider || f.facts.collider;
    }
    if (stack_.empty()) {
      root_ = facts;
      return true;
    }
    if (facts.tag == BrevoLevelComponent::SUCCESS_TAG && facts.finishComponent) shared_.finish = true;
    if (facts.tag == ROAD_TAG && facts.collider) shared_.road = true;
    return true;
  }

  std::optional<Node> Nested(const std::string& path, const std::string& where);

  Shared& shared_;
  std::string rootName_;
  std::vector<Frame> stack_;
  std::optional<Node> root_;
};

// A parsed document as the parser's events. Its depth was capped when it was parsed.
bool Replay(const Json& v, LevelEvents& to) {
  switch (v.type()) {
    case Json::value_t::object: {
      if (!to.start_object(v.size())) return false;
      for (const auto& [key, value] : v.items()) {
        std::string k = key;
        if (!to.key(k) || !Replay(value, to)) return false;
      }
      return to.end_object();
    }
    case Json::value_t::array:
      if (!to.start_array(v.size())) return false;
      for (const Json& item : v) {
        if (!Replay(item, to)) return false;
      }
      return to.end_array();
    case Json::value_t::string: {
      std::string s = v.get<std::string>();
      return to.string(s);
    }
    case Json::value_t::number_integer:
      return to.number_integer(v.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return to.number_unsigned(v.get<std::uint64_t>());
    case Json::value_t::number_float:
      return to.number_float(v.get<double>(), "");
    case Json::value_t::boolean:
      return to.boolean(v.get<bool>());
    default:
      return to.null();
  }
}

// The facts of a template's root, walking the whole of it; nothing when it is broken.
std::optional<Node> WalkDocument(const Json& doc, const std::string& path, Shared& shared) {
  LevelEvents events(shared, path);
  if (!Replay(doc, events) || events.failed()) return std::nullopt;
  return events.root();
}

std::optional<Node> LevelEvents::Nested(const std::string& path, const std::string& where) {
  if (std::find(shared_.nesting.begin(), shared_.nesting.end(), path) != shared_.nesting.end()) {
    Fail(fmt::format("{}: template {} includes itself", where, path));
    return std::nullopt;
  }
  const std::size_t at = shared_.nesting.size();
  if (at >= MAX_NESTING) {
    Fail(fmt::format("{}: templates nested deeper than {} at {}", where, MAX_NESTING, path));
    return std::nullopt;
  }
  shared_.deepest = std::max(shared_.deepest, at);
  if (shared_.memo) {
    if (auto it = shared_.memo->find(path); it != shared_.memo->end() && at + it->second.depth < MAX_NESTING) {
      shared_.finish = shared_.finish || it->second.finish;
      shared_.road = shared_.road || it->second.road;
      shared_.deepest = std::max(shared_.deepest, at + it->second.depth);
      return it->second.root;
    }
  }
  const bool knownUnloadable = std::find(shared_.unloadable.begin(), shared_.unloadable.end(), path) != shared_.unloadable.end();
  auto doc = knownUnloadable ? nullptr : engine::TemplateCache::Get(path);
  if (!doc) {
    if (!knownUnloadable) shared_.unloadable.push_back(path);
    Fail(fmt::format("{}: nested template {} could not be loaded", where, path));
    return std::nullopt;
  }
  // What this template adds is told apart from what the level had before it, for the memo.
  const bool finishBefore = shared_.finish, roadBefore = shared_.road;
  const std::size_t deepestBefore = shared_.deepest;
  if (shared_.memo) {
    shared_.finish = shared_.road = false;
    shared_.deepest = at;
  }
  shared_.nesting.push_back(path);
  auto facts = WalkDocument(*doc, path, shared_);
  shared_.nesting.pop_back();
  if (!facts && !failed()) Fail(fmt::format("{}: nested template {} is not a JSON object", where, path));
  if (shared_.memo) {
    if (facts && !failed()) shared_.memo->emplace(path, NestedFacts{*facts, shared_.finish, shared_.road, shared_.deepest - at});
    shared_.finish = shared_.finish || finishBefore;
    shared_.road = shared_.road || roadBefore;
    shared_.deepest = std::max(shared_.deepest, deepestBefore);
  }
  return facts;
}

// The verdict once the root's facts are known.
std::optional<std::string> Verdict(const std::optional<Node>& root, const Shared& shared, LevelCheck::Rules rules) {
  if (!shared.error.empty()) return shared.error;
  if (!root) return "a level template must be a JSON object";
  if (rules == LevelCheck::Rules::Safe) return std::nullopt;
  if (!root->levelComponent) return "its root has no BrevoLevelComponent";
  if (!shared.finish) {
    return fmt::format("it has no finish marker (an object tagged \"{}\" with a Success component)", BrevoLevelComponent::SUCCESS_TAG);
  }
  if (!shared.road) return fmt::format("it has no road (an object tagged \"{}\" with a collider)", ROAD_TAG);
  return std::nullopt;
}

// Whether a quick walk finds the level clean: no object paths kept, nested templates met before
// taken from the memo, and for a file, the quick reader in place of the general parser. False
// says only "not proven clean"; the plain walk then gives the verdict.
bool QuicklyClean(const Json& doc, const std::string& path, LevelCheck::Rules rules, NestedMemo& memo, Shared& shared) {
  shared.quiet = true;
  shared.memo = &memo;
  shared.nesting.push_back(path);
  auto root = WalkDocument(doc, path, shared);
  return !Verdict(root, shared, rules);
}

// The plain walk after a quick one that did not find the level clean.
Shared AfterQuickWalk(const std::string& path, Shared&& quick) {
  Shared shared;
  shared.nesting.push_back(path);
  shared.unloadable = std::move(quick.unloadable);
  return shared;
}

bool QuicklyClean(const std::string& text, const std::string& path, NestedMemo& memo, Shared& shared) {
  shared.quiet = true;
  shared.memo = &memo;
  shared.nesting.push_back(path);
  LevelEvents events(shared, path);
  return engine::ScanJson(text, events) && !Verdict(events.root(), shared, LevelCheck::Rules::Playable);
}

std::optional<std::string> FileProblem(const std::string& path, NestedMemo& memo) {
  if (engine::Resources::Resolve(path, TEXT_EXTENSIONS).empty()) return "file not found";
  auto text = engine::Resources::LoadText(path);
  if (!text) return "file unreadable";
  if (text->find_first_not_of(" \t\r\n") == std::string::npos) return "the file is empty";
  // The quick reader takes almost every file; what it leaves, and every fault, goes to the
  // general parser, whose verdict and message stand.
  Shared quick;
  if (QuicklyClean(*text, path, memo, quick)) return std::nullopt;
  Shared shared = AfterQuickWalk(path, std::move(quick));
  LevelEvents events(shared, path);
  const bool parsed = Json::sax_parse(*text, &events);
  if (!parsed && shared.error.empty()) shared.error = "not valid JSON";
  return Verdict(events.root(), shared, LevelCheck::Rules::Playable);
}

}  // namespace

std::string LevelCheck::TemplatePath(std::int32_t id) { return TemplatePath(AppState::Instance()->GamePrefix, id); }

std::string LevelCheck::TemplatePath(const std::string& gamePrefix, std::int32_t id) {
  return gamePrefix + "Prefabs/Levels/Level " + std::to_string(id);
}

std::optional<std::string> LevelCheck::Problem(const Json& doc, const std::string& path, Rules rules) {
  // Quickly first, each nested template walked once; a fault is then found again and named.
  NestedMemo memo;
  Shared quick;
  if (QuicklyClean(doc, path, rules, memo, quick)) return std::nullopt;
  Shared shared = AfterQuickWalk(path, std::move(quick));
  auto root = WalkDocument(doc, path, shared);
  return Verdict(root, shared, rules);
}

std::optional<std::string> LevelCheck::ProblemOfFile(const std::string& path) {
  NestedMemo memo;
  return FileProblem(path, memo);
}

// Reading and parsing the files is nearly all of the cost, and the files do not depend on each
// other: a few threads share them, and so may a thread that would otherwise only wait for the
// result. The results are logged afterwards, in the table's order.
LevelCheck::Batch::Batch(const std::vector<LevelConfig>& levels, const std::string& gamePrefix) {
  ids_.reserve(levels.size());
  paths_.reserve(levels.size());
  for (const LevelConfig& level : levels) {
    ids_.push_back(level.id);
    paths_.push_back(TemplatePath(gamePrefix, level.id));
  }
  problems_.resize(paths_.size());
}

// Not finished: the workers still end their files before they can be joined, and this thread,
// which would only wait for them, takes its share.
LevelCheck::Batch::~Batch() {
  Help();
  for (std::thread& t : threads_) t.join();
}

std::shared_ptr<LevelCheck::Batch> LevelCheck::Batch::Start(const std::vector<LevelConfig>& levels, const std::string& gamePrefix) {
  std::shared_ptr<Batch> batch(new Batch(levels, gamePrefix));
  const std::size_t helpers = std::min<std::size_t>({MAX_CHECK_THREADS - 1, batch->paths_.size() / 2,
                                                     std::max(1u, std::thread::hardware_concurrency()) - 1});
  for (std::size_t i = 0; i < helpers; ++i) {
    try {
      batch->threads_.emplace_back([raw = batch.get()] { raw->Help(); });
    } catch (const std::system_error&) {
      break;  // fewer threads: the others take what is left
    }
  }
  return batch;
}

void LevelCheck::Batch::Help() {
  NestedMemo memo;  // per thread: the templates the levels share are walked once on each
  std::size_t checked = 0;
  for (std::size_t i = next_++; i < paths_.size(); i = next_++) {
    problems_[i] = FileProblem(paths_[i], memo);
    ++checked;
  }
  if (checked == 0) return;
  std::lock_guard lock(mutex_);
  done_ += checked;
  if (done_ == paths_.size()) allDone_.notify_all();
}

bool LevelCheck::Batch::isDone() const {
  std::lock_guard lock(mutex_);
  return done_ == paths_.size();
}

bool LevelCheck::Batch::Finish() {
  Help();
  {
    std::unique_lock lock(mutex_);
    allDone_.wait(lock, [this] { return done_ == paths_.size(); });
  }
  for (std::thread& t : threads_) t.join();
  threads_.clear();
  bool ok = true;
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    if (!problems_[i]) continue;
    engine::Log::Error("level {} template {} is unusable: {}", ids_[i], paths_[i], *problems_[i]);
    ok = false;
  }
  return ok;
}

bool LevelCheck::CheckAll(const std::vector<LevelConfig>& levels) {
  return CheckAll(levels, AppState::Instance()->GamePrefix);
}

bool LevelCheck::CheckAll(const std::vector<LevelConfig>& levels, const std::string& gamePrefix) {
  return Batch::Start(levels, gamePrefix)->Finish();
}

}  // namespace brevo
