"""Reads JSON Lines on standard input with Python's json module, one object per line, and
prints for each: its AuthID and UserID as the hex of their UTF-8 bytes, then "record" or
"no-record" or the error's kind. Exits 1 at the first line that is not one JSON object."""
import json
import sys

for number, line in enumerate(sys.stdin.buffer.read().split(b"\n")[:-1], 1):
    try:
        item = json.loads(line.decode("utf-8"))
        assert isinstance(item, dict)
        if "error" in item:
            outcome = item["error"]["kind"]
        else:
            outcome = "record" if item["record"] else "no-record"
        print(item["AuthID"].encode().hex(), item.get("UserID", "").encode().hex(), outcome)
    except Exception as error:  # any fault of the line is the finding
        print("line %d: %r: %s" % (number, line, error))
        sys.exit(1)
