# The online match played from a versus replay on both sides in one
# process, over a link in memory.
pelundario_test(online_run_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_dir.cpp ${CMAKE_CURRENT_SOURCE_DIR}/online_run_test.cpp
  LIBS pelundario_app
  LABELS net)

# The window's side of the online match, both sides in one process.
pelundario_test(online_versus_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_dir.cpp ${CMAKE_CURRENT_SOURCE_DIR}/online_versus_test.cpp
  LIBS pelundario_app
  LABELS net)

# The versus setup screen's online rows in a whole game, over links in memory.
pelundario_test(online_setup_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_dir.cpp ${CMAKE_CURRENT_SOURCE_DIR}/online_setup_test.cpp
  LIBS pelundario_app
  LABELS net)
