# Sourced by scripts/web: builds the browser (wasm) copies of the game's libraries from Debian's own source
# packages, once per machine. Everything lives under build/web-deps/:
#   apt/      a private APT configuration with a deb-src entry for the system's own Debian mirror
#   src/      the unpacked source packages
#   prefix/   the installed wasm libraries (what the game's web build links)
#   stamps/   one file per library built; delete one to rebuild that library
#   em-cache/ a writable copy of emscripten's frozen system-library cache
# QUILLO_WEB_DEPS puts the whole folder elsewhere (a cache shared by several clones). Needs QUILLO_ROOT set. Build logs go to build/web-deps/logs/<lib>.log.

WEB_DEPS="${QUILLO_WEB_DEPS:-$QUILLO_ROOT/build/web-deps}"
WEB_PREFIX="$WEB_DEPS/prefix"
WEB_JOBS="${QUILLO_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# (each library builds with the machine's jobs; SDL2's configure is serial whatever the count)

# emscripten's environment: a writable cache (Debian's is frozen) and node's modules where emscripten looks.
web_env() {
  export EM_CACHE="$WEB_DEPS/em-cache"
  export EM_FROZEN_CACHE=""
  export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
  if [ ! -d "$EM_CACHE/sysroot" ]; then
    mkdir -p "$WEB_DEPS"
    rm -rf "$EM_CACHE.tmp"
    cp -r /usr/share/emscripten/cache "$EM_CACHE.tmp" && mv "$EM_CACHE.tmp" "$EM_CACHE"
  fi
}

# A private APT setup that can fetch source packages without touching the system's sources.
web_apt_setup() {
  local a="$WEB_DEPS/apt"
  [ -f "$a/apt.conf" ] && [ -f "$a/updated" ] && return 0
  mkdir -p "$a/state/lists/partial" "$a/cache/archives/partial" "$a/etc"
  local uri
  uri=$(grep -hE '^URIs:.*debian/?$' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n1 | awk '{print $2}')
  [ -z "$uri" ] && uri=$(grep -hE '^deb .*/debian/? bookworm' /etc/apt/sources.list 2>/dev/null | head -n1 | awk '{print $2}')
  [ -z "$uri" ] && uri="http://deb.debian.org/debian"
  cat >"$a/etc/sources.list" <<SRC
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri bookworm-updates main
SRC
  cat >"$a/apt.conf" <<CONF
Dir::State "$a/state";
Dir::State::status "/var/lib/dpkg/status";
Dir::Cache "$a/cache";
Dir::Etc::SourceList "$a/etc/sources.list";
Dir::Etc::SourceParts "$a/etc/none";
CONF
  mkdir -p "$a/etc/none"
  APT_CONFIG="$a/apt.conf" apt-get update -qq >"$a/update.log" 2>&1 || { cat "$a/update.log" >&2; return 1; }
  touch "$a/updated"
}

# web_fetch_source PKG: unpacks Debian's source package PKG under src/PKG/ and prints its folder
web_fetch_source() {
  local pkg=$1
  local dir="$WEB_DEPS/src/$pkg"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && APT_CONFIG="$WEB_DEPS/apt/apt.conf" apt-get source -qq "$pkg") >"$WEB_DEPS/logs/$pkg-source.log" 2>&1 ||
      { tail -n 20 "$WEB_DEPS/logs/$pkg-source.log" >&2; return 1; }
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

# web_cmake_lib NAME PKG [cmake args...]: configure, build and install one CMake library
web_cmake_lib() {
  local name=$1 pkg=$2
  shift 2
  [ -f "$WEB_DEPS/stamps/$name" ] && return 0
  echo "web deps: building $name" >&2
  local src
  src=$(web_fetch_source "$pkg") || return 1
  local b="$WEB_DEPS/work/$name" log="$WEB_DEPS/logs/$name.log"
  rm -rf "$b"
  {
    emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" \
      -DCMAKE_PREFIX_PATH="$WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" &&
      cmake --build "$b" -j "$WEB_JOBS" && cmake --install "$b"
  } >"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "web deps: $name failed (log $log)" >&2; return 1; }
  touch "$WEB_DEPS/stamps/$name"
}

web_openssl() {
  [ -f "$WEB_DEPS/stamps/openssl" ] && return 0
  echo "web deps: building openssl" >&2
  local src log="$WEB_DEPS/logs/openssl.log"
  src=$(web_fetch_source openssl) || return 1
  {
    cd "$src" &&
      emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-sock no-tests \
        --prefix="$WEB_PREFIX" --openssldir="$WEB_PREFIX/ssl" --libdir=lib &&
      sed -i 's/^CROSS_COMPILE=.*/CROSS_COMPILE=/' Makefile &&
      emmake make -j "$WEB_JOBS" build_libs &&
      emmake make install_dev
  } >"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "web deps: openssl failed (log $log)" >&2; return 1; }
  touch "$WEB_DEPS/stamps/openssl"
}

# Header-only libraries that the game's web build takes from the host's Debian packages unchanged.
web_headers() {
  [ -f "$WEB_DEPS/stamps/headers" ] && return 0
  mkdir -p "$WEB_PREFIX/include"
  cp -r /usr/include/glm "$WEB_PREFIX/include/" && cp -r /usr/include/stb "$WEB_PREFIX/include/" &&
    touch "$WEB_DEPS/stamps/headers"
}

web_build_deps() {
  mkdir -p "$WEB_DEPS/stamps" "$WEB_DEPS/logs" "$WEB_PREFIX"
  web_env || return 1
  web_apt_setup || return 1
  web_headers || return 1
  web_cmake_lib sdl2 libsdl2 -DSDL_THREADS=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF || return 1
  web_cmake_lib freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON || return 1
  web_cmake_lib sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF || return 1
  web_cmake_lib sdl2_mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=ON -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_FLAC_DRFLAC=ON \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF || return 1
  web_cmake_lib sdl2_image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF || return 1
  web_cmake_lib box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF || return 1
  web_cmake_lib fmt fmtlib -DFMT_TEST=OFF -DFMT_DOC=OFF || return 1
  web_cmake_lib spdlog spdlog -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
    -DSPDLOG_BUILD_BENCH=OFF || return 1
  web_cmake_lib nlohmann_json nlohmann-json3 -DJSON_BuildTests=OFF || return 1
  web_openssl || return 1
}

# emscripten, Chromium and node with npm from Debian's packages, and the pinned npm packages of the browser
# test (tests/web/package-lock.json). Fails loudly: the browser test must not pass for want of a browser.
web_install_tools() {
  local missing=() p
  for p in emscripten chromium; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}" >&2
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq >/dev/null || { echo "apt-get update failed" >&2; return 1; }
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" dpkg-dev >/dev/null ||
      { echo "apt-get install failed for: ${missing[*]}" >&2; return 1; }
  fi
  command -v dpkg-source >/dev/null 2>&1 || {
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get install -y -qq --no-install-recommends dpkg-dev >/dev/null || return 1
  }
  local t="$QUILLO_ROOT/tests/web"
  if [ ! -f "$t/node_modules/puppeteer-core/package.json" ] ||
    [ "$t/package-lock.json" -nt "$t/node_modules/.package-lock.json" ]; then
    (cd "$t" && npm ci --no-audit --no-fund --loglevel=error >/dev/null) ||
      { echo "npm ci failed in $t" >&2; return 1; }
  fi
}
