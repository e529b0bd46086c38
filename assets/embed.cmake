# Writes INPUT as the C++ array backgroundBmp, with its length beside it.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR length "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
  "// Generated from assets/background.bmp; do not edit.\n"
  "#include \"assets/background.h\"\n\n"
  "const unsigned char backgroundBmp[] = {\n${bytes}\n};\n"
  "const uint32_t backgroundBmpLength = ${length};\n")
