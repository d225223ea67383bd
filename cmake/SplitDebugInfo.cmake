# The shipped programs carry no debug sections: after the link their symbols go to a file beside
# them (Moravel.exe -> Moravel.debug), the program is stripped and names that file, so a crash
# address from a user's machine can still be read with `addr2line -e Moravel.debug ADDRESS` (or gdb,
# which finds the file through the link).
option(MT_SPLIT_DEBUG_INFO "Strip the shipped programs and keep their symbols in a .debug file beside them" OFF)
if(MT_SPLIT_DEBUG_INFO)
  # Line tables for our own code too (the code made is the same with or without them).
  target_compile_options(project_options INTERFACE -g)
endif()

# mt_split_debug_info(TARGET): does the above for TARGET when MT_SPLIT_DEBUG_INFO is on.
function(mt_split_debug_info target)
  if(NOT MT_SPLIT_DEBUG_INFO)
    return()
  endif()
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "MT_SPLIT_DEBUG_INFO needs objcopy (CMAKE_OBJCOPY)")
  endif()
  # Relative names: the link records the bare file name, found beside the program.
  set(debug_file $<TARGET_FILE_BASE_NAME:${target}>.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}> ${debug_file}
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${debug_file} $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Keeping the symbols of ${target} in ${debug_file} and stripping it"
    VERBATIM)
endfunction()
