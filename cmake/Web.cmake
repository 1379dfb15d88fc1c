# The browser build (WebAssembly through Debian's emscripten), configured by scripts/web:
#   emcmake cmake -S . -B build/web -DQUILLO_WEB_PREFIX=build/web-deps/prefix -DQUILLO_WEB_ASSETS=<built assets>
# The game's own sources with the platform files of a page (cmake/Platform.cmake); the libraries come from
# Debian's source packages built for wasm under QUILLO_WEB_PREFIX; the assets are the desktop build's (SVG art
# and synthesised sounds need the host's tools), packed into one data file beside the wasm.
set(QUILLO_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the wasm libraries")
set(QUILLO_WEB_ASSETS "" CACHE PATH "The built asset folder to pack (a desktop build's assets/)")
if(NOT EXISTS "${QUILLO_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no wasm libraries under QUILLO_WEB_PREFIX='${QUILLO_WEB_PREFIX}': run scripts/web")
endif()
if(NOT IS_DIRECTORY "${QUILLO_WEB_ASSETS}")
  message(FATAL_ERROR "QUILLO_WEB_ASSETS='${QUILLO_WEB_ASSETS}' is no folder: run scripts/web")
endif()

list(APPEND CMAKE_PREFIX_PATH ${QUILLO_WEB_PREFIX})
list(APPEND CMAKE_FIND_ROOT_PATH ${QUILLO_WEB_PREFIX})
find_package(box2d REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)

# The SDL family and OpenSSL as plain static libraries: their installed configs ask for codecs and
# threads the page does not have.
function(quillo_web_lib target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${QUILLO_WEB_PREFIX}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${QUILLO_WEB_PREFIX}/include;${QUILLO_WEB_PREFIX}/include/SDL2")
endfunction()
quillo_web_lib(SDL2::SDL2 libSDL2.a)
quillo_web_lib(quillo_web_freetype libfreetype.a)
quillo_web_lib(SDL2_ttf::SDL2_ttf libSDL2_ttf.a)
set_property(TARGET SDL2_ttf::SDL2_ttf PROPERTY INTERFACE_LINK_LIBRARIES quillo_web_freetype SDL2::SDL2)
quillo_web_lib(SDL2_mixer::SDL2_mixer libSDL2_mixer.a)
set_property(TARGET SDL2_mixer::SDL2_mixer PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
quillo_web_lib(SDL2_image::SDL2_image libSDL2_image.a)
set_property(TARGET SDL2_image::SDL2_image PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
quillo_web_lib(OpenSSL::Crypto libcrypto.a)

set(QUILLO_WARNINGS -Wall -Wextra -Wpedantic -Wno-deprecated-declarations)
if(QUILLO_WERROR)
  list(APPEND QUILLO_WARNINGS -Werror)
endif()
# libc++ 13 has no <coroutine>: ours comes first (see the header).
set(QUILLO_WEB_SHIM ${CMAKE_SOURCE_DIR}/src/engine/platform/web/include)
add_compile_options(-fexceptions)
# Smaller rather than faster: the download is what a player waits for, and a frame's time goes to WebGL.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")

file(GLOB_RECURSE QUILLO_ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/*.cpp)
quillo_platform_sources(QUILLO_ENGINE_SOURCES)
add_library(quillo_engine STATIC ${QUILLO_ENGINE_SOURCES})
target_include_directories(quillo_engine BEFORE PUBLIC ${QUILLO_WEB_SHIM})
target_include_directories(quillo_engine PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(quillo_engine SYSTEM PUBLIC ${QUILLO_WEB_PREFIX}/include/stb)
target_compile_options(quillo_engine PRIVATE ${QUILLO_WARNINGS})
target_compile_definitions(quillo_engine PUBLIC
  QUILLO_SOURCE_ASSETS="/assets" QUILLO_BUILD_ASSETS="/assets"
  QUILLO_VERSION="${PROJECT_VERSION}" GLM_FORCE_SILENT_WARNINGS)
target_link_libraries(quillo_engine PUBLIC
  SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer SDL2_image::SDL2_image
  box2d::box2d nlohmann_json::nlohmann_json spdlog::spdlog fmt::fmt OpenSSL::Crypto)

# Every game folder in one library: the desktop build already holds the folders to their layers.
file(GLOB_RECURSE QUILLO_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER QUILLO_GAME_SOURCES EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/(engine/|main\\.cpp$)")
quillo_platform_sources(QUILLO_GAME_SOURCES)
add_library(quillo_game STATIC ${QUILLO_GAME_SOURCES})
target_compile_options(quillo_game PRIVATE ${QUILLO_WARNINGS})
target_link_libraries(quillo_game PUBLIC quillo_engine)

# The page: index.html (our shell), index.js, index.wasm and index.data (assets and the Latin fonts at the
# paths the desktop reads them from; the Japanese face is 20 MB and stays out).
add_executable(quillo-golf ${CMAKE_SOURCE_DIR}/src/main.cpp)
set_target_properties(quillo-golf PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_compile_options(quillo-golf PRIVATE ${QUILLO_WARNINGS})
target_link_libraries(quillo-golf PRIVATE quillo_game)
set(QUILLO_WEB_PAGE ${CMAKE_SOURCE_DIR}/web)
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.txt "[\"$autoResumeAudioContext\",\"$dynCall\"]")
set(QUILLO_DEJAVU /usr/share/fonts/truetype/dejavu)
target_link_options(quillo-golf PRIVATE
  -fexceptions -sALLOW_MEMORY_GROWTH=1 -sMAX_WEBGL_VERSION=2 -sMINIFY_HTML=0 -sFETCH=1 -lidbfs.js
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','ccall']"
  "-sEXPORTED_FUNCTIONS=['_main','_quillo_web_suspend','_quillo_web_progress']"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.txt
  --shell-file ${QUILLO_WEB_PAGE}/shell.html --pre-js ${QUILLO_WEB_PAGE}/quillo-pre.js
  # SHELL: keeps each repeated --preload-file (CMake drops repeated options otherwise).
  "SHELL:--preload-file ${QUILLO_WEB_ASSETS}@/assets" "SHELL:--exclude-file *CMakeFiles*"
  "SHELL:--exclude-file *.cmake"
  "SHELL:--preload-file ${QUILLO_DEJAVU}/DejaVuSans.ttf@${QUILLO_DEJAVU}/DejaVuSans.ttf"
  "SHELL:--preload-file ${QUILLO_DEJAVU}/DejaVuSans-Bold.ttf@${QUILLO_DEJAVU}/DejaVuSans-Bold.ttf")
set_property(TARGET quillo-golf APPEND PROPERTY LINK_DEPENDS
  ${QUILLO_WEB_PAGE}/shell.html ${QUILLO_WEB_PAGE}/quillo-pre.js)
