# Writes a C++ source that holds page.js and page.css as two strings.
file(READ ${SCRIPT} script)
file(READ ${STYLE} style)
file(WRITE ${OUTPUT}
  "// Generated from tools/zelvmap/page.js and page.css; do not edit.\n"
  "#include \"tools/zelvmap/html_page.h\"\n"
  "const char* const kPageScript = R\"zelvmapjs(${script})zelvmapjs\";\n"
  "const char* const kPageStyle = R\"zelvmapcss(${style})zelvmapcss\";\n")
