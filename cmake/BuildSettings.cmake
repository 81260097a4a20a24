# Build settings: compiled into one generated header (brelka/BuildSettings.h) and nowhere else.
set(BRELKA_SAVE_PASSPHRASE "kipa.brelk" CACHE STRING "Pass phrase of the save files")
option(BRELKA_DEVELOPMENT_BUILD "Development build: cheats and debug tools are on" ON)
option(BRELKA_LOG_ENABLE "Debug log: write Log and LogWarning messages" OFF)
option(BRELKA_LOG_DEBUG_ENABLE "Debug log: write LogDebug messages (LogError and LogException are always written)" ON)
option(BRELKA_LOG_SAVE_FILE "Debug log: write Debug.log in the persistent data folder" ON)

# The game's accounts at its analytics services and its ad network. Placeholders of the right
# form; a release build sets its own values on the command line.
set(BRELKA_TALKINGDATA_APP_ID "3F2A9C41D07B4E56A8C1B2D3E4F50617" CACHE STRING "TalkingData app id (32 upper-case hex)")
set(BRELKA_ADJUST_APP_TOKEN "k3v9x2m4q7ra" CACHE STRING "Adjust app token (12 lower-case letters and digits)")
set(BRELKA_FACEBOOK_APP_ID "204815613970214" CACHE STRING "Facebook app id (15 digits)")
set(BRELKA_ANYTHINK_APP_KEY "6d1f0c9a4b3e2d7c8a5f1e0b9c4d3a2e" CACHE STRING "AnyThink app key (32 lower-case hex)")
set(BRELKA_ANYTHINK_APP_ID "a5f1c0e9d8b7a6" CACHE STRING "AnyThink app id (14 lower-case hex)")
set(BRELKA_ANYTHINK_REWARD_ID "b60c1d2e3f4a5b" CACHE STRING "AnyThink rewarded-video placement (14 lower-case hex)")
set(BRELKA_ANYTHINK_INTERSTITIAL_ID "c71d2e3f4a5b6c" CACHE STRING "AnyThink interstitial placement (14 lower-case hex)")
# Which ad back end the game installs at start: the publisher bridge, or the local ad network
# told to fill every ad, fail it, or have the player skip it.
set(BRELKA_AD_NETWORK "bridge" CACHE STRING "Ad back end: bridge, fill, fail or skip")
set_property(CACHE BRELKA_AD_NETWORK PROPERTY STRINGS bridge fill fail skip)

foreach(flag BRELKA_DEVELOPMENT_BUILD BRELKA_LOG_ENABLE BRELKA_LOG_DEBUG_ENABLE BRELKA_LOG_SAVE_FILE)
  if(${flag})
    set(${flag}_VALUE true)
  else()
    set(${flag}_VALUE false)
  endif()
endforeach()
set(BRELKA_ASSETS_DIR ${CMAKE_SOURCE_DIR}/assets CACHE PATH "Assets folder the game reads resources from")

set(BRELKA_GENERATED_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
set(BRELKA_SETTINGS_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${BRELKA_SETTINGS_DIR}/brelka/BuildSettings.h @ONLY)
add_library(brelka_settings INTERFACE)
target_include_directories(brelka_settings INTERFACE ${BRELKA_SETTINGS_DIR})
