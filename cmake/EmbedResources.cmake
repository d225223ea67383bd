# ui_embed_resources(<target> IDS <ids header> SCRIPT <resource script>)
# Embeds a program's resource script and its ids header into <target>, so the script and terminal
# dialog backends draw the very templates the Windows build compiles.
function(ui_embed_resources target)
  cmake_parse_arguments(ARG "" "IDS;SCRIPT" "" ${ARGN})
  get_filename_component(ids "${ARG_IDS}" ABSOLUTE)
  get_filename_component(script "${ARG_SCRIPT}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded_resources.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DIDS=${ids} -DSCRIPT=${script} -DOUT=${out}
            -P "${PROJECT_SOURCE_DIR}/cmake/EmbedResourcesScript.cmake"
    DEPENDS "${ids}" "${script}" "${PROJECT_SOURCE_DIR}/cmake/EmbedResourcesScript.cmake"
    COMMENT "Embedding ${ARG_SCRIPT}")
  target_sources(${target} PRIVATE "${out}")
endfunction()
