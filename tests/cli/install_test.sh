#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that both programs land in bin/ and that the
# installed userauth runs there.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for program in userauth Project1; do
  [[ -x $prefix/bin/$program ]] || { echo "no $program in $prefix/bin" >&2; exit 1; }
done
version=$("$prefix/bin/userauth" --version)
[[ $version == "userauth "* ]] || { echo "installed userauth says: $version" >&2; exit 1; }
