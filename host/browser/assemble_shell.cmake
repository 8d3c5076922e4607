# Writes the page's shell: SHELL with the style sheet STYLE, the tone
# worklet's source WORKLET and its WebAssembly MODULE (as hexadecimal
# digits) written in where their markers stand, to OUTPUT.
file(READ ${SHELL} shell)
file(READ ${STYLE} style)
file(READ ${WORKLET} worklet)
file(READ ${MODULE} module HEX)
string(REPLACE "/* page style */" "${style}" shell "${shell}")
string(REPLACE "/* tone worklet */" "${worklet}" shell "${shell}")
string(REPLACE "@TONE_MODULE@" "${module}" shell "${shell}")
file(WRITE ${OUTPUT}.new "${shell}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
