# Writes the page, one file: SHELL with the style sheet STYLE, the tone
# worklet's source WORKLET, its WebAssembly TONE_MODULE, the program's
# script SCRIPT and its WebAssembly GAME_MODULE written in where their
# markers stand, to OUTPUT. The modules go in as hexadecimal digits, which
# gzip packs about 13 KB smaller than base64 would (its 6-bit digits break up
# the bytes' patterns); the page decodes them itself.
cmake_minimum_required(VERSION 3.25)
file(READ ${SHELL} page)
file(READ ${STYLE} style)
file(READ ${WORKLET} worklet)
file(READ ${TONE_MODULE} tone_module HEX)
file(READ ${SCRIPT} script)
file(READ ${GAME_MODULE} game_module HEX)
string(REPLACE "/* page style */" "${style}" page "${page}")
string(REPLACE "/* tone worklet */" "${worklet}" page "${page}")
string(REPLACE "@TONE_MODULE@" "${tone_module}" page "${page}")
string(REPLACE "@GAME_MODULE@" "${game_module}" page "${page}")
string(REPLACE "{{{ SCRIPT }}}" "<script>\n${script}</script>" page "${page}")
file(WRITE ${OUTPUT}.new "${page}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
