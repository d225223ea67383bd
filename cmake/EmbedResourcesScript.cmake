# Writes OUT: a C++ source that registers the compiled resource file RES with the dialog framework.
file(READ "${RES}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# 16 bytes a line
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
file(SIZE "${RES}" size)
file(WRITE "${OUT}" "// Generated from ${RES}; do not edit.\n#include \"ui/dialog_template.h\"\n\nnamespace {\n"
  "const std::uint8_t kResources[${size}] = {\n${bytes}};\n"
  "const bool kRegistered = (ui::RegisterEmbeddedResources(kResources, sizeof kResources), true);\n}  // namespace\n")
