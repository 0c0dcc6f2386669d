# Writes OUTPUT, a header defining VORLATCH_BUILD_IDENTITY: VERSION, "+" and the commit the
# sources are at, "-dirty" when tracked files differ from it, "+unknown" outside a repository.
# The file is rewritten only when the identity changes, so an unchanged tree rebuilds nothing.
set(identity "${VERSION}+unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short=12 HEAD
    WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE result OUTPUT_VARIABLE commit
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(result EQUAL 0 AND commit MATCHES "^[0-9a-f]+$")
    set(identity "${VERSION}+${commit}")
    execute_process(COMMAND "${GIT_EXECUTABLE}" diff --quiet HEAD --
      WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE dirty ERROR_QUIET)
    if(NOT dirty EQUAL 0)
      string(APPEND identity "-dirty")
    endif()
  endif()
endif()
set(content "// Written by cmake/build_identity.cmake at build time.\n#define VORLATCH_BUILD_IDENTITY \"${identity}\"\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
