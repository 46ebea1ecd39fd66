# The frame clock alone: pelundario_app would pull in the whole game.
pelundario_test(frame_clock_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/frame_clock_test.cpp ${PROJECT_SOURCE_DIR}/src/app/frame_clock.cpp
  LIBS pelundario_platform)
