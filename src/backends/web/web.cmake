# The page of Grendara in the browser: the game built with emscripten into
# grendara.js and grendara.wasm, its fonts and tracks packed beside them, and
# the page's own files, all in one static folder (build/web/ unless told).
# Nothing is downloaded: emscripten's own system libraries are built from its
# package, and what the page carries from npm comes from node_modules.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
option(GRENDARA_WERROR "Treat warnings as errors" OFF)
add_compile_options(-Wall -Wextra)
# The game ends its run by throwing: the page needs C++ exceptions caught. Only the page's main
# catches, so only it catches: everywhere else a call is a plain call, not one through the
# page's JavaScript, and the run's end leaves the frames it passes without their destructors,
# which free nothing that outlives the page's run.
add_compile_options(-fexceptions
  "SHELL:-s EXCEPTION_CATCHING_ALLOWED=[main,__original_main,__main_argc_argv]")
add_link_options(-fexceptions
  "SHELL:-s EXCEPTION_CATCHING_ALLOWED=[main,__original_main,__main_argc_argv]")
if(GRENDARA_WERROR)
  add_compile_options(-Werror)
endif()
# The drawing's fills and copies run as the browser's own memory.fill and memory.copy, and its
# loops over pixels and cells four or sixteen at a time, as the desktop's compiler does with its
# vector instructions: a key script plays at nearer the desktop's pace. Every browser of the last
# years has both (Chromium 91, Firefox 89, Safari 16.4).
add_compile_options(-mbulk-memory -msimd128)
add_link_options(-mbulk-memory -msimd128)

