#!/usr/bin/env bash
# Installs everything Tidemoor needs to build and test on Debian 12, idempotently.
#
# Debian packages come through apt-get. SDL3 is taken from the system when
# pkg-config finds 3.2 or newer; otherwise Debian 13's source package is
# fetched with `apt-get source`, built once and installed into a cached prefix
# outside the work tree (printed by `scripts/setup.sh --print-prefix`).
set -euo pipefail

SDL_MIN=3.2.0
CACHE_ROOT=${TDM_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tidemoor}
SDL_PREFIX=$CACHE_ROOT/sdl3
TRIXIE_SOURCES=/etc/apt/sources.list.d/tidemoor-trixie-src.sources

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache python3 dpkg-dev
  # The second compiler the tree is kept building with.
  clang-14
  # The linker the build takes when it is installed (cmake/TdmBuildSpeed.cmake).
  mold
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev zlib1g-dev libstb-dev libmpg123-dev
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libpcre2-dev
  # OpenSSL's digests, the yardstick of the digest benchmarks.
  libssl-dev
  # Tools the tests use to make and check fixtures.
  imagemagick unshield pngcheck python3-jsonschema binutils ffmpeg sox icoutils jq
  # The fixture's bitmap fonts are rasterised from DejaVu Sans (Condensed) through PIL.
  fonts-dejavu-core fonts-dejavu-extra python3-pil
  # The game's window tests run the real program on a virtual X display.
  xvfb xauth xdotool
  # What SDL3 is built against: X11 video, ALSA and PulseAudio sound.
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxfixes-dev libxi-dev
  libxss-dev libxtst-dev libasound2-dev libpulse-dev
)

log() { printf 'setup: %s\n' "$*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

system_sdl_ok() {
  pkg-config --atleast-version="$SDL_MIN" sdl3 2>/dev/null
}

cached_sdl_ok() {
  [ -f "$SDL_PREFIX/.tidemoor-complete" ] &&
    PKG_CONFIG_PATH="$SDL_PREFIX/lib/pkgconfig" pkg-config --atleast-version="$SDL_MIN" sdl3 2>/dev/null
}

if [ "${1:-}" = "--print-prefix" ]; then
  if system_sdl_ok; then echo ""; else echo "$SDL_PREFIX"; fi
  exit 0
fi

install_packages() {
  local missing=()
  local p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return
  fi
  log "installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# A line on standard error every minute while a long step runs, so that a
# quiet build is not mistaken for a hang. One ticker at a time.
TICKER_PID=
start_ticker() {
  local what=$1
  (
    minutes=0
    while sleep 60; do
      minutes=$((minutes + 1))
      printf 'setup: still %s (%d min so far)\n' "$what" "$minutes" >&2
    done
  ) &
  TICKER_PID=$!
  trap stop_ticker EXIT
}

stop_ticker() {
  if [ -n "$TICKER_PID" ]; then
    kill "$TICKER_PID" 2>/dev/null || true
    wait "$TICKER_PID" 2>/dev/null || true
    TICKER_PID=
  fi
}

# The mirror of the machine's own Debian entries, so no host name lives here.
debian_mirror() {
  local uri
  uri=$(grep -hE '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null |
        awk '{print $2}' | grep -E '/debian/?$' | head -n 1 || true)
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^(https?|ftp):/) { print $i; exit } }' \
          /etc/apt/sources.list | grep -E '/debian/?$' | head -n 1 || true)
  fi
  [ -n "$uri" ] || { log "no Debian mirror found in the apt sources"; exit 1; }
  echo "$uri"
}

build_sdl() {
  local mirror work src
  mirror=$(debian_mirror)
  if [ ! -f "$TRIXIE_SOURCES" ]; then
    log "adding the trixie source entry ($TRIXIE_SOURCES)"
    printf 'Types: deb-src\nURIs: %s\nSuites: trixie\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$mirror" | as_root tee "$TRIXIE_SOURCES" >/dev/null
    as_root apt-get update -qq
  fi
  work=$(mktemp -d "${TMPDIR:-/tmp}/tidemoor-sdl3.XXXXXX")
  trap 'rm -rf "$work"' RETURN
  log "SDL3 is built once from source; fetching and building it takes about ten minutes (later runs reuse it)"
  start_ticker "fetching and building SDL3"
  log "fetching the libsdl3 source package"
  (cd "$work" && apt-get source -qq libsdl3/trixie >/dev/null 2>&1) ||
    (cd "$work" && apt-get source -qq libsdl3 >/dev/null)
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'libsdl3-*' | head -n 1)
  [ -n "$src" ] || { stop_ticker; log "the libsdl3 source package did not unpack"; exit 1; }
  log "building SDL3 into $SDL_PREFIX"
  rm -rf "$SDL_PREFIX"
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$SDL_PREFIX" -DCMAKE_INSTALL_LIBDIR=lib "${launcher[@]}" \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF -DSDL_TEST_LIBRARY=OFF \
    -DSDL_X11=ON -DSDL_OFFSCREEN=ON -DSDL_DUMMYVIDEO=ON -DSDL_WAYLAND=OFF -DSDL_KMSDRM=OFF \
    -DSDL_VULKAN=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_GPU=OFF -DSDL_RENDER_GPU=OFF \
    -DSDL_ALSA=ON -DSDL_PULSEAUDIO=ON -DSDL_DISKAUDIO=ON -DSDL_DUMMYAUDIO=ON \
    -DSDL_PIPEWIRE=OFF -DSDL_JACK=OFF -DSDL_SNDIO=OFF -DSDL_IBUS=OFF \
    -DSDL_LIBUDEV=OFF -DSDL_DBUS=OFF >"$work/configure.log" 2>&1 ||
    { stop_ticker; tail -c 4000 "$work/configure.log" >&2; exit 1; }
  cmake --build "$work/build" >"$work/build.log" 2>&1 ||
    { stop_ticker; tail -c 4000 "$work/build.log" >&2; exit 1; }
  stop_ticker
  cmake --install "$work/build" >/dev/null
  touch "$SDL_PREFIX/.tidemoor-complete"
}

install_packages
if system_sdl_ok; then
  log "using the system SDL3 $(pkg-config --modversion sdl3)"
elif cached_sdl_ok; then
  log "using the cached SDL3 in $SDL_PREFIX"
else
  build_sdl
  log "SDL3 $(PKG_CONFIG_PATH="$SDL_PREFIX/lib/pkgconfig" pkg-config --modversion sdl3) installed in $SDL_PREFIX"
fi
