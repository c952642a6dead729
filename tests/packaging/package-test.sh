#!/usr/bin/env bash
# The Debian package from end to end: scripts/package builds it; lintian finds no errors in it;
# it holds the program, the content, the menu entry, the metainfo, the icons and the manual
# page, and the entry and the metainfo validate; unpacked into an empty folder and started from
# another one, with no source tree known to it, the program finds its content under the
# installed prefix, plays the demo timeline headless and writes its save in the XDG data folder.
#   package-test.sh SOURCE_DIR BUILD_DIR
# Exits 77 (skipped) when the packaging tools are not installed.
set -euo pipefail
src="$1"
build="$2"

missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "skipped: ${missing[*]} not installed (scripts/setup installs them)"
  exit 77
fi

fail() { echo "package test: $*" >&2; exit 1; }

deb=$("$src/scripts/package" "$build" | tail -1)
[[ -f "$deb" ]] || fail "scripts/package made no .deb"
echo "built $deb"

lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

contents=$(dpkg-deb -c "$deb")
for path in ./usr/games/skipperhop ./usr/share/games/skipperhop/project.json \
            ./usr/share/games/skipperhop/demo/demo.json \
            ./usr/share/applications/org.skipperhop.SkipperHop.desktop \
            ./usr/share/metainfo/org.skipperhop.SkipperHop.metainfo.xml \
            ./usr/share/icons/hicolor/48x48/apps/org.skipperhop.SkipperHop.png \
            ./usr/share/icons/hicolor/256x256/apps/org.skipperhop.SkipperHop.png \
            ./usr/share/man/man6/skipperhop.6.gz ./usr/share/doc/skipperhop/copyright; do
  grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libbullet fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || fail "Depends ($depends) names no $lib"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root" "$work/elsewhere" "$work/home" "$work/xdg"
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/org.skipperhop.SkipperHop.desktop" ||
  fail "the desktop entry does not validate"
appstreamcli validate --no-net \
  "$work/root/usr/share/metainfo/org.skipperhop.SkipperHop.metainfo.xml" ||
  fail "the metainfo does not validate"

program="$work/root/usr/games/skipperhop"
if grep -qa -- "$src/content" "$program"; then fail "the packaged program knows the source tree"; fi
cd "$work/elsewhere"
"$program" --version | grep -qx "skipperhop [0-9.]*" || fail "--version prints no version"
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/xdg" \
  "$program" --headless --input "$work/root/usr/share/games/skipperhop/demo/demo.json" \
  --trace trace.jsonl || fail "the installed program did not play the demo"
grep -q "\"content\":\"$work/root/usr/share/games/skipperhop\"" trace.jsonl ||
  fail "the run did not use the installed content: $(head -1 trace.jsonl)"
grep -q '"kind":"end"' trace.jsonl || fail "the demo did not run to its end"
[[ -s "$work/xdg/skipperhop/SkipperHop.save" ]] || fail "no save in the XDG data folder"
[[ -z "$(ls -A "$work/home")" ]] || fail "the run wrote under HOME instead of XDG_DATA_HOME"
echo "package test: all checks passed"
