#!/usr/bin/env bash
# Builds the C and C++ libraries the game links (SDL2, FreeType, SDL2_ttf, Bullet, SQLite, and the
# compiled parts of the image and formatting libraries) for
# WebAssembly from the Debian source packages that install-web-deps.sh unpacked, each only once:
# a library whose stamp file exists is kept, so a warm run costs nothing. Only the parts the game
# uses are built (no shared libraries, demos, tests or extras), at -O2.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
# WEB_DEPS puts the libraries elsewhere (a cold build beside a warm one).
DEPS="${WEB_DEPS:-$ROOT/build/web-deps}"
SRC="$DEPS/src"
PREFIX="$DEPS/prefix"
JOBS="${JOBS:-3}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# The compiler keeps its library cache in its own folder; a copy in the build folder keeps the
# system's one untouched and lets the first build fill it.
export EM_CACHE="$DEPS/em-cache"
if [ ! -d "$EM_CACHE" ]; then
  cp -a /usr/share/emscripten/cache "$EM_CACHE.tmp" && mv "$EM_CACHE.tmp" "$EM_CACHE"
fi
mkdir -p "$PREFIX" "$DEPS/stamps"

src_of() { compgen -G "$SRC/$1-*/" | head -n1; }

configure() { # name source-folder cmake-options...
  local name=$1 dir=$2
  shift 2
  echo "build-web-libs: $name"
  rm -rf "$DEPS/build-$name"
  emcmake cmake -S "$dir" -B "$DEPS/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" > "$DEPS/build-$name.log"
}

cmake_lib() { # name source-folder cmake-options...
  [ -f "$DEPS/stamps/$1" ] && return 0
  configure "$@"
  cmake --build "$DEPS/build-$1" -j "$JOBS" >> "$DEPS/build-$1.log"
  cmake --install "$DEPS/build-$1" >> "$DEPS/build-$1.log"
  touch "$DEPS/stamps/$1"
}

