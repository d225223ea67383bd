# ui_embed_resources(<target> SCRIPT <resource script> [DEPENDS <files the script includes>...])
# Compiles a program's resource script with the resource compiler the Windows build uses (windres
# from MinGW-w64, also on Linux) and embeds the compiled resource file into <target>, so the script
# and terminal dialog backends read the very templates and strings Windows reads.
function(ui_embed_resources target)
  cmake_parse_arguments(ARG "" "SCRIPT" "DEPENDS" ${ARGN})
  if(CMAKE_RC_COMPILER)
    set(windres "${CMAKE_RC_COMPILER}")
  else()
    find_program(MT_WINDRES NAMES x86_64-w64-mingw32-windres i686-w64-mingw32-windres windres
                 DOC "windres of MinGW-w64: compiles the resource scripts of the Linux build" REQUIRED)
    set(windres "${MT_WINDRES}")
  endif()
  get_filename_component(script "${ARG_SCRIPT}" ABSOLUTE)
  get_filename_component(script_dir "${script}" DIRECTORY)
  set(depends "${script}")
  foreach(file IN LISTS ARG_DEPENDS)
    get_filename_component(file "${file}" ABSOLUTE)
    list(APPEND depends "${file}")
  endforeach()
  set(res "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.res")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded_resources.cpp")
  # The same flags as the Windows build's own compile of the script (cmake/WindowsResources.cmake).
  add_custom_command(
    OUTPUT "${res}"
    COMMAND "${windres}" -c 65001 -I "${script_dir}" -O res -i "${script}" -o "${res}"
    DEPENDS ${depends}
    WORKING_DIRECTORY "${script_dir}"
    COMMENT "Compiling ${ARG_SCRIPT} for embedding"
    VERBATIM)
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} "-DRES=${res}" "-DOUT=${out}" -P "${PROJECT_SOURCE_DIR}/cmake/EmbedResourcesScript.cmake"
    DEPENDS "${res}" "${PROJECT_SOURCE_DIR}/cmake/EmbedResourcesScript.cmake"
    COMMENT "Embedding ${ARG_SCRIPT}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
