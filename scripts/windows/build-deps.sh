#!/usr/bin/env bash
# Builds the picture libraries for Windows, static, from Debian's own source
# packages: giflib, libpng and libjpeg-turbo, cross-compiled with MinGW-w64
# into <prefix> (include/, lib/). zlib is Debian's libz-mingw-w64-dev.
#
#   scripts/windows/build-deps.sh <prefix>
#
# The sources come through apt with a private configuration (its own source
# list, lists and cache under the download cache); the system's apt sources are
# not touched. Downloads are kept in $CLOCK_WINDOWS_CACHE (default
# ~/.cache/skinclock-windows) and a finished prefix is stamped, so a second run
# returns at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
prefix=${1:?usage: build-deps.sh <prefix>}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
cache=${CLOCK_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skinclock-windows}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${CLOCK_JOBS:-4}
packages=(giflib libpng1.6 libjpeg-turbo)

# The stamp names what the prefix was built from: this script and the toolchain.
stamp_id=$(cat "$0" "$toolchain" | sha256sum | cut -c1-16)
stamp=$prefix/.built-$stamp_id
if [ -e "$stamp" ]; then
  exit 0
fi

# Several runs (test.sh, engineers' own builds) may share one cache.
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9

# --- Debian source packages, fetched once ------------------------------------
apt_dir=$cache/apt
sources=$cache/sources
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" "$sources"
if [ ! -e "$sources/.fetched" ]; then
  # The same mirror as the machine's own packages, as source packages.
  uri=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
  uri=${uri:-http://deb.debian.org/debian}
  cat >"$apt_dir/sources.list.d/debian-src.sources" <<SRC
Types: deb-src
URIs: $uri
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
            -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
            -o APT::Sandbox::User=root)
  apt-get "${apt_opts[@]}" -qq update
  (cd "$sources" && apt-get "${apt_opts[@]}" -qq source --download-only "${packages[@]}")
  touch "$sources/.fetched"
fi

# --- Unpack (Debian's patches applied) ----------------------------------------
work=$prefix/.build
rm -rf "$work"
mkdir -p "$work"
for dsc in "$sources"/*.dsc; do
  (cd "$work" && dpkg-source -q -x --no-check "$dsc" >/dev/null)
done
src_of() { find "$work" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n1; }

cmake_cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib"
             -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)
zlib=/usr/x86_64-w64-mingw32/lib/libz.a

# giflib has only a Makefile upstream: its library is eight C files.
giflib=$(src_of giflib)
cat >"$giflib/CMakeLists.txt" <<'CML'
cmake_minimum_required(VERSION 3.16)
project(giflib C)
add_library(gif STATIC dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c
            openbsd-reallocarray.c quantize.c)
install(TARGETS gif ARCHIVE DESTINATION lib)
install(FILES gif_lib.h DESTINATION include)
CML
cmake -S "$giflib" -B "$work/giflib-build" "${cmake_cross[@]}" -Wno-dev >/dev/null
cmake --build "$work/giflib-build" -j"$jobs" --target install >/dev/null

libpng=$(src_of libpng1.6)
cmake -S "$libpng" -B "$work/libpng-build" "${cmake_cross[@]}" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$zlib" -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include >/dev/null
cmake --build "$work/libpng-build" -j"$jobs" --target install >/dev/null

jpeg=$(src_of libjpeg-turbo)
simd=ON
command -v nasm >/dev/null || simd=OFF
cmake -S "$jpeg" -B "$work/jpeg-build" "${cmake_cross[@]}" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD="$simd" -Wno-dev >/dev/null
cmake --build "$work/jpeg-build" -j"$jobs" --target install >/dev/null

# Only the libraries and headers are wanted; the build trees, the tools and
# the documentation go.
rm -rf "$work" "$prefix/bin" "$prefix/share" "$prefix/doc"
rm -f "$prefix"/.built-*
touch "$stamp"
