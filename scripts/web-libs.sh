#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_ttf, SDL2_mixer with Ogg Vorbis,
# FreeType, HarfBuzz, ICU's common library, OpenSSL's libcrypto) for WebAssembly, from Debian 12's
# own source packages, into a cache outside the checkout.
#
# The sources come through an apt configuration of our own (its own deb-src list, state and cache
# folders), so the system's apt set-up is left as it is. The cache folder is keyed by the
# Emscripten version; inside it each library is built once per
# source version and recipe, and the libraries that do not depend on each other build side by side.
#
# usage: scripts/web-libs.sh            prints the prefix holding include/, lib/ and share/ on its last line
# SHARDLANDS_WEB_CACHE overrides the cache folder (default ~/.cache/shardlands-web).
set -euo pipefail

JOBS=${SHARDLANDS_WEB_JOBS:-$(nproc)}
EMCC_VERSION=$(emcc --version 2>/dev/null | head -1 | sed -n 's/.*) \([0-9][0-9.]*\).*/\1/p')
[ -n "$EMCC_VERSION" ] || EMCC_VERSION=$(emcc -dumpversion)
CACHE=${SHARDLANDS_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/shardlands-web}
ROOT=$CACHE/emscripten-$EMCC_VERSION
PREFIX=$ROOT/prefix
SRC=$ROOT/src
LOGS=$ROOT/logs
APT=$CACHE/apt
mkdir -p "$PREFIX/lib/pkgconfig" "$PREFIX/include" "$SRC" "$LOGS" \
  "$APT/state/lists/partial" "$APT/cache/archives/partial" "$APT/preferences.d"

say() { echo "web-libs: $*" >&2; }

# Debian's emscripten needs Debian's node modules (acorn) and must not hand configure checks
# to node with flags node 20 rejects.
export NODE_PATH=/usr/share/nodejs
export EM_NODE_JS=${EM_NODE_JS:-/usr/bin/node}
EMULATOR="-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch"

# ---- sources through our own apt configuration -------------------------------------------------
cat >"$APT/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
APT_OPTS=(-o "Dir::Etc::sourcelist=$APT/sources.list" -o "Dir::Etc::sourceparts=-"
  -o "Dir::State=$APT/state" -o "Dir::Cache=$APT/cache"
  -o "Dir::Etc::preferencesparts=$APT/preferences.d" -o "APT::Get::List-Cleanup=0"
  -o "Debug::NoLocking=1")

# name of the source package for each library we build
declare -A PKG=(
  [sdl2]=libsdl2 [ttf]=libsdl2-ttf [mixer]=libsdl2-mixer [freetype]=freetype
  [harfbuzz]=harfbuzz [icu]=icu [crypto]=openssl [ogg]=libogg [vorbis]=libvorbis
)
declare -A VER

