#!/usr/bin/env python3
"""The GoogleTest filter of the tests that read the clock, for their runs at set hours.

    tools/testes_do_relogio.py [--recursivo] [--custos FILE [--parte I/N]] FOLDER [PROGRAM [ARGS...]]

Reads the folder's *_test.cpp (with --recursivo those of its subfolders too) and prints a
filter ("*Suite.Name*:*Suite.Other*") naming every test whose body reads the suite's clock
(RelogioUnixMs and its forms, TDateTime::Now or Today, the issuer's clock, a screen's today).
A read outside any test (a helper of the file) counts for every test of the file. Prints an
empty line when no test reads it. With PROGRAM, runs it over those tests instead (with its
ARGS), and succeeds at once when there are none. CMake runs those tests again with TESSALY_RELOGIO set to the
hours a clock fault shows at (cmake/Tessaly.cmake).

With --custos (the program's costs file, cmake/Tessaly.cmake tessaly_add_tests_por_custo) the
tests are dealt into parts of about PARTE_MS milliseconds by what they took, the costliest
first: without PROGRAM the number of parts is printed after the filter (one line each), and
--parte I/N keeps part I of N (from 0) only.
"""
import fnmatch
import os
import pathlib
import re
import sys

LEITURA = re.compile(
    r"\b(RelogioUnix(Ms|Segundos)|TDateTime::(Now|Today)|HojeDaMaquina|AgoraDoEmitenteNFSe|"
    r"DataHoraAtual(NoFusoConfigurado|DaSiglaUF))\s*\(")
# what a part of the runs at set hours is made to take (as the program's other parts)
PARTE_MS = 30000
# a test the costs file does not name (a new one)
CUSTO_DESCONHECIDO_MS = 500
TESTE = re.compile(r"^\s*(TEST|TEST_F|TEST_P|TYPED_TEST)\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)", re.M)


def testes(texto):
    """(suite, name) of every test of the file whose body reads the clock."""
    marcos = [(m.start(), m.group(2), m.group(3)) for m in TESTE.finditer(texto)]
    achados = []
    for leitura in LEITURA.finditer(texto):
        antes = [m for m in marcos if m[0] < leitura.start()]
        if antes:
            achados.append(antes[-1][1:])
        else:  # a helper above the tests
            achados.extend(m[1:] for m in marcos)
    return achados


def ler_custos(caminho):
    """{name: milliseconds} of a costs file ("<suite>" or "<suite>.<test>" a line)."""
    custos = {}
    with open(caminho, encoding="utf-8") as f:
        for linha in f:
            partes = linha.split()
            if len(partes) == 2 and not linha.startswith("#") and partes[1].isdigit():
                custos[partes[0]] = int(partes[1])
    return custos


def custo(filtro, custos, por_suite):
    """Milliseconds of the tests a "*Suite.Name*" filter names: the costs file's lines of those
    tests, or their share of their suite's where the file names the suite only (the suite's
    milliseconds over its number of tests, por_suite)."""
    suite = filtro.strip("*").split(".")[0]
    total = sum(ms for nome, ms in custos.items() if "." in nome and fnmatch.fnmatchcase(nome, filtro))
    if total == 0:
        total = sum(ms for nome, ms in custos.items()
                    if "." not in nome and (nome == suite or nome.endswith("/" + suite)))
        total //= max(1, por_suite.get(suite, 1))
    return total or CUSTO_DESCONHECIDO_MS


def repartir(nomes, custos, por_suite):
    """The filters dealt into parts of about PARTE_MS each, the costliest to the lightest part."""
    medidos = sorted(((custo(n, custos, por_suite), n) for n in nomes), key=lambda c: (-c[0], c[1]))
    total = sum(ms for ms, _ in medidos)
    n = max(1, -(-total // PARTE_MS))
    partes = [[0, []] for _ in range(n)]
    for ms, nome in medidos:
        menor = min(partes, key=lambda p: p[0])
        menor[0] += ms
        menor[1].append(nome)
    # in the files' order within a part, as without costs
    return [[x for x in nomes if x in p[1]] for p in partes]


def main(args):
    recursivo = args[:1] == ["--recursivo"]
    if recursivo:
        args = args[1:]
    custos = None
    parte = None
    if args[:1] == ["--custos"] and len(args) >= 2:
        custos = ler_custos(args[1])
        args = args[2:]
        if args[:1] == ["--parte"] and len(args) >= 2:
            i, n = (int(x) for x in args[1].split("/"))
            parte = (i, n)
            args = args[2:]
    if not args:
        sys.exit(__doc__)
    pasta = pathlib.Path(args[0])
    programa = args[1:]
    arquivos = pasta.rglob("*_test.cpp") if recursivo else pasta.glob("*_test.cpp")
    nomes = []
    por_suite = {}
    for arquivo in sorted(arquivos):
        texto = arquivo.read_text(encoding="utf-8", errors="replace")
        for m in TESTE.finditer(texto):
            por_suite[m.group(2)] = por_suite.get(m.group(2), 0) + 1
        for suite, nome in testes(texto):
            filtro = f"*{suite}.{nome}*"
            if filtro not in nomes:
                nomes.append(filtro)
    if custos is not None and nomes:
        partes = repartir(nomes, custos, por_suite)
        if parte is not None:
            i, n = parte
            # the configure counted N parts; a file changed since is configured anew
            nomes = partes[i] if n == len(partes) and i < n else ([] if i else nomes)
    if not programa:
        print(":".join(nomes))
        if custos is not None and parte is None and nomes:
            print(len(partes))
    elif nomes:
        sys.stdout.flush()
        os.execv(programa[0], programa + ["--gtest_filter=" + ":".join(nomes)])


if __name__ == "__main__":
    main(sys.argv[1:])
