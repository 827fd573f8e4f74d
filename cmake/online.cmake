# The game's online games service (src/online): on the game and its recorder. The desktop's
# transport is cpp-httplib's; the browser build leaves that transport and its installer out and
# plugs its own (emscripten_fetch) into online/transport.h.
file(GLOB_RECURSE ONLINE_SOURCES CONFIGURE_DEPENDS src/online/*.cpp)
# cpp-httplib's transport is the network module, opened only when a server is set.
list(FILTER ONLINE_SOURCES EXCLUDE REGEX "/(httplib_transport|http_module_entry)\\.cpp$")
if(EMSCRIPTEN)
  list(FILTER ONLINE_SOURCES EXCLUDE REGEX "/(install|http_module)\\.cpp$")
endif()
add_library(upmerge_online STATIC ${ONLINE_SOURCES})
target_link_libraries(upmerge_online PUBLIC upmerge_sim PRIVATE upmerge_warnings)
if(NOT EMSCRIPTEN)
  find_package(PkgConfig REQUIRED)
  if(NOT TARGET PkgConfig::HTTPLIB)
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  endif()
  target_link_libraries(upmerge_online PRIVATE ${CMAKE_DL_LIBS})
  add_library(upmerge_http MODULE src/online/httplib_transport.cpp src/online/http_module_entry.cpp)
  target_include_directories(upmerge_http PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(upmerge_http PRIVATE PkgConfig::HTTPLIB upmerge_warnings)
  set_target_properties(upmerge_http PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden)
  # The game's --games-server.
  target_link_libraries(upmerge PRIVATE upmerge_online)
  add_dependencies(upmerge upmerge_http)
  # Where the installed game looks for it from bin/ (online/http_module.h).
  install(TARGETS upmerge_http LIBRARY DESTINATION lib/upmerge)
  target_compile_definitions(upmerge PRIVATE UPMERGE_VERSION="${PROJECT_VERSION}")
endif()
