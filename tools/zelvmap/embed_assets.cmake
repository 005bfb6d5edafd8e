# Writes a C++ source that holds the page's script (page_view.js, then
# page.js, which uses the view) and page.css as two strings.
file(READ ${VIEW_SCRIPT} view_script)
file(READ ${SCRIPT} script)
file(READ ${STYLE} style)
file(WRITE ${OUTPUT}
  "// Generated from tools/zelvmap/page_view.js, page.js and page.css; do not edit.\n"
  "#include \"tools/zelvmap/html_page.h\"\n"
  "const char* const kPageScript = R\"zelvmapjs(${view_script}${script})zelvmapjs\";\n"
  "const char* const kPageStyle = R\"zelvmapcss(${style})zelvmapcss\";\n")
