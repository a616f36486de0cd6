#!/usr/bin/env python3
"""Prints the Debian archive this machine's apt is configured with, as the start of a source
line: "[signed-by=KEY] URI" (the option only where the entry names a key), or "URI".

debian-mirror.py [APT_DIR] [SUITE...]

Reads APT_DIR/sources.list and APT_DIR/sources.list.d/ (one-line *.list and deb822 *.sources
files; APT_DIR defaults to /etc/apt) and takes the first enabled entry with the "main" component
for one of the SUITEs (default: this machine's release, from /etc/os-release, and bookworm),
"-updates", "-backports" and "-security" suites aside. Exits 1, saying so, when there is none.
"""
import pathlib
import re
import sys


def release_codename():
    try:
        text = pathlib.Path("/etc/os-release").read_text()
    except OSError:
        return None
    found = re.search(r'^VERSION_CODENAME="?([^"\n]*)"?$', text, re.M)
    return found.group(1) if found else None


def one_line_entries(text):
    """(types, uris, suites, components, options) of each line of a one-line source list."""
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        options = {}
        found = re.match(r"^(\S+)\s+\[([^\]]*)\]\s*(.*)$", line)
        if found:
            kind, option_text, rest = found.groups()
            for option in option_text.split():
                name, _, value = option.partition("=")
                options[name.lower()] = value
        else:
            kind, _, rest = line.partition(" ")
        words = rest.split()
        if len(words) < 2:
            continue
        yield [kind], [words[0]], [words[1]], words[2:], options


def deb822_entries(text):
    """The same of each stanza of a deb822 .sources file."""
    stanzas = re.split(r"\n\s*\n", "\n".join(
        line for line in text.splitlines() if not line.lstrip().startswith("#")))
    for stanza in stanzas:
        fields = {}
        name = None
        for line in stanza.splitlines():
            if line[:1] in (" ", "\t") and name:
                fields[name] += " " + line.strip()
            elif ":" in line:
                name, _, value = line.partition(":")
                name = name.strip().lower()
                fields[name] = value.strip()
        if not fields or fields.get("enabled", "yes").lower() == "no":
            continue
        options = {}
        if "signed-by" in fields and not fields["signed-by"].startswith("-----"):
            options["signed-by"] = fields["signed-by"].split()[0]
        yield (fields.get("types", "").split(), fields.get("uris", "").split(),
               fields.get("suites", "").split(), fields.get("components", "").split(), options)


def entries(apt_dir):
    files = [apt_dir / "sources.list"]
    parts = apt_dir / "sources.list.d"
    if parts.is_dir():
        files += sorted(parts.iterdir())
    for path in files:
        if not path.is_file():
            continue
        text = path.read_text(errors="replace")
        if path.name == "sources.list" or path.suffix == ".list":
            yield from one_line_entries(text)
        elif path.suffix == ".sources":
            yield from deb822_entries(text)


def main(argv):
    apt_dir = pathlib.Path(argv[1] if len(argv) > 1 else "/etc/apt")
    suites = argv[2:] or [s for s in (release_codename(), "bookworm") if s]
    for types, uris, entry_suites, components, options in entries(apt_dir):
        if not {"deb", "deb-src"} & set(types) or "main" not in components:
            continue
        if not set(suites) & set(entry_suites):
            continue
        for uri in uris:
            if uri.startswith("cdrom:"):
                continue
            key = options.get("signed-by")
            print(f"[signed-by={key}] {uri}" if key else uri)
            return 0
    print(f"no Debian archive for {' or '.join(suites)} with 'main' in {apt_dir}/sources.list*",
          file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
