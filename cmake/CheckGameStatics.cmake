# Game state lives in the world (Scene::World()), never in a static: two
# worlds in one process must not hear each other. Fails on
#   - a static (or thread_local) data declaration under game/ that is not
#     const or constexpr: class members, function locals and file-level ones;
#   - any writable data symbol of the game namespace in the built library
#     (.data or .bss), which also catches namespace-level variables.
# Run as: cmake -DROOT=<repo> [-DLIB=<libmp_game.a> -DNM=<nm>] -P CheckGameStatics.cmake
set(bad "")
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/game/*.h" "${ROOT}/game/*.cpp")
foreach(f ${files})
  file(STRINGS "${ROOT}/${f}" lines REGEX "(^|[ \t])(static|thread_local)[ \t]")
  foreach(l ${lines})
    if(l MATCHES "^[ \t]*//" OR l MATCHES "static_assert|static_cast")
      continue()
    endif()
    if(l MATCHES "(static|thread_local)[ \t]+(inline[ \t]+)?(constexpr|const)[ \t]")
      continue()
    endif()
    # A declaration whose name is followed by a parameter list is a function.
    string(REGEX REPLACE "[=;{].*$" "" head "${l}")
    if(head MATCHES "\\(")
      continue()
    endif()
    string(REPLACE ";" "" l "${l}")
    string(STRIP "${l}" l)
    list(APPEND bad "${f}: ${l}")
  endforeach()
endforeach()

if(LIB AND NM)
  get_filename_component(out "${LIB}.symbols.txt" ABSOLUTE)
  execute_process(COMMAND "${NM}" -C --format=sysv "${LIB}" OUTPUT_FILE "${out}" RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot list the symbols of ${LIB}")
  endif()
  file(STRINGS "${out}" rows REGEX "^game::.*\\|[ ]*\\.(bss|data)[^|]*$")
  foreach(row ${rows})
    if(row MATCHES "rel\\.ro[^|]*$")
      continue()
    endif()
    string(REGEX REPLACE "\\|.*$" "" name "${row}")
    string(REGEX MATCH "[^|]*$" section "${row}")
    list(APPEND bad "${LIB}: writable game data symbol ${name} (${section})")
  endforeach()
endif()

if(bad)
  list(REMOVE_DUPLICATES bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "mutable statics with game state (keep them per world, see engine/core/WorldState.h):\n${text}")
endif()
