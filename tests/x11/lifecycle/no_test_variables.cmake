# Fails when PROGRAM holds a name of a test variable (the program users run
# must read none), or when REFERENCE, the same program built with its test
# hooks, lacks one (the check would then prove nothing).
foreach(variable SKINCLOCK_END_TRACE SKINCLOCK_FATAL_BOX_TIMEOUT_MS)
  file(STRINGS ${PROGRAM} found REGEX ${variable})
  if(found)
    message(FATAL_ERROR "${PROGRAM} names ${variable}")
  endif()
  file(STRINGS ${REFERENCE} found REGEX ${variable})
  if(NOT found)
    message(FATAL_ERROR "${REFERENCE} does not name ${variable}")
  endif()
endforeach()
