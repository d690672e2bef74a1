# The browser build: the same targets as the desktop build, with the libraries made for
# WebAssembly by scripts/build-web-libs.sh (BREVO_WEB_PREFIX) and the header-only ones taken from
# the host's packages. Included by the top CMakeLists.txt instead of its package search.
set(BREVO_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The libraries built for WebAssembly")
set(BREVO_WEB_ASSETS "${CMAKE_SOURCE_DIR}/build/release/generated-assets" CACHE PATH
    "Sprite atlases packed by the desktop build, shipped with the page")

# Exceptions are thrown and caught by the JSON reader and the store; without them the first one aborts.
add_compile_options(-fexceptions
  # The toolchain's C++ library has coroutines under their pre-standard name only (see web/include).
  -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Header-only libraries of the host, each reached through a folder that holds only it, so that
# none of the host's C library headers can be found in place of the compiler's own.
set(_host_include "${CMAKE_BINARY_DIR}/host-include")
foreach(_h glm nlohmann spdlog fmt CLI)
  if(NOT EXISTS "${_host_include}/${_h}")
    file(MAKE_DIRECTORY "${_host_include}")
    file(CREATE_LINK "/usr/include/${_h}" "${_host_include}/${_h}" SYMBOLIC)
  endif()
endforeach()
set(_stb_include "${CMAKE_BINARY_DIR}/stb-include")
foreach(_h stb_image.h stb_image_write.h stb_rect_pack.h stb_truetype.h)
  if(NOT EXISTS "${_stb_include}/${_h}" AND EXISTS "/usr/include/stb/${_h}")
    file(MAKE_DIRECTORY "${_stb_include}")
    file(CREATE_LINK "/usr/include/stb/${_h}" "${_stb_include}/${_h}" SYMBOLIC)
  endif()
endforeach()

function(brevo_web_interface name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEFINES;LIBS;LINK_OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
  endif()
  if(ARG_DEFINES)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
  endif()
  if(ARG_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
  endif()
  if(ARG_LINK_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${ARG_LINK_OPTIONS}")
  endif()
endfunction()

set(_p "${BREVO_WEB_PREFIX}")
brevo_web_interface(Threads::Threads)
brevo_web_interface(glm::glm INCLUDES "${_host_include}")
brevo_web_interface(nlohmann_json::nlohmann_json INCLUDES "${_host_include}")
brevo_web_interface(fmt::fmt INCLUDES "${_host_include}" LIBS "${_p}/lib/libfmt.a")
brevo_web_interface(spdlog::spdlog INCLUDES "${_host_include}" DEFINES SPDLOG_FMT_EXTERNAL LIBS fmt::fmt)
brevo_web_interface(CLI11::CLI11 INCLUDES "${_host_include}")
brevo_web_interface(PkgConfig::STB INCLUDES "${_stb_include}" LIBS "${_p}/lib/libstb.a")
brevo_web_interface(SDL2::SDL2 INCLUDES "${_p}/include/SDL2" LIBS "${_p}/lib/libSDL2.a")
brevo_web_interface(PkgConfig::SDL2_TTF INCLUDES "${_p}/include/SDL2"
                    LIBS "${_p}/lib/libSDL2_ttf.a;${_p}/lib/libfreetype.a;SDL2::SDL2")
# The renderer's GL header (web/include/epoxy/gl.h) is the ES 3.0 one; the GL functions come from
# the page's WebGL 2 context.
brevo_web_interface(PkgConfig::EPOXY INCLUDES "${CMAKE_SOURCE_DIR}/web/include"
                    LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
brevo_web_interface(OpenAL::OpenAL LIBS openal)
brevo_web_interface(SQLite::SQLite3 INCLUDES "${_p}/include" LIBS "${_p}/lib/libsqlite3.a")
# Requests go through the browser's fetch.
brevo_web_interface(CURL::libcurl LINK_OPTIONS "-sFETCH=1")
set(BULLET_INCLUDE_DIRS "${_p}/include/bullet")
set(BULLET_LIBRARIES "${_p}/lib/libBulletDynamics.a;${_p}/lib/libBulletCollision.a;${_p}/lib/libLinearMath.a")
# Every target sees the stand-ins for the C++ library pieces the toolchain lacks.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")

# brevo_web_page(<target>): the game as a page in build/web: index.html (the page with its loading
# bar, from web/shell.html), index.js, index.wasm and index.data (the assets, packed).
function(brevo_web_page target)
  set(out "${CMAKE_SOURCE_DIR}/build/web")
  file(MAKE_DIRECTORY "${out}")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME "index" SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${out}")
  target_link_options(${target} PRIVATE
    -lidbfs.js
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${BREVO_WEB_ASSETS}@/generated-assets"
    "SHELL:--preload-file /usr/share/fonts/truetype/wqy/wqy-microhei.ttc@/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
    # The sources of the packed atlases and the notes are not read by the game.
    "SHELL:--exclude-file *.svg" "SHELL:--exclude-file *.md"
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sMINIFY_HTML=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString','addRunDependency','removeRunDependency']"
    -sENVIRONMENT=web)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               "${CMAKE_SOURCE_DIR}/web/shell.html" "${CMAKE_SOURCE_DIR}/web/pre.js")
endfunction()