set(GRENDARA_WEB_OUTPUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Folder the page is built into")
set(GRENDARA_FONT_SOURCE "/usr/share/consolefonts" CACHE PATH "Where the console fonts are taken from")
set(GRENDARA_SOUNDFONT "/usr/share/sounds/sf2/TimGM6mb.sf2" CACHE FILEPATH
  "General-MIDI soundfont the page's music plays with")
set(GRENDARA_NODE_MODULES "${CMAKE_SOURCE_DIR}/node_modules" CACHE PATH
  "The npm packages of package.json (npm ci puts them there)")

set(web ${CMAKE_SOURCE_DIR}/src/backends/web)
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/*.cpp ${CMAKE_SOURCE_DIR}/src/game/*.cpp
  ${CMAKE_SOURCE_DIR}/src/core/*.cpp ${CMAKE_SOURCE_DIR}/src/world/*.cpp
  ${CMAKE_SOURCE_DIR}/src/bears/*.cpp ${CMAKE_SOURCE_DIR}/src/facilities/*.cpp
  ${CMAKE_SOURCE_DIR}/src/screens/*.cpp ${CMAKE_SOURCE_DIR}/src/music/*.cpp)
# The desktop's PNG writer (libpng) and its cipher program stay on the desktop; the page has its
# own of each. The keystream is linked once, below.
list(FILTER GAME_SOURCES EXCLUDE REGEX
  "src/platform/(console/png_writer|files/cipher_run|files/keystream)\\.cpp$")
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${web}/*.cpp)

add_executable(grendara_page ${GAME_SOURCES} ${WEB_SOURCES} ${CMAKE_SOURCE_DIR}/src/web_main.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/files/keystream.cpp)
set_target_properties(grendara_page PROPERTIES OUTPUT_NAME grendara SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${GRENDARA_WEB_OUTPUT})
target_include_directories(grendara_page PRIVATE ${CMAKE_SOURCE_DIR}/src
  ${CMAKE_SOURCE_DIR}/tools ${web}/shim)
target_compile_options(grendara_page PRIVATE -include ${web}/shim/libcxx_compat.h)
# The page's own places for its data reach only the files that settle them: the page's main, and
# in the platform the settings' default soundfonts and where dovadez would be found.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/web_main.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  GRENDARA_FONT_DIR="/fonts"
  GRENDARA_MUSIC_DIR="/music")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/settings/preferences.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/settings/settings_keys.cpp
  APPEND PROPERTY COMPILE_DEFINITIONS
  GRENDARA_SOUNDFONT="soundfont.sf2"
  GRENDARA_SOUNDFONT_FALLBACK="soundfont.sf2")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/settings/settings.cpp
  APPEND PROPERTY COMPILE_DEFINITIONS GRENDARA_INSTALL_BINDIR="/")

# The fonts go in unpacked: the page has no gzip decoder, and the font reader takes a plain PSF
# under either name.
set(fonts ${CMAKE_BINARY_DIR}/fonts)
set(packed_fonts)
foreach(font Lat15-VGA8 Lat15-VGA14)
  add_custom_command(OUTPUT ${fonts}/${font}.psf.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}
    COMMAND sh -c "gzip -dc '${GRENDARA_FONT_SOURCE}/${font}.psf.gz' > '${fonts}/${font}.psf.gz'"
    DEPENDS ${GRENDARA_FONT_SOURCE}/${font}.psf.gz VERBATIM)
  list(APPEND packed_fonts ${fonts}/${font}.psf.gz)
endforeach()
file(GLOB TRACKS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/music/*.mid)
add_custom_target(page_data DEPENDS ${packed_fonts})
add_dependencies(grendara_page page_data)

# Only code that can be on the stack while the game waits for the page is made so that it can be
# set aside and taken up again; the rest stays plain, smaller and faster code. The waits are the
# page's timers and frames (emscripten_sleep and the EM_ASYNC_JS of page_bridge.cpp), the saves'
# storage and the cipher's lazy load (page_sodium.cpp); every call of the game into the platform
# can reach one, through the backend's clockAdvanced. What never waits for the page:
# - the picture's own drawing (the framebuffer and the text console call nothing that could);
# - the C++ library's allocation and terminate (their handlers are called through pointers, which
#   would otherwise make every function that allocates look as though it could wait), its
#   strings, containers, locales, number and time formatting, output streams and string and file
#   buffers, and the C library's formatting: none of them calls back into the game.
# The input streams, the streambuf base, std::function and std::visit stay as they are: the key
# script is checked through a stream whose buffer gives the page its turns, and a figure's
# drawing is visited. Linking with -sASYNCIFY_ADVISE lists every function kept and why, which is
# how to look this list over again after a change: a function left out that can wait stops the
# page at run time, which the page's tests (saves, prompts, pause, replay, pads) would show.
# The names are as the module's name section spells them, a dot for each space.
set(GRENDARA_NEVER_WAITS
  grendara::Framebuffer::* grendara::TextConsole::*
  operator.new* std::terminate*
  std::__2::basic_string* std::__2::__throw_* std::__2::to_string*
  std::__2::vector* void.std::__2::vector* std::__2::__split_buffer*
  std::__2::__tree* void.std::__2::__tree* std::__2::__shared_ptr* std::__2::shared_ptr*
  std::__2::__allocation_guard* void.std::__2::__double_or_nothing*
  std::__2::locale* void.std::__2::locale::__imp::install* std::__2::__libcpp_locale_guard*
  std::__2::ctype* std::__2::codecvt*
  std::__2::num_get* std::__2::num_put* std::__2::__num_get* std::__2::__num_put*
  std::__2::time_get* std::__2::time_put* std::__2::money_get* std::__2::money_put*
  std::__2::__money*
  std::__2::basic_ostream* std::__2::basic_ofstream* std::__2::ostreambuf_iterator*
  std::__2::__stdoutbuf* std::__2::basic_filebuf*
  std::__2::__fs::* void.std::__2::__fs::*
  vsnprintf vsscanf vasprintf snprintf strtox)
list(TRANSFORM GRENDARA_NEVER_WAITS REPLACE "(.+)" "'\\1'")
list(JOIN GRENDARA_NEVER_WAITS "," never_waits)
target_link_options(grendara_page PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  "SHELL:-s ASYNCIFY_REMOVE=[${never_waits}]"
  -sMODULARIZE=1 -sEXPORT_NAME=createGrendara -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576
  -lidbfs.js
  "SHELL:--preload-file ${fonts}@/fonts"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/music@/music")
set_property(TARGET grendara_page APPEND PROPERTY LINK_DEPENDS ${packed_fonts} ${TRACKS})

# The page's own files, the soundfont and what it carries from npm, copied beside the game.
set(page_files
  ${web}/page/index.html ${web}/page/page.js ${web}/page/music.js ${web}/page/music.worker.js
  ${web}/page/page.css
  ${web}/page/link.js ${web}/page/download.js
  ${web}/page/gamepad.js ${web}/page/saves.js
  ${web}/page/touch.js ${web}/page/replay.js
  ${GRENDARA_NODE_MODULES}/js-synthesizer/externals/libfluidsynth-2.3.0.js
  ${GRENDARA_NODE_MODULES}/js-synthesizer/dist/js-synthesizer.min.js
  ${GRENDARA_NODE_MODULES}/libsodium-wrappers-sumo/dist/modules-sumo-esm/libsodium-wrappers.mjs
  ${GRENDARA_NODE_MODULES}/libsodium-sumo/dist/modules-sumo-esm/libsodium-sumo.mjs)
list(APPEND page_files ${web}/page/manifest.webmanifest)
set(copied)
foreach(file ${page_files})
  get_filename_component(name ${file} NAME)
  # A script goes without its pointer to a source map the page does not carry.
  set(copy ${CMAKE_COMMAND} -E copy ${file} ${GRENDARA_WEB_OUTPUT}/${name})
  if(name MATCHES "\\.m?js$")
    set(copy sed -n -e "/^..# sourceMappingURL=/d" -e "w ${GRENDARA_WEB_OUTPUT}/${name}" ${file})
  endif()
  add_custom_command(OUTPUT ${GRENDARA_WEB_OUTPUT}/${name} COMMAND ${copy} DEPENDS ${file} VERBATIM)
  list(APPEND copied ${GRENDARA_WEB_OUTPUT}/${name})
endforeach()

# The page's icons, the game's bear as the desktop's icon tool draws it (a tool of the desktop's
# build, which scripts/web-build makes first): the tab's at 16 and 32, the installed app's at 192 and 512.
set(GRENDARA_ICON_TOOL "${CMAKE_SOURCE_DIR}/build/icon" CACHE FILEPATH
  "The desktop build's tools/icon, which draws the icons")
foreach(size 16 32 192 512)
  add_custom_command(OUTPUT ${GRENDARA_WEB_OUTPUT}/icon-${size}.png
    COMMAND ${GRENDARA_ICON_TOOL} ${size} ${GRENDARA_WEB_OUTPUT}/icon-${size}.png
    DEPENDS ${GRENDARA_ICON_TOOL} VERBATIM)
  list(APPEND copied ${GRENDARA_WEB_OUTPUT}/icon-${size}.png)
endforeach()
# The page's soundfont holds only what the four tracks play, cut from the desktop's by
# tools/soundfont_cut built for this machine (scripts/web-build builds it in build/ first).
set(GRENDARA_SOUNDFONT_CUT "${CMAKE_SOURCE_DIR}/build/soundfont_cut" CACHE FILEPATH
  "soundfont_cut built for the machine that builds the page")
set(cut_soundfont ${CMAKE_BINARY_DIR}/soundfont.sf2)
add_custom_command(OUTPUT ${cut_soundfont}
  COMMAND ${GRENDARA_SOUNDFONT_CUT} ${GRENDARA_SOUNDFONT} ${cut_soundfont} ${TRACKS}
  DEPENDS ${GRENDARA_SOUNDFONT_CUT} ${GRENDARA_SOUNDFONT} ${TRACKS}
  COMMENT "Cutting the page's soundfont down to what the tracks play" VERBATIM)
# Last, once all of the page is in its folder: the big files get their hashes into their names,
# the worker that keeps the page offline is written listing every file under a cache name hashed
# from their contents, and every file is written compressed beside itself (brotli and gzip,
# Debian's packages).
find_program(GRENDARA_BROTLI brotli REQUIRED)
find_program(GRENDARA_GZIP gzip REQUIRED)
set(page_ready ${CMAKE_BINARY_DIR}/page_ready.stamp)
add_custom_command(OUTPUT ${page_ready}
  COMMAND ${CMAKE_COMMAND} -DWEB=${GRENDARA_WEB_OUTPUT} -DSOUNDFONT=${cut_soundfont}
    -DBROTLI=${GRENDARA_BROTLI} -DGZIP=${GRENDARA_GZIP}
    -DWORKER_TEMPLATE=${web}/page/sw.js.in -P ${web}/page_finish.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${page_ready}
  DEPENDS ${copied} ${cut_soundfont} grendara_page $<TARGET_FILE:grendara_page>
    ${web}/page_finish.cmake ${web}/offline_cache.cmake ${web}/page/sw.js.in
  COMMENT "Naming the page's big files by their hashes and compressing every file" VERBATIM)
add_custom_target(page ALL DEPENDS ${copied} ${page_ready} grendara_page)
