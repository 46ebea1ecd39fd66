if(PELUNDARIO_SDL)
  # A whole game read from SDL's virtual joysticks: app, platform_sdl.
  pelundario_test(app_pad_test SDL
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_dir.cpp ${CMAKE_CURRENT_SOURCE_DIR}/pad_test.cpp
    LIBS pelundario_app pelundario_platform_sdl PkgConfig::SDL2)
  add_dependencies(app_pad_test pelundario)
endif()