lists_fresh() { [ -n "$(find "$APT/state/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null | head -1)" ]; }
if ! lists_fresh; then
  say "reading Debian's source package lists (our own apt configuration)"
  apt-get "${APT_OPTS[@]}" update -q >"$LOGS/apt-update.log" 2>&1 || {
    tail -20 "$LOGS/apt-update.log" >&2; say "apt-get update failed"; exit 1; }
fi
for lib in "${!PKG[@]}"; do
  v=$(apt-cache "${APT_OPTS[@]}" showsrc "${PKG[$lib]}" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
  [ -n "$v" ] || { say "no source package ${PKG[$lib]} in Debian's lists"; exit 1; }
  VER[$lib]=$v
done

# a library's stamp names its source version and a digest of the recipe that built it
done_stamp() {
  local recipe
  recipe=$( (declare -f "build_$1"; echo "${CMAKE_COMMON[*]}") | sha256sum | cut -c1-12)
  echo "$PREFIX/.built-$1-${VER[$1]}-$recipe"
}
is_built() { [ -f "$(done_stamp "$1")" ]; }

# unpacks the source of $1 into $SRC/$1 (once per version) and prints the folder
fetch() {
  local lib=$1 dir=$SRC/$1-${VER[$1]}
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir/dl"
    (cd "$dir/dl" && apt-get "${APT_OPTS[@]}" source -q "${PKG[$lib]}=${VER[$lib]}" >"$LOGS/fetch-$lib.log" 2>&1) || {
      tail -20 "$LOGS/fetch-$lib.log" >&2; say "could not fetch ${PKG[$lib]} ${VER[$lib]}"; return 1; }
    local unpacked
    unpacked=$(find "$dir/dl" -mindepth 1 -maxdepth 1 -type d | head -1)
    mv "$unpacked" "$dir/tree" && rm -rf "$dir/dl"
    touch "$dir/.unpacked"
  fi
  echo "$dir/tree"
}

CMAKE_COMMON=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
  -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$EMULATOR" -DCMAKE_POLICY_DEFAULT_CMP0074=NEW
  -DCMAKE_C_FLAGS="-O2 -fwasm-exceptions" -DCMAKE_CXX_FLAGS="-O2 -fwasm-exceptions")
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig
export PKG_CONFIG_PATH=

cmake_lib() { # lib, source folder, options...
  local lib=$1 tree=$2
  shift 2
  rm -rf "$tree/_web"
  emcmake cmake -S "$tree" -B "$tree/_web" "${CMAKE_COMMON[@]}" "$@"
  cmake --build "$tree/_web" -j "$JOBS"
  cmake --install "$tree/_web"
}

build_sdl2() {
  local t; t=$(fetch sdl2)
  cmake_lib sdl2 "$t" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}
build_freetype() {
  local t; t=$(fetch freetype)
  cmake_lib freetype "$t" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_harfbuzz() {
  local t; t=$(fetch harfbuzz)
  cmake_lib harfbuzz "$t" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF
}
# SDL2_ttf and SDL2_mixer write no pkg-config file for a static build: ours name what they link.
write_pc() { # file name version libs
  cat >"$PREFIX/lib/pkgconfig/$1.pc" <<EOF
prefix=$PREFIX
Name: $2
Description: $2 (WebAssembly, static)
Version: $3
Requires: sdl2
Cflags: -I\${prefix}/include/SDL2
Libs: -L\${prefix}/lib $4
EOF
}
build_ttf() {
  local t; t=$(fetch ttf)
  cmake_lib ttf "$t" -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON
  write_pc SDL2_ttf SDL2_ttf "${VER[ttf]%%+*}" "-lSDL2_ttf -lharfbuzz -lfreetype"
}
build_ogg() {
  local t; t=$(fetch ogg)
  cmake_lib ogg "$t" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
}
build_vorbis() {
  local t; t=$(fetch vorbis)
  cmake_lib vorbis "$t" -DBUILD_TESTING=OFF
}
build_mixer() {
  local t; t=$(fetch mixer)
  cmake_lib mixer "$t" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=VORBISFILE \
    -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_INSTALL=ON
  write_pc SDL2_mixer SDL2_mixer "${VER[mixer]%%+*}" "-lSDL2_mixer -lvorbisfile -lvorbis -logg"
}
build_icu() {
  # Only ICU's common library is built (line breaking needs no more). A cross build asks for a
  # configured native tree; Debian's source brings the data archive ready-made, and icupkg (to cut
  # it down to what line breaking reads) is the system's, from icu-devtools.
  local t; t=$(fetch icu)
  local src=$t/source native=$t/_native web=$t/_web
  rm -rf "$native" "$web" && mkdir -p "$native" "$web/lib" "$web/stubdata"
  (cd "$native" && "$src/configure" --disable-tests --disable-samples --disable-extras && make config/icucross.mk config/icucross.inc)
  (cd "$web" && emconfigure "$src/configure" --host=wasm32-unknown-linux --with-cross-build="$native" \
      --enable-static --disable-shared --disable-tools --disable-tests --disable-samples \
      --disable-extras --disable-icuio --disable-layoutex --with-data-packaging=archive \
      CFLAGS="-O2 -fwasm-exceptions" CXXFLAGS="-O2 -fwasm-exceptions" \
    && emmake make -j "$JOBS" -C stubdata && emmake make -j "$JOBS" -C common)
  mkdir -p "$PREFIX/include/unicode" "$PREFIX/share/icu"
  cp "$src"/common/unicode/*.h "$PREFIX/include/unicode/"
  cp "$web/lib/libicuuc.a" "$PREFIX/lib/"
  cp "$web/stubdata/libicudata.a" "$PREFIX/lib/libicudata.a" 2>/dev/null || cp "$web/lib/libicudata.a" "$PREFIX/lib/"
  cp "$src"/data/in/icudt*l.dat "$PREFIX/share/icu/"
  local v=${VER[icu]%%-*}
  cat >"$PREFIX/lib/pkgconfig/icu-uc.pc" <<EOF
prefix=$PREFIX
Name: icu-uc
Description: ICU common library (WebAssembly, data loaded at run time)
Version: $v
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -licuuc -licudata
EOF
}
build_crypto() {
  local t; t=$(fetch crypto)
  (cd "$t" && CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads no-shared \
      no-dso no-engine no-sock no-ui-console no-tests no-afalgeng no-async no-secure-memory \
      --prefix="$PREFIX" -O2 -fwasm-exceptions \
    && make -j "$JOBS" build_generated && make -j "$JOBS" libcrypto.a)
  mkdir -p "$PREFIX/include/openssl"
  cp "$t"/include/openssl/*.h "$PREFIX/include/openssl/"
  cp "$t/libcrypto.a" "$PREFIX/lib/"
  local v=${VER[crypto]%%-*}
  cat >"$PREFIX/lib/pkgconfig/libcrypto.pc" <<EOF
prefix=$PREFIX
Name: libcrypto
Description: OpenSSL's libcrypto (WebAssembly)
Version: $v
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lcrypto
EOF
}

# the library file each recipe must leave in $PREFIX/lib: a recipe that stops half-way (bash does
# not stop a function called as a condition at its first failing command) is caught by its absence
declare -A OUTPUT=(
  [sdl2]=libSDL2.a [ttf]=libSDL2_ttf.a [mixer]=libSDL2_mixer.a [freetype]=libfreetype.a
  [harfbuzz]=libharfbuzz.a [icu]=libicuuc.a [crypto]=libcrypto.a [ogg]=libogg.a [vorbis]=libvorbisfile.a
)

# builds $1 unless it is in the cache, logging to its own file
build() {
  local lib=$1
  is_built "$lib" && return 0
  say "building $lib ${VER[$lib]} (log: $LOGS/$lib.log)"
  local t0=$SECONDS
  rm -f "$PREFIX/lib/${OUTPUT[$lib]}"
  if "build_$lib" >"$LOGS/$lib.log" 2>&1 && [ -f "$PREFIX/lib/${OUTPUT[$lib]}" ]; then
    touch "$(done_stamp "$lib")"
    say "built $lib in $((SECONDS - t0)) s"
  else
    tail -30 "$LOGS/$lib.log" >&2
    say "building $lib failed; the whole log is $LOGS/$lib.log"
    return 1
  fi
}

# chains of libraries that depend on each other; the chains build side by side
failed=0
run_side_by_side() { # each argument is a chain of libraries, "a b c" built in that order
  local pids=() chain
  for chain in "$@"; do
    (for lib in $chain; do build "$lib" || exit 1; done) & pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
}
# unpack first (apt-get source is not safe to run many times at once on one cache)
for lib in "${!PKG[@]}"; do is_built "$lib" || fetch "$lib" >/dev/null; done
run_side_by_side "sdl2" "freetype harfbuzz" "ogg vorbis" "icu" "crypto"
[ "$failed" = 0 ] && run_side_by_side "ttf" "mixer"
[ "$failed" = 0 ] || { say "some libraries did not build"; exit 1; }
say "every library is built (${PREFIX})"
echo "$PREFIX"
