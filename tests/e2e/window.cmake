# The window on desktops of several sizes, under Xvfb (and openbox where a
# window manager has to grant fullscreen and move the focus): its scale,
# fullscreen and back, the pause when the player leaves, Ctrl+Q and the close
# box. Uses the title test's close and compare tools.
find_package(X11 REQUIRED)
add_executable(wm_fullscreen wm_fullscreen.cpp)
target_link_libraries(wm_fullscreen PRIVATE X11::X11)
foreach(case scale2 scale2-depth16 scale5 fullscreen leave)
  add_test(NAME e2e_window_${case}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/window_e2e.sh ${e2e_game}
      $<TARGET_FILE:title_close> $<TARGET_FILE:title_compare> $<TARGET_FILE:wm_fullscreen>
      ${case})
  set_tests_properties(e2e_window_${case} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 90)
endforeach()
