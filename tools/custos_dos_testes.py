#!/usr/bin/env python3
"""Rewrites the table of test costs (cmake/CustosDosTestes.txt) from the test build's record.

  tools/custos_dos_testes.py <test build folder> [<table>]

CTest keeps, per test, its runs and its average seconds in <build>/Testing/Temporary/
CTestCostData.txt, and starts the costliest first; a build without that record starts from the
table, which the configure copies in (with a program's shards also as one line,
"<program>.parte*", shared among the shards of a build that has another number of them). Run the whole test command (ctest -j 6 of the
test build, TESSALY_TEST_SHARDS=4) first. The record keeps the tests a build no longer has:
only those `ctest -N` lists go into the table."""
import os
import re
import subprocess
import sys


def ler(caminho):
    """{test: seconds} of a record in CTest's layout ("<test> <runs> <seconds>" lines, then "---"
    and the failed tests, which are not costs)."""
    custos = {}
    if not os.path.exists(caminho):
        return custos
    with open(caminho, encoding="utf-8") as f:
        for linha in f:
            linha = linha.rstrip("\n")
            if linha == "---":
                break
            partes = linha.split(" ")
            if len(partes) < 3:
                continue
            try:
                custos[" ".join(partes[:-2])] = float(partes[-1])
            except ValueError:
                continue
    return custos


def testes(build):
    """The names of the build's tests, as `ctest -N` lists them."""
    saida = subprocess.run(["ctest", "--test-dir", build, "-N"], check=True, capture_output=True,
                           text=True).stdout
    return {m.group(1) for m in re.finditer(r"^\s*Test\s+#\d+:\s+(\S+)\s*$", saida, re.M)}


def main(args):
    if not 1 <= len(args) <= 2:
        print(__doc__, file=sys.stderr)
        return 2
    registro = os.path.join(args[0], "Testing", "Temporary", "CTestCostData.txt")
    existentes = testes(args[0])
    custos = {t: c for t, c in ler(registro).items() if t in existentes}
    if not custos:
        print(f"no run of these tests recorded in {registro}", file=sys.stderr)
        return 1
    aqui = os.path.dirname(os.path.abspath(__file__))
    tabela = args[1] if len(args) == 2 else os.path.join(aqui, "..", "cmake", "CustosDosTestes.txt")
    # each test as measured, and a program's shards also as one figure, which the configure of a
    # build of another number of shards (TESSALY_TEST_SHARDS) shares among its shards
    # (not for a program whose parts are made by cost, with its ".resto": they are named alike
    # whatever the shards)
    tabelados = dict(custos)
    por_custo = {t[:-len(".resto")] for t in existentes if t.endswith(".resto")}
    for teste, segundos in custos.items():
        m = re.fullmatch(r"(.+)\.parte\d+", teste)
        # (the runs at set hours of such a program too, "<program>.Relogio.<hour>.parteN")
        if m and m.group(1).split(".Relogio.")[0] not in por_custo:
            tabelados[m.group(1) + ".parte*"] = tabelados.get(m.group(1) + ".parte*", 0) + segundos
    with open(tabela, "w", encoding="utf-8") as f:
        for teste, segundos in sorted(tabelados.items(), key=lambda tc: (-tc[1], tc[0])):
            f.write(f"{teste} 1 {segundos:.1f}\n")
    faltam = sorted(existentes - custos.keys())
    print(f"{len(tabelados)} test costs written to {os.path.relpath(tabela)}")
    if faltam:
        print(f"not measured (they count as short): {' '.join(faltam)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
