#!/usr/bin/env python3
"""The GoogleTest filter of the tests that read the clock, for their runs at set hours.

    tools/testes_do_relogio.py [--recursivo] FOLDER [PROGRAM [ARGS...]]

Reads the folder's *_test.cpp (with --recursivo those of its subfolders too) and prints a
filter ("*Suite.Name*:*Suite.Other*") naming every test whose body reads the suite's clock
(RelogioUnixMs and its forms, TDateTime::Now or Today, the issuer's clock, a screen's today).
A read outside any test (a helper of the file) counts for every test of the file. Prints an
empty line when no test reads it. With PROGRAM, runs it over those tests instead (with its
ARGS), and succeeds at once when there are none. CMake runs those tests again with TESSALY_RELOGIO set to the
hours a clock fault shows at (cmake/Tessaly.cmake).
"""
import os
import pathlib
import re
import sys

LEITURA = re.compile(
    r"\b(RelogioUnix(Ms|Segundos)|TDateTime::(Now|Today)|HojeDaMaquina|AgoraDoEmitenteNFSe|"
    r"DataHoraAtual(NoFusoConfigurado|DaSiglaUF))\s*\(")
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


def main(args):
    recursivo = args[:1] == ["--recursivo"]
    if recursivo:
        args = args[1:]
    if not args:
        sys.exit(__doc__)
    pasta = pathlib.Path(args[0])
    programa = args[1:]
    arquivos = pasta.rglob("*_test.cpp") if recursivo else pasta.glob("*_test.cpp")
    nomes = []
    for arquivo in sorted(arquivos):
        for suite, nome in testes(arquivo.read_text(encoding="utf-8", errors="replace")):
            filtro = f"*{suite}.{nome}*"
            if filtro not in nomes:
                nomes.append(filtro)
    if not programa:
        print(":".join(nomes))
    elif nomes:
        sys.stdout.flush()
        os.execv(programa[0], programa + ["--gtest_filter=" + ":".join(nomes)])


if __name__ == "__main__":
    main(sys.argv[1:])
