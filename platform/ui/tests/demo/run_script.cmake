# Runs PROGRAM (through EMULATOR when set) with DIALOG_SCRIPT=SCRIPT and the arguments ARGS
# (separated by |); checks the exit status against STATUS, standard output against the file EXPECTED
# and, with ERROR, that the program's error output contains ERROR.
set(ENV{DIALOG_SCRIPT} "${SCRIPT}")
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${args}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(EMULATOR AND status EQUAL 77)
  message(STATUS "skipped: the host cannot run this build's programs")
  return()
endif()
if(NOT status STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(EXPECTED)
  file(READ "${EXPECTED}" expected)
  if(NOT out STREQUAL expected)
    file(WRITE "${ACTUAL}" "${out}")
    message(FATAL_ERROR "the transcript differs from ${EXPECTED} (actual: ${ACTUAL})\n${out}\nstderr:\n${err}")
  endif()
endif()
if(ERROR)
  # The emulator may hand the program's standard error over on standard output.
  string(FIND "${out}${err}" "${ERROR}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "stderr lacks \"${ERROR}\":\n${err}")
  endif()
endif()
