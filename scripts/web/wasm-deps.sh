#!/usr/bin/env bash
# Builds the wasm libraries the web build links (SDL2 with its Emscripten backends, SDL2_mixer
# with WAV and its bundled dr_mp3 only, zlib, libpng, pugixml) with Debian's emscripten from
# Debian's source packages, into a cache folder named after this file's hash: while the recipe
# is unchanged, later runs reuse it. Prints the prefix (include/, lib/, lib/pkgconfig/) on its
# last line. Needs scripts/web/deps.sh first (emscripten, dpkg-dev, the deb-src entry).
# Usage: scripts/web/wasm-deps.sh [--print-dir]   JOBS=N sets the build's parallelism.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
# The recipe: this file and the answers of SDL's configure checks it hands over.
HASH=$(cat "$HERE/wasm-deps.sh" "$HERE/sdl2-emscripten-checks.cmake" | sha256sum | cut -c1-12)
CACHE=${PICNIC_WASM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/picnic}/wasm-$HASH
if [ "${1:-}" = "--print-dir" ]; then echo "$CACHE"; exit 0; fi
if [ -f "$CACHE/done" ]; then echo "$CACHE"; exit 0; fi

JOBS=${JOBS:-$(nproc)}
# emcc needs Debian's node modules (acorn); a node from elsewhere does not look there.
export NODE_PATH=/usr/share/nodejs
mkdir -p "$(dirname "$CACHE")"
# Built beside the cache and moved into place at the end, so an interrupted run leaves no half
# prefix behind that a later run would take for a finished one.
W=$(mktemp -d "$(dirname "$CACHE")/build.XXXXXX")
trap 'rm -rf "$W"' EXIT
P=$W/prefix; S=$W/src; L=$W/logs
mkdir -p "$P/lib/pkgconfig" "$P/include" "$P/share/cmake" "$S" "$L"
step() {
  local name=$1; shift
  local t0; t0=$(date +%s)
  if ! "$@" > "$L/$name.log" 2>&1; then
    echo "wasm-deps: step '$name' failed; the end of its log:" >&2
    tail -n 30 "$L/$name.log" >&2
    exit 1
  fi
  echo "wasm-deps: $name $(( $(date +%s) - t0 )) s" >&2
}

# The versions of Debian 12's main archive (the security archive serves no sources). apt checks
# the downloads against the signed Sources index, dpkg-source checks the tarballs against the .dsc.
cd "$S"
step fetch apt-get source -qq --download-only libsdl2=2.26.5+dfsg-1 libsdl2-mixer=2.6.2+dfsg-2 \
  zlib=1:1.2.13.dfsg-1 libpng1.6=1.6.39-2+deb12u5 pugixml=1.13-0.2
for f in *.dsc; do step "unpack-${f%%_*}" dpkg-source -x "$f"; done

EMCMAKE=(emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$P")

# SDL2: its CMake knows Emscripten (video, audio, joystick, power, filesystem; threads off). Its
# three hundred configure checks, each a test compile, take minutes: their answers for this
# emscripten are given beforehand (sdl2-emscripten-checks.cmake), and any check they miss still runs.
cd "$S"/libsdl2-2.26.5+dfsg
step sdl2-configure "${EMCMAKE[@]}" -C "$HERE/sdl2-emscripten-checks.cmake" -S . -B build-em \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
step sdl2-build sh -c "cmake --build build-em -j $JOBS && cmake --install build-em"

# zlib: its CMakeLists needs win32/zlib1.rc (gone from the +dfsg tarball) and renames zconf.h;
# the fifteen sources compile directly.
cd "$S"/zlib-1.2.13.dfsg && mkdir -p obj-em
step zlib sh -c 'for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite inflate infback inftrees inffast trees uncompr zutil; do
  emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c $f.c -o obj-em/$f.o || exit 1; done; emar rcs "$1"/lib/libz.a obj-em/*.o' sh "$P"
cp zlib.h zconf.h "$P/include/"
printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\nName: zlib\nDescription: zlib\nVersion: 1.2.13\nLibs: -L${libdir} -lz\nCflags: -I${includedir}\n' \
  "$P" > "$P/lib/pkgconfig/zlib.pc"

cd "$S"/libpng1.6-1.6.39
step png-configure "${EMCMAKE[@]}" -S . -B build-em -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_INCLUDE_DIR="$P/include" \
  -DZLIB_LIBRARY="$P/lib/libz.a" -DCMAKE_FIND_ROOT_PATH="$P"
step png-build sh -c "cmake --build build-em -j $JOBS && cmake --install build-em"

cd "$S"/pugixml-1.13
step pugixml-configure "${EMCMAKE[@]}" -S . -B build-em -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF
step pugixml-build sh -c "cmake --build build-em -j $JOBS && cmake --install build-em"

# SDL2_mixer: WAV and MP3 through the bundled dr_mp3; every external codec off.
cd "$S"/libsdl2-mixer-2.6.2+dfsg
step mixer-configure "${EMCMAKE[@]}" -S . -B build-em -DCMAKE_FIND_ROOT_PATH="$P" -DCMAKE_PREFIX_PATH="$P" \
  -DSDL2_DIR="$P/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
step mixer-build sh -c "cmake --build build-em -j $JOBS && cmake --install build-em"

# The installed prefix is relocated into the cache below: keep the .pc files relative to it.
# (The static SDL2_mixer installs no .pc file: write one.)
printf 'prefix=${pcfiledir}/../..\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\nName: SDL2_mixer\nDescription: SDL2_mixer (wav, dr_mp3)\nVersion: 2.6.2\nRequires: sdl2 >= 2.0.9\nLibs: ${libdir}/libSDL2_mixer.a\nCflags: -I${includedir}/SDL2\n' \
  > "$P/lib/pkgconfig/SDL2_mixer.pc"
for pc in "$P"/lib/pkgconfig/*.pc; do sed -i "s|^prefix=$P\$|prefix=\${pcfiledir}/../..|" "$pc"; done
grep -rl "$P" "$P"/lib/pkgconfig "$P"/lib/cmake 2>/dev/null | xargs -r sed -i "s|$P|$CACHE|g"

rm -rf "$S"
mkdir -p "$P/logs" && cp "$L"/*.log "$P/logs/"
touch "$P/done"
rm -rf "$CACHE"
mv "$P" "$CACHE"
echo "$CACHE"
