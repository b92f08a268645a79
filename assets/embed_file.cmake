# Writes a C++ source that holds the bytes of one file as a read-only array.
#
#   cmake -DINPUT=<file> -DOUTPUT=<source.cpp> -DSYMBOL=<name> -P embed_file.cmake
#
# The source defines, in namespace assets::data,
#   extern const unsigned char <name>[];       the file's bytes
#   extern const std::size_t <name>_size;      their count
# Both are const objects with constant initialisers, so they land in the
# executable's read-only data.
foreach(arg INPUT OUTPUT SYMBOL)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "embed_file.cmake needs -D${arg}=...")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
if(hex_length EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty; an embedded picture needs at least one byte")
endif()
math(EXPR size "${hex_length} / 2")

# Sixteen bytes to a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line_of_bytes)
string(REGEX REPLACE "(${line_of_bytes})" "\\1\n    " bytes "${bytes}")

get_filename_component(input_name "${INPUT}" NAME)
set(source "// Generated at build time from ${input_name} by embed_file.cmake; do not edit.
#include <cstddef>

namespace assets::data {

extern const unsigned char ${SYMBOL}[];
extern const std::size_t ${SYMBOL}_size;

const unsigned char ${SYMBOL}[${size}] = {
    ${bytes}
};
const std::size_t ${SYMBOL}_size = ${size};

}  // namespace assets::data
")

file(WRITE "${OUTPUT}" "${source}")
