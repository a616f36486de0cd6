#!/usr/bin/env bash
# Packs the programs of a cross build for Windows users: the installer (Debian's NSIS, 64-bit
# Unicode target) and a zip of the programs for portable use, into the build folder. Signs the
# programs, the installer and its uninstaller with osslsigncode when AUTH_SIGN_PKCS12 names a
# PKCS#12 code-signing certificate (its passphrase in the file AUTH_SIGN_PASSFILE, if any; a
# time-stamp server in AUTH_SIGN_TIMESTAMP, if any); without one it says so and signs nothing.
# Usage: package.sh BUILD_DIR (holding dist/ and CMakeCache.txt)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cached CMAKE_PROJECT_VERSION)
publisher=$(cached AUTH_COMPANY)
[[ -n $version && -n $publisher ]] || { echo "no version or company in $build/CMakeCache.txt" >&2; exit 1; }
name=AuthenticateClient-$version

sign_args=()
if [[ -n ${AUTH_SIGN_PKCS12:-} ]]; then
  sign=$build/sign.sh
  # The command NSIS runs on the installer and the uninstaller, and this script on the programs.
  {
    echo '#!/usr/bin/env bash'
    echo 'set -euo pipefail'
    printf 'args=(sign -pkcs12 %q -n %q -h sha256)\n' "$AUTH_SIGN_PKCS12" "Authenticate Client"
    [[ -n ${AUTH_SIGN_PASSFILE:-} ]] && printf 'args+=(-readpass %q)\n' "$AUTH_SIGN_PASSFILE"
    [[ -n ${AUTH_SIGN_TIMESTAMP:-} ]] && printf 'args+=(-ts %q)\n' "$AUTH_SIGN_TIMESTAMP"
    echo 'osslsigncode "${args[@]}" -in "$1" -out "$1.signed" >/dev/null'
    echo 'mv "$1.signed" "$1"'
  } >"$sign"
  chmod +x "$sign"
  for program in "$build"/dist/*.exe; do "$sign" "$program"; done
  sign_args=(-DSIGN="$sign")
  echo "Signed with $AUTH_SIGN_PKCS12" >&2
else
  echo "Not signed: AUTH_SIGN_PKCS12 names no code-signing certificate" >&2
fi

makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DPUBLISHER="$publisher" \
  -DDIST="$build/dist" -DICON="$here/../../src/app/desktop/Project1.ico" \
  -DOUTFILE="$build/$name-setup.exe" "${sign_args[@]}" "$here/installer/AuthenticateClient.nsi" >&2

# The zip: the programs in a folder of the product's name.
rm -rf "$build/zip" "$build/$name-windows-x64.zip"
mkdir -p "$build/zip/$name"
cp "$build"/dist/*.exe "$build/zip/$name/"
(cd "$build/zip" && zip -qr "$build/$name-windows-x64.zip" "$name")
rm -rf "$build/zip"
echo "$build/$name-setup.exe"
echo "$build/$name-windows-x64.zip"
