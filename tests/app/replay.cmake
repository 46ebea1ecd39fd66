# The replay format on its own; replay.cpp is compiled in directly so the test
# needs nothing of the game but the file layer.
pelundario_test(replay_test
  SOURCES ${PROJECT_SOURCE_DIR}/src/app/run/replay.cpp ${PROJECT_SOURCE_DIR}/src/app/key_names.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/replay_test.cpp
  LIBS pelundario_platform)
