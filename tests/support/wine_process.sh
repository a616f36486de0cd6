#!/bin/sh
# Runs a Linux program for a Windows test under Wine, which can start a Linux process but can
# neither read its output, nor wait for it, nor end it. Two forms:
#   run STATUS_FILE COMMAND...          runs COMMAND to its end and writes its exit status to
#                                       STATUS_FILE;
#   serve PORT_FILE LIFETIME COMMAND... starts the server COMMAND, writes the first line of its
#                                       output (its port) to PORT_FILE and ends the server by its
#                                       id once PORT_FILE is removed or LIFETIME seconds passed.
# Files appear whole (written aside, then renamed), so the test never reads half a line.
PATH=/usr/local/bin:/usr/bin:/bin:$PATH
mode=$1 file=$2
shift 2
if [ "$mode" = run ]; then
  "$@" >/dev/null 2>&1
  echo $? >"$file.new" && mv "$file.new" "$file"
  exit 0
fi
lifetime=$1
shift
output=$file.output
"$@" >"$output" 2>/dev/null &
server=$!
tries=0
while [ ! -s "$output" ] && [ $tries -lt 300 ]; do sleep 0.1; tries=$((tries + 1)); done
head -n 1 "$output" >"$file.new" && mv "$file.new" "$file"
end=$(($(date +%s) + lifetime))
while [ -e "$file" ] && [ "$(date +%s)" -lt $end ]; do sleep 0.1; done
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -f "$output" "$file"
