#!/usr/bin/env python3
"""Fails when a Portuguese text the programs show holds a known misspelling ("Carreção",
"faixa númerica", "Ultimo Número", "NF-e enviado", "nímero", "Eletronica", ...): every string
literal of the sources that make the screens, messages and e-mails (app/, programs/, platform/
and the NF-e, CT-e and common document libraries), tests and test helpers left out.

  tools/textos_telas.py <source folder>

Each finding is printed as <file>:<line>: <misspelling> in "<text>"."""
import os
import re
import sys

# (the NFS-e library keeps the providers' own spellings of their protocol values: it is left out)
PASTAS = ("app", "programs", "platform", "nfe", "cte", "dfe")
FONTES = (".h", ".cpp")
# misspelling -> what it should read; matched as whole words, case as written
ERROS = {
    "Carreção": "Correção",
    "númerica": "numérica",
    "Ultimo": "Último",
    "Ultima": "Última",
    "ultimo": "último",
    "NF-e enviado": "NF-e enviada",
    "NFe enviado": "NF-e enviada",
    "nímero": "número",
    "Eletronica": "Eletrônica",
    "Eletronico": "Eletrônico",
    "Enivar": "Enviar",
    "infomações": "informações",
    "Envento": "Evento",
    "Certificdo": "Certificado",
    "Usúario": "Usuário",
    "Referênciada": "Referenciada",
    "numerção": "numeração",
    "Referênciadas": "Referenciadas",
    "Municipio da": "Município da",
    "Concluido": "Concluído",
}
PADRAO = re.compile(
    r"(?<![\w\-])(" + "|".join(re.escape(e) for e in sorted(ERROS, key=len, reverse=True)) +
    r")(?![\w])")
# a C++ string literal (plain or prefixed), escapes included; raw strings apart
LITERAL = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')
BRUTO = re.compile(r'R"([^(\s]*)\((.*?)\)\1"', re.S)


def de_teste(caminho):
    partes = caminho.replace(os.sep, "/").split("/")
    nome = partes[-1]
    return (nome.endswith("_test.cpp") or "testsupport" in partes or "testdata" in partes or
            "fuzz" in partes or "bench" in partes)


def textos(fonte):
    """(line, text) of every string literal of a C++ source; comments and character literals
    are skipped, raw strings taken whole."""
    saida = []
    i, n, linha = 0, len(fonte), 1
    while i < n:
        c = fonte[i]
        if c == "\n":
            linha += 1
            i += 1
        elif fonte.startswith("//", i):
            fim = fonte.find("\n", i)
            i = n if fim < 0 else fim
        elif fonte.startswith("/*", i):
            fim = fonte.find("*/", i + 2)
            fim = n if fim < 0 else fim + 2
            linha += fonte.count("\n", i, fim)
            i = fim
        elif c == "R" and fonte.startswith('R"', i) and not (i and (fonte[i - 1].isalnum() or
                                                                   fonte[i - 1] == "_")):
            m = BRUTO.match(fonte, i)
            if not m:
                i += 1
                continue
            saida.append((linha, m.group(2)))
            linha += m.group(0).count("\n")
            i = m.end()
        elif c == '"':
            m = LITERAL.match(fonte, i)
            if not m:
                i += 1
                continue
            saida.append((linha, m.group(1)))
            i = m.end()
        elif c == "'" and not (i and fonte[i - 1].isalnum()):
            # a character literal ('"', '\'', ...); a digit separator (1'000) is not one
            m = re.match(r"'(?:[^'\\\n]|\\.)*'", fonte[i:])
            i += len(m.group(0)) if m else 1
        else:
            i += 1
    return saida


def main():
    raiz = sys.argv[1] if len(sys.argv) > 1 else "."
    achados = []
    for topo in PASTAS:
        for pasta, subpastas, arquivos in os.walk(os.path.join(raiz, topo)):
            subpastas[:] = sorted(s for s in subpastas if not s.startswith("."))
            for a in sorted(arquivos):
                caminho = os.path.join(pasta, a)
                rel = os.path.relpath(caminho, raiz)
                if not a.endswith(FONTES) or de_teste(rel):
                    continue
                with open(caminho, encoding="utf-8", errors="replace") as f:
                    fonte = f.read()
                for linha, texto in textos(fonte):
                    for m in PADRAO.finditer(texto):
                        achados.append('%s:%d: "%s" (leia-se "%s") em "%s"' %
                                       (rel, linha, m.group(1), ERROS[m.group(1)], texto))
    for a in achados:
        print(a)
    if achados:
        print("%d erro(s) de grafia nos textos das telas" % len(achados))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