# Compiles the C or C++ files given on standard input, JOBS at a time, into the static library $1
# (extra compiler options follow). For libraries whose own build would spend minutes probing the
# compiler: SDL2 ships its fixed configuration for the browser (SDL_config_emscripten.h), and
# Bullet needs none.
compile_lib() { # library compiler options...
  local lib=$1
  shift
  local objects="$DEPS/objects-$(basename "$lib" .a)"
  rm -rf "$objects" && mkdir -p "$objects" "$(dirname "$lib")"
  # Each object is named after its whole path, so files of the same name in two folders stay apart.
  xargs -P "$JOBS" -I{} sh -c 'o="$1/$(echo "$2" | tr / _).o"; shift 2; exec "$@" -c "$0" -o "$o"' {} "$objects" {} \
    emcc -O2 -DNDEBUG "$@"
  rm -f "$lib"
  emar rcs "$lib" "$objects"/*.o
}

# SQLite's source package is the full tree; its one-file form is made by its own configure and Tcl
# scripts on the host, then compiled for WebAssembly. That is one long chain of single jobs (the
# configure step, the one-file source, one large compile), so it runs beside the other libraries
# instead of after them, and its failure still fails this script.
build_sqlite() {
  echo "build-web-libs: sqlite3"
  local dir
  dir="$(src_of sqlite3)"
  rm -rf "$DEPS/build-sqlite3" && mkdir -p "$DEPS/build-sqlite3"
  (cd "$DEPS/build-sqlite3" && "$dir/configure" --disable-tcl > ../build-sqlite3.log && make -j "$JOBS" sqlite3.c >> ../build-sqlite3.log)
  # One connection and no second process: the write-ahead log's index lives in the heap
  # (exclusive locking) instead of in shared memory, which a page does not have.
  emcc -O2 -DNDEBUG -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DQS=0 \
    -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -c "$DEPS/build-sqlite3/sqlite3.c" -o "$DEPS/build-sqlite3/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$DEPS/build-sqlite3/sqlite3.o"
  mkdir -p "$PREFIX/include" && cp "$DEPS/build-sqlite3/sqlite3.h" "$PREFIX/include/"
  touch "$DEPS/stamps/sqlite3"
}
sqlite_job=""
if [ ! -f "$DEPS/stamps/sqlite3" ]; then
  build_sqlite &
  sqlite_job=$!
  # A failure of the other libraries stops it too.
  trap 'kill "$sqlite_job" 2>/dev/null || true' EXIT
fi

if [ ! -f "$DEPS/stamps/sdl2" ]; then
  echo "build-web-libs: sdl2"
  dir="$(src_of libsdl2)"
  (cd "$dir" && for d in . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file \
       filesystem/emscripten haptic haptic/dummy hidapi joystick joystick/emscripten libm loadso/dlopen locale \
       locale/emscripten misc misc/emscripten power power/emscripten render render/opengles2 render/software \
       sensor sensor/dummy stdlib thread thread/generic timer timer/unix video video/emscripten video/yuv2rgb; do
     find "$dir/src/$d" -maxdepth 1 -name '*.c'
   done) | compile_lib "$PREFIX/lib/libSDL2.a" -I"$dir/include" -I"$dir/src" > "$DEPS/build-sdl2.log" 2>&1
  mkdir -p "$PREFIX/include/SDL2"
  cp "$dir"/include/*.h "$PREFIX/include/SDL2/"
  touch "$DEPS/stamps/sdl2"
fi

cmake_lib freetype "$(src_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

if [ ! -f "$DEPS/stamps/sdl2_ttf" ]; then
  echo "build-web-libs: sdl2_ttf"
  dir="$(src_of libsdl2-ttf)"
  echo "$dir/SDL_ttf.c" | compile_lib "$PREFIX/lib/libSDL2_ttf.a" -I"$PREFIX/include/SDL2" -I"$PREFIX/include/freetype2" \
    -DTTF_USE_HARFBUZZ=0 > "$DEPS/build-sdl2_ttf.log" 2>&1
  cp "$dir/SDL_ttf.h" "$PREFIX/include/SDL2/"
  touch "$DEPS/stamps/sdl2_ttf"
fi

# Of Bullet only the three libraries the game links, with their headers.
if [ ! -f "$DEPS/stamps/bullet" ]; then
  echo "build-web-libs: bullet"
  dir="$(src_of bullet)"
  for part in LinearMath BulletCollision BulletDynamics; do
    find "$dir/src/$part" -name '*.cpp' | compile_lib "$PREFIX/lib/lib$part.a" -I"$dir/src" >> "$DEPS/build-bullet.log" 2>&1
  done
  mkdir -p "$PREFIX/include/bullet"
  (cd "$dir/src" && find LinearMath BulletCollision BulletDynamics btBulletCollisionCommon.h btBulletDynamicsCommon.h \
     -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
  touch "$DEPS/stamps/bullet"
fi

# The image reader and writer are header-only libraries whose code is compiled once, here.
if [ ! -f "$DEPS/stamps/stb" ]; then
  echo "build-web-libs: stb"
  mkdir -p "$DEPS/build-stb"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
    > "$DEPS/build-stb/stb.c"
  mkdir -p "$DEPS/build-stb/include"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$DEPS/build-stb/include/"
  echo "$DEPS/build-stb/stb.c" | compile_lib "$PREFIX/lib/libstb.a" -I"$DEPS/build-stb/include" > "$DEPS/build-stb.log" 2>&1
  touch "$DEPS/stamps/stb"
fi

# The formatting library's compiled part, once, instead of in every file of the game (its
# header-only form adds a third to each file's compile time). The explicit instantiations are the
# templates its headers declare for char and leave to the compiled library.
if [ ! -f "$DEPS/stamps/fmt" ]; then
  echo "build-web-libs: fmt"
  mkdir -p "$DEPS/build-fmt/include"
  ln -sfn /usr/include/fmt "$DEPS/build-fmt/include/fmt"
  cat > "$DEPS/build-fmt/fmt.cc" <<'CODE'
#include <fmt/format-inl.h>

FMT_BEGIN_NAMESPACE
namespace detail {
template FMT_API auto dragonbox::to_decimal(float x) noexcept -> dragonbox::decimal_fp<float>;
template FMT_API auto dragonbox::to_decimal(double x) noexcept -> dragonbox::decimal_fp<double>;
template FMT_API locale_ref::locale_ref(const std::locale& loc);
template FMT_API auto locale_ref::get<std::locale>() const -> std::locale;
template FMT_API auto thousands_sep_impl(locale_ref) -> thousands_sep_result<char>;
template FMT_API auto decimal_point_impl(locale_ref) -> char;
template FMT_API void buffer<char>::append(const char*, const char*);
template FMT_API void vformat_to(buffer<char>&, string_view, basic_format_args<FMT_BUFFER_CONTEXT(char)>,
                                 locale_ref);
}  // namespace detail
FMT_END_NAMESPACE
CODE
  echo "$DEPS/build-fmt/fmt.cc" | compile_lib "$PREFIX/lib/libfmt.a" -std=c++20 -fexceptions -I"$DEPS/build-fmt/include" \
    > "$DEPS/build-fmt.log" 2>&1
  touch "$DEPS/stamps/fmt"
fi

if [ -n "$sqlite_job" ]; then
  wait "$sqlite_job"
  trap - EXIT
fi
