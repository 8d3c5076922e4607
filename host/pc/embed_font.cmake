# Turns a gzipped PSF1 font of 256 glyphs, 16 rows each, into a C++ source
# that defines embeddedGlyphFont(). Run as
#   cmake -DFONT=<file.psf.gz> -DOUTPUT=<file.cpp> -DWORK=<scratch file> -P embed_font.cmake
execute_process(COMMAND gzip -dc "${FONT}" OUTPUT_FILE "${WORK}" RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
  message(FATAL_ERROR "${FONT}: cannot be unpacked with gzip")
endif()

# The PSF1 header: magic 36 04, a mode byte (bit 0 set means 512 glyphs) and
# the height of a glyph in bytes.
file(READ "${WORK}" header LIMIT 4 HEX)
string(SUBSTRING "${header}" 0 4 magic)
string(SUBSTRING "${header}" 4 2 mode)
string(SUBSTRING "${header}" 6 2 height)
math(EXPR has512 "0x${mode} & 1")
if(NOT magic STREQUAL "3604" OR NOT has512 EQUAL 0 OR NOT height STREQUAL "10")
  message(FATAL_ERROR "${FONT}: not a PSF1 font of 256 glyphs 16 rows high (header ${header})")
endif()

# The glyphs follow the header; a Unicode table may follow them.
file(READ "${WORK}" glyphs OFFSET 4 LIMIT 4096 HEX)
string(LENGTH "${glyphs}" digits)
if(NOT digits EQUAL 8192)
  message(FATAL_ERROR "${FONT}: ends inside its glyphs")
endif()

set(body "")
foreach(glyph RANGE 0 255)
  math(EXPR start "${glyph} * 32")
  string(SUBSTRING "${glyphs}" ${start} 32 rows)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," rows "${rows}")
  string(APPEND body "    {{${rows}}},\n")
endforeach()

get_filename_component(font_name "${FONT}" NAME)
file(WRITE "${OUTPUT}.new" "// Generated from ${font_name} at build time.
#include \"host/pc/glyph_font.h\"

namespace brimmel {

const GlyphFont& embeddedGlyphFont() {
  static constexpr GlyphFont kFont{{{
${body}  }}};
  return kFont;
}

}  // namespace brimmel
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new" "${WORK}")
