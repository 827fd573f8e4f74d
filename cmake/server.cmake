# upmerge-server, the online leaderboard: on the game and its replays (no SDL), its HTTP/JSON by
# cpp-httplib, its data in PostgreSQL through libpq, display names checked with ICU, tokens hashed
# with OpenSSL.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(OpenSSL REQUIRED)

file(GLOB_RECURSE SERVER_SOURCES CONFIGURE_DEPENDS src/server/*.cpp)
add_library(upmerge_server STATIC ${SERVER_SOURCES})
target_link_libraries(upmerge_server PUBLIC upmerge_sim PkgConfig::HTTPLIB PkgConfig::LIBPQ
                      ICU::uc ICU::i18n OpenSSL::Crypto PRIVATE CLI11::CLI11 upmerge_warnings)
target_compile_definitions(upmerge_server PRIVATE
  UPMERGE_LEADERBOARD_ID="${UPMERGE_LEADERBOARD_ID}")
upmerge_precompile(upmerge_server <nlohmann/json.hpp> src/engine/runtime.h)

add_executable(upmerge-server src/server_main.cpp)
target_link_libraries(upmerge-server PRIVATE upmerge_server upmerge_warnings)
target_compile_definitions(upmerge-server PRIVATE UPMERGE_VERSION="${PROJECT_VERSION}")

if(UPMERGE_TESTS)
  target_link_libraries(upmerge_tests PRIVATE upmerge_server)
  # Against a PostgreSQL cluster of their own and the real server on 127.0.0.1; they skip (77)
  # where PostgreSQL is not installed, outside CI.
  file(GLOB SERVER_TESTS CONFIGURE_DEPENDS tests/server/test_*.py)
  foreach(script ${SERVER_TESTS})
    get_filename_component(name ${script} NAME_WE)
    string(REGEX REPLACE "^test_" "" name "${name}")
    add_test(NAME server.${name}
             COMMAND ${Python3_EXECUTABLE} ${script} --server $<TARGET_FILE:upmerge-server>
                     --game $<TARGET_FILE:upmerge>)
    set_tests_properties(server.${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
  endforeach()
endif()

