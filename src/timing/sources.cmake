# Frame-driven timers and their updater.
list(APPEND TIMING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Timer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimerExtensions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimerPool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimerUpdater.cpp
)
