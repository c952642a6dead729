# The libraries of the wasm build, as scripts/web leaves them under SKIPPERHOP_WEB_DEPS: SDL2 and
# Bullet built for wasm from Debian's sources, and the JSON and stb headers. They take the names the
# native build finds, so the targets link them the same way.
set(SKIPPERHOP_WEB_DEPS "" CACHE PATH "SDL2, Bullet and nlohmann_json for wasm (scripts/web deps)")
set(deps "${SKIPPERHOP_WEB_DEPS}")
foreach(needed lib/libSDL2.a lib/libBulletDynamics.a include/nlohmann/json.hpp include/stb/stb_truetype.h
       include/tiny_gltf.h)
  if(NOT EXISTS "${deps}/${needed}")
    message(FATAL_ERROR "no ${needed} under SKIPPERHOP_WEB_DEPS='${deps}'; scripts/web deps builds it")
  endif()
endforeach()

# Content errors travel as exceptions, which emscripten leaves off unless asked at both ends.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The page downloads the wasm, so its link-time optimiser (binaryen's) works hardest for size:
# -Oz there, over the build type's -Os, takes 30 kB gzipped off it. The code compiles as before,
# and the node build links alike, so the comparison with the native build covers what the page runs.
add_link_options($<$<CONFIG:MinSizeRel>:-Oz>)
# Its standard library has coroutines only as std::experimental (see platform/core/StdCompat.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${deps}/include")

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 INTERFACE "${deps}/include/SDL2")
target_link_libraries(SDL2::SDL2 INTERFACE "${deps}/lib/libSDL2.a")

# WebGL 2 is OpenGL ES 3.0, which the renderer's shaders and calls keep to.
add_library(OpenGL::GL INTERFACE IMPORTED)
target_link_options(OpenGL::GL INTERFACE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE "${deps}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${deps}/lib/libBulletDynamics.a"
  "${deps}/lib/libBulletCollision.a" "${deps}/lib/libLinearMath.a")
