# The layering inside game/ (written up at the top of game/README.md):
#   - a model (a *Feature, *Refs, *Ref or *Settings header, an Enum* header,
#     or one of the shared models below) includes engine/ and other models
#     only;
#   - logic (everything else) may include any model, and logic of its own
#     subsystem folder, but never another subsystem's logic.
# Run as: cmake -DROOT=<repo> -P CheckGameBoundaries.cmake
set(shared_models
    Buttons Wallet MoneysRevard ProgressKeys StoredData GameSettings _GameSettings EffectsType APIData ServerData
    SquadLimits NotificationsLogic GoogleAdMobController Integration)

function(mp_game_kind path out)
  get_filename_component(name "${path}" NAME_WE)
  if(name MATCHES "(Feature|Refs|Ref|Settings)$" OR name MATCHES "^Enum")
    set(${out} model PARENT_SCOPE)
    return()
  endif()
  list(FIND shared_models "${name}" i)
  if(i GREATER -1)
    set(${out} model PARENT_SCOPE)
  else()
    set(${out} logic PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/game/*.h" "${ROOT}/game/*.cpp")
set(bad "")
foreach(f ${files})
  string(REGEX MATCH "^game/([^/]+)/" _ "${f}")
  set(sub "${CMAKE_MATCH_1}")
  get_filename_component(dir "${f}" DIRECTORY)
  get_filename_component(stem "${f}" NAME_WE)
  mp_game_kind("${f}" kind)
  file(STRINGS "${ROOT}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/")
  foreach(l ${lines})
    string(REGEX MATCH "\"(game/[^\"]+)\"" _ "${l}")
    set(inc "${CMAKE_MATCH_1}")
    get_filename_component(inc_dir "${inc}" DIRECTORY)
    get_filename_component(inc_stem "${inc}" NAME_WE)
    if(inc_dir STREQUAL dir AND inc_stem STREQUAL stem)
      continue()  # a file's own header
    endif()
    string(REGEX MATCH "^game/([^/]+)/" _ "${inc}")
    set(inc_sub "${CMAKE_MATCH_1}")
    mp_game_kind("${inc}" inc_kind)
    if(kind STREQUAL "model" AND inc_kind STREQUAL "logic")
      list(APPEND bad "${f}: a model includes logic: ${inc}")
    elseif(kind STREQUAL "logic" AND inc_kind STREQUAL "logic" AND NOT inc_sub STREQUAL sub)
      list(APPEND bad "${f}: logic includes another subsystem's logic: ${inc}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "game/ layering broken (see game/README.md):\n${text}")
endif()
