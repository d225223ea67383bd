# Writes OUT: a C++ source that registers the texts of IDS and SCRIPT with the dialog framework.
file(READ "${IDS}" ids_text)
file(READ "${SCRIPT}" script_text)
set(delim "mt_rc_")
file(WRITE "${OUT}" "// Generated from ${SCRIPT}; do not edit.\n#include \"ui/dialog_template.h\"\n\nnamespace {\n"
  "const char kIds[] = R\"${delim}(${ids_text})${delim}\";\n"
  "const char kScript[] = R\"${delim}(${script_text})${delim}\";\n"
  "const bool kRegistered = (ui::RegisterEmbeddedResources(kIds, kScript), true);\n}  // namespace\n")
