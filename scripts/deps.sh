# Sourced by the other scripts: installs the Debian packages the game, its tools and its tests need,
# and only when something is missing (quiet when all is there).
QUILLO_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang clang-format libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libbox2d-dev libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev
  libcurl4-openssl-dev libssl-dev libicu-dev libstb-dev libdbus-1-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  libegl-mesa0 libgl1-mesa-dri fonts-noto-cjk fonts-dejavu-core
  librsvg2-bin mono-mcs mono-runtime
)

quillo_install_deps() {
  local missing=()
  local p
  for p in "${QUILLO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null || { echo "apt-get update failed" >&2; return 1; }
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || {
    echo "apt-get install failed for: ${missing[*]}" >&2
    return 1
  }
}

# Build and test parallelism: all cores, or QUILLO_JOBS when set (a machine shared with other builds).
quillo_jobs() {
  local n
  n=${QUILLO_JOBS:-$(nproc 2>/dev/null || echo 2)}
  echo "$n"
}

# configure + build one tree: quillo_build DIR BUILD_TYPE [extra cmake args...]
quillo_build() {
  local dir=$1 type=$2
  shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$QUILLO_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null || return 1
  else
    cmake "$dir" "$@" >/dev/null || return 1
  fi
  local targets=()
  local t
  for t in "${QUILLO_BUILD_TARGETS[@]}"; do targets+=(--target "$t"); done
  if ! cmake --build "$dir" -j "$(quillo_jobs)" "${targets[@]}" >"$dir/build.log" 2>&1; then
    grep -v '^\[[0-9]*/[0-9]*\]' "$dir/build.log" | head -n 150 >&2
    return 1
  fi
  return 0
}
