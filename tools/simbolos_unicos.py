#!/usr/bin/env python3
"""Fails when two of the given static libraries define the same function or object (out of line):
two different things a program links together, where the linker may keep either definition and
call it for both (the NF-e and the NFS-e each had a TNotasFiscais)."""
import collections
import subprocess
import sys


def simbolos(lib):
    out = subprocess.run(["nm", "-C", "--defined-only", lib], capture_output=True, text=True,
                         check=True).stdout
    r = set()
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in "TDBR" and "(anonymous namespace)" not in parts[2]:
            r.add(parts[2])
    return r


def main(libs):
    onde = collections.defaultdict(list)
    for lib in libs:
        for s in simbolos(lib):
            onde[s].append(lib)
    duplos = {s: l for s, l in onde.items() if len(l) > 1}
    for s, l in sorted(duplos.items()):
        print(f"{s}: {' and '.join(l)}")
    print(f"{len(libs)} libraries, {len(onde)} symbols, {len(duplos)} defined twice")
    return 1 if duplos else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
