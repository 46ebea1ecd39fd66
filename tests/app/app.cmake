# The game screens, the headless run and the command line, driven in process
# through the headless platform.
pelundario_test(app_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/game_dir.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/screens_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/end_screens_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/endless_music_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/replays_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/data_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/trace_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/shortest_double_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/event_loop_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/replay_input_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/window_left_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/attract_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/data_paths_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/settings_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/controls_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/options_screen_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/versus_setup_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/options_layout_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/key_hints_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pause_quit_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/versus_screens_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/versus_computer_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/language_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/name_editor_test.cpp
  LIBS pelundario_app)
# The languages whose catalogs the build compiles, for the tests that every
# one of them fits its screens.
list(JOIN PELUNDARIO_LANGUAGES "," languages_text)
target_compile_definitions(app_test PRIVATE PELUNDARIO_LANGUAGES="${languages_text}")
if(TARGET pelundario_catalogs)
  add_dependencies(app_test pelundario_catalogs)
endif()
# The runs read the pictures and songs of the built game folder.
add_dependencies(app_test pelundario)

# The executable itself, run as a player or a script would.
pelundario_test(app_cli_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_dir.cpp ${CMAKE_CURRENT_SOURCE_DIR}/cli_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/man_pages_test.cpp
  LIBS pelundario_platform)
target_compile_definitions(app_cli_test PRIVATE PELUNDARIO_VERSION_TEXT="${PROJECT_VERSION}"
  PELUNDARIO_INSTALLED_DATA="${PELUNDARIO_DATA_DIR}")
add_dependencies(app_cli_test pelundario pelundario-mml)

# Not a test: plays the games stored in tests/replays/ (run it in the game
# folder with tests/replays as its argument to refresh them).
add_executable(pelundario_replay_bot ${PROJECT_SOURCE_DIR}/tests/replays/replay_bot.cpp)
target_link_libraries(pelundario_replay_bot PRIVATE pelundario_app)
