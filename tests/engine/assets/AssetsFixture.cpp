#include "tests/engine/assets/AssetsFixture.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/assets/TemplateBuilder.hpp"

#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>

namespace brevo::test {

int Probe::awakes = 0;

void Probe::Awake() {
  ++awakes;
  ++awakeCount;
  countAtAwake = count;
  labelAtAwake = label;
  targetAliveAtAwake = target.IsAlive();
  markerIdAtAwake = marker ? marker->id : -1;
}

void AssetsTest::RegisterTestComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Marker>("Marker").Field("id", &Marker::id);
  ComponentRegistry::Register<Probe>("Probe")
      .Field("flag", &Probe::flag)
      .Field("count", &Probe::count)
      .Field("small", &Probe::small)
      .Field("speed", &Probe::speed)
      .Field("ratio", &Probe::ratio)
      .Field("label", &Probe::label)
      .Field("colour", &Probe::colour)
      .Field("v2", &Probe::v2)
      .Field("v3", &Probe::v3)
      .Field("v4", &Probe::v4)
      .Field("grid", &Probe::grid)
      .Field("rotation", &Probe::rotation)
      .Field("ints", &Probe::ints)
      .Field("floats", &Probe::floats)
      .Field("names", &Probe::names)
      .Field("data", &Probe::data)
      .Field("target", &Probe::target)
      .Field("rawObject", &Probe::rawObject)
      .Field("rawTransform", &Probe::rawTransform)
      .Field("marker", &Probe::marker)
      .Field("rawMarker", &Probe::rawMarker)
      .Field("targets", &Probe::targets);
  ComponentRegistry::Register<BaseView>("BaseView").Field("title", &BaseView::title);
  ComponentRegistry::Register<DerivedView>("DerivedView")
      .Inherit<BaseView>()
      .Field("pages", &DerivedView::pages)
      .Field("mesh",
             [](DerivedView& v, const nlohmann::ordered_json& value, engine::FieldContext& ctx) {
               std::string path;
               if (!engine::ReadField(value, path, ctx)) return false;
               if (path.rfind("3DModels/", 0) != 0) {
                 ctx.Error("meshes live under 3DModels/");
                 return false;
               }
               v.mesh = path;
               return true;
             })
      .Apply(
          [](DerivedView& v, const nlohmann::ordered_json& entry, engine::FieldContext&) {
            // .at() throws on a missing key; the builder must turn that into a reported error.
            v.applied = entry.at("width").get<int>() * entry.at("height").get<int>();
            return true;
          },
          {"width", "height"});
}

void AssetsTest::SetUp() {
  EngineTest::SetUp();
  savedRoot_ = engine::Resources::root();
  engine::Resources::SetRoot(dir_.path().string());
  Probe::awakes = 0;
  RegisterTestComponents();
}

void AssetsTest::TearDown() {
  // The engine goes first: it waits for background scene reads, which still use the test's root.
  EngineTest::TearDown();
  for (const char* name : {"Marker", "Probe", "BaseView", "DerivedView"}) engine::ComponentRegistry::Unregister(name);
  engine::TemplateBuilder::SetLayerResolver(nullptr);
  engine::Resources::SetRoot(savedRoot_);
  engine::Resources::UnloadUnused();
}

bool AssetsTest::FinishLoad(const std::shared_ptr<engine::AsyncOperation>& op) {
  // The read runs on a worker thread; frames are cheap, so give it real time between them. The bound
  // only keeps a hung load from hanging the test run.
  for (int i = 0; i < 20000 && op && !op->isDone(); ++i) {
    Frames(1);
    if (!op->isDone()) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return op && op->isDone();
}

void AssetsTest::Write(const std::string& path, const std::string& text) {
  const std::filesystem::path file = dir_.path() / (path + ".json");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace brevo::test
