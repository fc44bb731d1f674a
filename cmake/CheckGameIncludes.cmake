# Fails the build when game code reaches SDL, Box2D or SQLite directly: the game talks to the
# engine's own headers only. Run as `cmake -DGAME_DIR=... -P CheckGameIncludes.cmake`.
file(GLOB_RECURSE sources "${GAME_DIR}/*.h" "${GAME_DIR}/*.cpp")
set(offenders "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|SDL2/|box2d/|sqlite3)")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH shown "${GAME_DIR}/.." "${source}")
    string(APPEND offenders "  ${shown}: ${line}\n")
  endforeach()
endforeach()
if(offenders)
  message(FATAL_ERROR "game code includes a library the engine wraps; use the engine's headers:\n${offenders}")
endif()
