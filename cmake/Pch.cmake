# Precompiled headers: the heavy, rarely changing headers nearly every file
# pulls in (the standard library, glm, the JSON library). They halve a clean
# build, which matters for CI on two cores. MP_PCH=OFF builds without them.
option(MP_PCH "Use precompiled headers" ON)

set(MP_PCH_HEADERS
  <algorithm> <functional> <map> <memory> <optional> <string> <string_view>
  <vector> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)

function(mp_pch target)
  if(MP_PCH)
    target_precompile_headers(${target} PRIVATE ${MP_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# Shares the precompiled header of another target with the same flags.
function(mp_pch_reuse target from)
  if(MP_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

# Unity builds of the libraries (files merged in batches): a clean build
# compiles the shared headers and templates far fewer times. For the clean
# builds of the test command and CI; incremental work is quicker without.
option(MP_UNITY "Build the libraries as unity batches" OFF)
function(mp_unity target)
  if(MP_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()
