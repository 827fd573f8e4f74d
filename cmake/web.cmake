# The browser build: the engine and the game as the desktop has them, the desktop's painter,
# event router and sound, the headless driver (behind the page's test flag) and the web frontend,
# linked into upmerge.js + upmerge.wasm, and the site around them in build/web/site.

# The desktop frontend's files the page uses: all but the window's own (its loop, its place on a
# desktop, its X11 and icon code) and the two that need a library the page does without (PNG
# files and fontconfig: the font ships with the page).
file(GLOB web_sdl_sources CONFIGURE_DEPENDS src/frontend/sdl/*.cpp)
foreach(desktop_only window window_manager window_placement window_icon app_icon startup_clock
        png_file font_fontconfig)
  list(REMOVE_ITEM web_sdl_sources ${CMAKE_CURRENT_SOURCE_DIR}/src/frontend/sdl/${desktop_only}.cpp)
endforeach()
file(GLOB web_sources CONFIGURE_DEPENDS src/frontend/web/*.cpp)
add_executable(upmerge_web ${web_sdl_sources} ${web_sources} src/frontend/headless/driver.cpp
               src/sim/replay/digest.cpp src/sim/replay/game_commands.cpp)
target_link_libraries(upmerge_web PRIVATE upmerge_game SDL2_ttf::SDL2_ttf SDL2::SDL2
                      upmerge_warnings)
upmerge_precompile(upmerge_web src/engine/runtime.h)

set(site "${CMAKE_BINARY_DIR}/site")
set(web_page "${CMAKE_CURRENT_SOURCE_DIR}/src/frontend/web/page")
set(UPMERGE_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH
    "The font packed with the page (fonts-dejavu-core)")
set_target_properties(upmerge_web PROPERTIES OUTPUT_NAME upmerge RUNTIME_OUTPUT_DIRECTORY "${site}")
target_link_options(upmerge_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=_main,_upmerge_command,_upmerge_pump,_upmerge_hidden,_upmerge_back,_upmerge_leave"
  "-sEXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString,addRunDependency,removeRunDependency"
  --pre-js "${web_page}/persist.js" --js-library "${CMAKE_CURRENT_SOURCE_DIR}/src/frontend/web/library.js"
  --preload-file "${UPMERGE_WEB_FONT}@/fonts/DejaVuSans-Bold.ttf"
  $<$<CONFIG:Release>:-O3>)
set_property(TARGET upmerge_web APPEND PROPERTY LINK_DEPENDS "${web_page}/persist.js"
             "${CMAKE_CURRENT_SOURCE_DIR}/src/frontend/web/library.js")

# The page's own files, copied beside the module.
file(GLOB page_files CONFIGURE_DEPENDS "${web_page}/*")
list(REMOVE_ITEM page_files "${web_page}/persist.js" "${web_page}/sw.js.in")
set(copied "")
foreach(f ${page_files})
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT "${site}/${name}" COMMAND ${CMAKE_COMMAND} -E copy ${f} "${site}/${name}"
                     DEPENDS ${f} VERBATIM)
  list(APPEND copied "${site}/${name}")
endforeach()

# The home-screen icons, drawn by the game's own painter: the desktop build's icon tool (the
# browser build cannot run a program of its own making).
find_program(UPMERGE_ICON_TOOL upmerge_render_icon
             PATHS "${CMAKE_CURRENT_SOURCE_DIR}/build/release/packaging"
                   "${CMAKE_CURRENT_SOURCE_DIR}/build/debug/packaging" NO_DEFAULT_PATH)
if(NOT UPMERGE_ICON_TOOL)
  message(FATAL_ERROR "the web build draws its icons with the desktop's upmerge_render_icon: "
          "build it first (cmake --build --preset release --target upmerge_render_icon), or "
          "pass -DUPMERGE_ICON_TOOL=PATH")
endif()
foreach(size 192 512)
  add_custom_command(OUTPUT "${site}/icon-${size}.png"
                     COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                             "${UPMERGE_ICON_TOOL}" ${size} "${site}/icon-${size}.png"
                     DEPENDS "${UPMERGE_ICON_TOOL}" VERBATIM)
  list(APPEND copied "${site}/icon-${size}.png")
endforeach()

# The service worker last: it lists every file with a digest of them all.
add_custom_command(OUTPUT "${site}/sw.js"
                   COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${web_page}/sw.js.in
                           -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_site.cmake
                   DEPENDS ${copied} upmerge_web "${web_page}/sw.js.in"
                           ${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_site.cmake VERBATIM)
add_custom_target(upmerge_site ALL DEPENDS "${site}/sw.js")

# The browser tests (tests/web): Debian's chromium driven through playwright-core against this
# site, beside the desktop binary they compare with. A file whose tools are missing skips (77);
# in CI it fails.
set(UPMERGE_DESKTOP_BINARY "${CMAKE_CURRENT_SOURCE_DIR}/build/debug/upmerge" CACHE FILEPATH
    "The desktop build's upmerge the browser tests compare with")
find_program(UPMERGE_NODE node)
enable_testing()
file(GLOB web_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/*.test.mjs)
foreach(t ${web_tests})
  get_filename_component(name ${t} NAME_WE)
  add_test(NAME browser.${name} COMMAND ${UPMERGE_NODE} ${t}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests/web)
  set_tests_properties(browser.${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
    ENVIRONMENT "UPMERGE_SITE=${site};UPMERGE_BINARY=${UPMERGE_DESKTOP_BINARY};UPMERGE_WEB_OUT=${CMAKE_BINARY_DIR}/test-output")
endforeach()

# The yardstick for the page's CPU a frame (bench/web-budgets.mjs): the bare SDL2 program of the
# desktop's side-by-side, built for the web, beside the site (not in it).
add_executable(bench_bare_window_web bench/bare_window.cpp)
target_link_libraries(bench_bare_window_web PRIVATE SDL2_ttf::SDL2_ttf SDL2::SDL2 upmerge_warnings)
set_target_properties(bench_bare_window_web PROPERTIES OUTPUT_NAME bare
                      RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
target_link_options(bench_bare_window_web PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  --preload-file "${UPMERGE_WEB_FONT}@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
  $<$<CONFIG:Release>:-O3>)
add_custom_command(TARGET bench_bare_window_web POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/bench/web/bare.html
                           ${CMAKE_BINARY_DIR}/bench/bare.html VERBATIM)
