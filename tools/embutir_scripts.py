#!/usr/bin/env python3
"""Writes the C++ unit that carries the database scripts inside the programs.

    tools/embutir_scripts.py OUT.cpp SCRIPT.sql...

The unit defines script::ScriptsEmbutidos() (app/script/ScriptsEmbutidos.h): each script's file
name and text, in name order. The texts go as raw string pieces of at most 16 KiB (compilers need
not take longer literals), so any byte but the pieces' own delimiter may stand in a script.
"""
import pathlib
import sys

DELIM = "tessaly_sql"
PEDACO = 16 * 1024


def main(saida, entradas):
    scripts = sorted((pathlib.Path(e) for e in entradas), key=lambda p: p.name)
    linhas = [
        "// Written by tools/embutir_scripts.py from Script/*.sql: do not edit.",
        '#include "app/script/ScriptsEmbutidos.h"',
        "",
        "namespace script {",
        "",
        "const std::vector<TScriptEmbutido>& ScriptsEmbutidos() {",
        "  static const std::vector<TScriptEmbutido> scripts = {",
    ]
    for s in scripts:
        texto = s.read_bytes().decode("utf-8")
        if ")" + DELIM + '"' in texto:
            sys.exit(f"{s}: holds the delimiter )" + DELIM)
        pedacos = [texto[i:i + PEDACO] for i in range(0, len(texto), PEDACO)] or [""]
        linhas.append('      {"%s", std::string()' % s.name)
        for p in pedacos:
            linhas.append('                 + R"%s(%s)%s"' % (DELIM, p, DELIM))
        linhas.append("      },")
    linhas += ["  };", "  return scripts;", "}", "", "}  // namespace script", ""]
    novo = "\n".join(linhas)
    destino = pathlib.Path(saida)
    if not destino.exists() or destino.read_text(encoding="utf-8") != novo:
        destino.write_text(novo, encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
