// Packs SVG icons into one PNG sprite atlas with a JSON frame table, at build time.
//
//   brevo_atlas_packer <output base> <icon.svg>...
//
// writes <output base>.png and <output base>.json. Each SVG is rasterised at its own size by
// rsvg-convert (started with an argument vector, never through a shell); its file name without
// ".svg" is the sprite name. A nine-slice border is read from the root element's
// data-slice="left top right bottom" attribute (pixels). Sprites are packed on shelves, tallest
// first, 2 px apart with their edge pixels repeated into the gap so that filtering never pulls in
// a neighbour. The same inputs always give byte-identical outputs.
#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <stb_image_write.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int PADDING = 2;
constexpr int MAX_SIZE = 4096;

struct Icon {
  std::string name;
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  int border[4] = {0, 0, 0, 0};
  int x = 0, y = 0;
};

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Runs rsvg-convert on one file and returns the PNG it writes to its standard output.
bool Rasterise(const std::string& svg, std::vector<unsigned char>& png) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFd[1]);
  std::string prog = "rsvg-convert", fmt = "--format=png";
  std::string file = svg;
  char* argv[] = {prog.data(), fmt.data(), file.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "rsvg-convert", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFd[1]);
  if (rc != 0) {
    close(pipeFd[0]);
    std::fprintf(stderr, "atlas: cannot start rsvg-convert: %s\n", std::strerror(rc));
    return false;
  }
  unsigned char buf[65536];
  ssize_t n;
  while ((n = read(pipeFd[0], buf, sizeof buf)) > 0) png.insert(png.end(), buf, buf + n);
  close(pipeFd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "atlas: rsvg-convert failed on %s\n", svg.c_str());
    return false;
  }
  return !png.empty();
}

bool LoadIcon(const std::string& path, Icon& icon) {
  std::string text;
  if (!ReadFile(path, text)) {
    std::fprintf(stderr, "atlas: cannot read %s\n", path.c_str());
    return false;
  }
  icon.name = std::filesystem::path(path).stem().string();
  static const std::regex slice(R"re(data-slice\s*=\s*"\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*")re");
  std::smatch m;
  if (std::regex_search(text, m, slice)) {
    for (int i = 0; i < 4; ++i) icon.border[i] = std::stoi(m[static_cast<std::size_t>(i + 1)].str());
  }
  std::vector<unsigned char> png;
  if (!Rasterise(path, png)) return false;
  int comp = 0;
  unsigned char* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &icon.w, &icon.h, &comp, 4);
  if (!pixels) {
    std::fprintf(stderr, "atlas: unreadable raster of %s: %s\n", path.c_str(), stbi_failure_reason());
    return false;
  }
  icon.rgba.assign(pixels, pixels + static_cast<std::size_t>(icon.w) * static_cast<std::size_t>(icon.h) * 4);
  stbi_image_free(pixels);
  return true;
}

// Shelf packing into a fixed width; returns the height used.
int Pack(std::vector<Icon*>& order, int width) {
  int x = PADDING, y = PADDING, shelf = 0;
  for (Icon* icon : order) {
    if (x + icon->w + PADDING > width) {
      x = PADDING;
      y += shelf + PADDING;
      shelf = 0;
    }
    icon->x = x;
    icon->y = y;
    x += icon->w + PADDING;
    shelf = std::max(shelf, icon->h);
  }
  return y + shelf + PADDING;
}

int NextPow2(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

void Blit(std::vector<unsigned char>& atlas, int aw, const Icon& icon) {
  // The icon plus one pixel of its own edge all round.
  for (int yy = -1; yy <= icon.h; ++yy) {
    const int sy = std::clamp(yy, 0, icon.h - 1);
    for (int xx = -1; xx <= icon.w; ++xx) {
      const int sx = std::clamp(xx, 0, icon.w - 1);
      const std::size_t src = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(icon.w) + static_cast<std::size_t>(sx)) * 4;
      const std::size_t dst = (static_cast<std::size_t>(icon.y + yy) * static_cast<std::size_t>(aw) + static_cast<std::size_t>(icon.x + xx)) * 4;
      std::memcpy(&atlas[dst], &icon.rgba[src], 4);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output base> <icon.svg>...\n", argv[0]);
    return 2;
  }
  const std::string base = argv[1];
  std::vector<std::string> files(argv + 2, argv + argc);
  std::sort(files.begin(), files.end());
  std::vector<Icon> icons(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!LoadIcon(files[i], icons[i])) return 1;
  }
  for (std::size_t i = 1; i < icons.size(); ++i) {
    if (icons[i].name == icons[i - 1].name) {
      std::fprintf(stderr, "atlas: two icons named %s\n", icons[i].name.c_str());
      return 1;
    }
  }
  std::vector<Icon*> order;
  for (auto& icon : icons) order.push_back(&icon);
  std::stable_sort(order.begin(), order.end(), [](const Icon* a, const Icon* b) {
    return a->h != b->h ? a->h > b->h : a->name < b->name;
  });
  int widest = 1;
  for (const Icon* icon : order) widest = std::max(widest, icon->w + 2 * PADDING);
  // The power-of-two sheet of least area that holds everything (the squarer one on a tie).
  int width = 0, height = 0;
  for (int w = NextPow2(widest); w <= MAX_SIZE; w *= 2) {
    const int h = NextPow2(Pack(order, w));
    const long long a = static_cast<long long>(w) * h, best = static_cast<long long>(width) * height;
    if (width == 0 || a < best || (a == best && std::max(w, h) < std::max(width, height))) {
      width = w;
      height = h;
    }
  }
  Pack(order, width);
  if (width > MAX_SIZE || height > MAX_SIZE) {
    std::fprintf(stderr, "atlas: %s does not fit in %d x %d\n", base.c_str(), MAX_SIZE, MAX_SIZE);
    return 1;
  }
  std::vector<unsigned char> atlas(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  nlohmann::ordered_json frames = nlohmann::ordered_json::object();
  for (const Icon& icon : icons) {
    Blit(atlas, width, icon);
    frames[icon.name] = {{"x", icon.x}, {"y", icon.y}, {"w", icon.w}, {"h", icon.h},
                         {"border", {icon.border[0], icon.border[1], icon.border[2], icon.border[3]}}};
  }
  std::filesystem::create_directories(std::filesystem::path(base).parent_path());
  const std::string pngPath = base + ".png", jsonPath = base + ".json";
  if (!stbi_write_png(pngPath.c_str(), width, height, 4, atlas.data(), width * 4)) {
    std::fprintf(stderr, "atlas: cannot write %s\n", pngPath.c_str());
    return 1;
  }
  std::ofstream json(jsonPath, std::ios::binary);
  json << frames.dump(1) << "\n";
  if (!json) {
    std::fprintf(stderr, "atlas: cannot write %s\n", jsonPath.c_str());
    return 1;
  }
  std::printf("atlas %s: %zu sprites in %d x %d\n", base.c_str(), icons.size(), width, height);
  return 0;
}
