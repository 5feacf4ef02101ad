#!/usr/bin/env bash
# qzdraw installed like a desktop program, checked from the outside: cmake --install into a
# DESTDIR, and the Debian package that CPack makes, unpacked into a folder of its own. Each copy
# must hold the executable, the game library, the content pack, the desktop file, the icon at
# every size and valid AppStream metainfo, and must run from where it was put, with its own pack.
#   check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
id=org.qzdraw.Qzdraw
fail() { echo "check-install: $*" >&2; exit 1; }

# The PNG's width and height, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }

check_tree() {  # ROOT PREFIX (the files are under ROOT/PREFIX)
  local root=$1 prefix=$2 p="$1$2"
  for f in bin/qzdraw share/qzdraw/pack/pack.list share/applications/$id.desktop share/metainfo/$id.metainfo.xml; do
    [ -e "$p/$f" ] || fail "$f is not installed under $p"
  done
  [ -n "$(find "$p/lib" -name libqzdraw.so)" ] || fail "libqzdraw.so is not installed"
  for size in 16 24 32 48 64 128 256 512; do
    icon="$p/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(png_size "$icon")"
  done
  desktop-file-validate "$p/share/applications/$id.desktop"
  appstreamcli validate --no-net "$p/share/metainfo/$id.metainfo.xml" >/dev/null ||
    appstreamcli validate --no-net "$p/share/metainfo/$id.metainfo.xml"

  "$p/bin/qzdraw" --version | grep -q "^qzdraw [0-9]" || fail "qzdraw --version"
  # With no --assets it must find the pack installed beside it, not the build's.
  local out="$root.run"
  mkdir -p "$out"
  HOME="$out/home" XDG_DATA_HOME="" "$p/bin/qzdraw" --headless --seconds 1 --screenshot "$out/shot.png" \
    2>"$out/log.txt" || { cat "$out/log.txt" >&2; fail "the installed qzdraw did not run"; }
  grep -q "assets '$p/share/qzdraw/pack/'" "$out/log.txt" || { cat "$out/log.txt" >&2; fail "it did not read its own pack"; }
  [ "$(png_size "$out/shot.png")" = "1334x750" ] || fail "no screenshot from the installed qzdraw"
  [ -d "$out/home/.local/share/qzdraw" ] || fail "it did not make its data folder in ~/.local/share/qzdraw"
}

DESTDIR="$work/dest" cmake --install "$build" >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
check_tree "$work/dest" "$prefix"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >/dev/null
deb=$(ls "$work"/deb/qzdraw_*.deb)
dpkg-deb -f "$deb" Package | grep -qx qzdraw || fail "the package is not called qzdraw"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"
dpkg-deb -x "$deb" "$work/deb-root"
check_tree "$work/deb-root" /usr
# Its dependencies resolve against this machine's package lists (a dry run: nothing is installed).
if command -v apt-get >/dev/null; then
  apt-get install -s "$deb" >"$work/apt.txt" 2>&1 || { cat "$work/apt.txt" >&2; fail "apt-get cannot install $deb"; }
fi
echo "check-install: the DESTDIR install and $(basename "$deb") are complete and run"
