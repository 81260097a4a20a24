# Helper functions: numbers, files and texts, scene trees, geometry, rigid bodies, build symbols,
# and the component that stacks a UI camera onto the main camera.
list(APPEND FOUNDATION_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Define.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DoubleHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OverlayCameraSetter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransformHelper.cpp
)
# FileHelper reports read failures through the debug log, which itself uses the singletons
# here: CMake resolves this cycle between the two static libraries at link time.
list(APPEND FOUNDATION_LIBS brelka_platform_physics brelka_platform_render brelka_platform_ui brelka_diagnostics OpenSSL::Crypto)
