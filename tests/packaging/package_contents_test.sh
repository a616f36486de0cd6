#!/usr/bin/env bash
# Makes the Debian package from the build (cpack) and checks what it holds: the stripped
# programs, the desktop files, a man page per program, userauth's completion, the machine's
# settings file as a conffile, the dependencies dpkg-shlibdeps found.
# Usage: package_contents_test.sh BUILD_DIR
set -euo pipefail
build=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$dir" >"$dir/cpack.log" 2>&1 ||
  { cat "$dir/cpack.log"; exit 1; }
deb=$(echo "$dir"/authenticate-client_*_amd64.deb)
[[ -f $deb ]] || { echo "no package in $dir"; ls "$dir"; exit 1; }

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$dir/files"
for file in /usr/bin/Project1 /usr/bin/userauth \
  /usr/share/applications/org.example.AuthenticateClient.desktop \
  /usr/share/metainfo/org.example.AuthenticateClient.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/Project1.svg \
  /usr/share/icons/hicolor/48x48/apps/Project1.png \
  /usr/share/man/man1/Project1.1.gz /usr/share/man/man1/userauth.1.gz \
  /usr/share/bash-completion/completions/userauth \
  /usr/share/doc/authenticate-client/copyright /usr/share/doc/authenticate-client/changelog.gz \
  /etc/xdg/AuthenticateClient/settings.ini; do
  grep -qxF "$file" "$dir/files" || fail "no $file"
done
[[ $(dpkg-deb -f "$deb" Depends) == *libqt6widgets6*libxml2* ]] ||
  fail "Depends: $(dpkg-deb -f "$deb" Depends)"
[[ $(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles) == /etc/xdg/AuthenticateClient/settings.ini ]] ||
  fail "conffiles: $(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles)"

dpkg-deb -x "$deb" "$dir/root"
for program in Project1 userauth; do
  [[ $(file -b "$dir/root/usr/bin/$program") == *", stripped"* ]] || fail "$program is not stripped"
  zcat "$dir/root/usr/share/man/man1/$program.1.gz" >"$dir/$program.1"
  grep -q '^\.TH ' "$dir/$program.1" || fail "$program.1 is no man page"
  # The page names the settings files as every user has them, not the build machine's.
  grep -q '~/.config/AuthenticateClient/settings.ini' "$dir/$program.1" ||
    fail "$program.1 does not name ~/.config/AuthenticateClient/settings.ini"
done
"$dir/root/usr/bin/userauth" --version | grep -q '^userauth ' || fail "the packaged userauth does not run"
[[ $failures -eq 0 ]] || exit 1
echo "package: all checks passed"
