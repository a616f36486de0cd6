#!/usr/bin/env bash
# Every text of the program that Qt translates has its zh_CN translation: lupdate, run over the
# sources into a copy of the translation file, finds nothing new or unfinished.
# Usage: translations_complete_test.sh LUPDATE SOURCE_DIR
set -euo pipefail
lupdate=$1 source=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$source/src/app/translations/Project1_zh_CN.ts" "$dir/"
"$lupdate" -silent -no-obsolete -locations none "$source/src/app" -ts "$dir/Project1_zh_CN.ts"
if grep -q 'type="unfinished"' "$dir/Project1_zh_CN.ts"; then
  echo "texts without a zh_CN translation:"
  grep -B1 'type="unfinished"' "$dir/Project1_zh_CN.ts" | grep '<source>'
  exit 1
fi
echo "every text has its zh_CN translation"
