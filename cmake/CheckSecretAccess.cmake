# A credential's text is read only where the services' clients are started:
# engine/services/ (and the tests). Fails on any other file that includes
# the one reader, engine/services/SecretAccess.h.
# Run as: cmake -DROOT=<repo> -P CheckSecretAccess.cmake
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp" "${ROOT}/game/*.h"
     "${ROOT}/game/*.cpp" "${ROOT}/content/*.h" "${ROOT}/content/*.cpp" "${ROOT}/app/*.h" "${ROOT}/app/*.cpp")
set(bad "")
foreach(f ${files})
  if(f MATCHES "^engine/services/")
    continue()
  endif()
  file(STRINGS "${ROOT}/${f}" lines REGEX "#[ \t]*include[ \t]*[\"<]engine/services/SecretAccess\\.h")
  if(lines)
    list(APPEND bad "${f}")
  endif()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "credentials read outside engine/services:\n${text}")
endif()
