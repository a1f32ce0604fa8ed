#!/usr/bin/env python3
"""Fails when a layer stands on one it may not: the NF-e (nfe/), the CT-e (cte/) and the NFS-e
(nfse/) stand side by side on dfe/ and platform/, which lie below all three. So a file of one
family (its tests too) includes no header of another, and one of dfe/ or platform/ includes none
of any family; a target of one family links no target of another, not even through targets of
other folders, and a target of dfe/ or platform/ links none of any family.

Among the screens, the NFS-e road (app/nfse) and the received documents (app/received) stand on
app/core, never on the NF-e screens (app/nfe): their sources include no header of app/nfe and
their libraries link no target of it, directly or not. Their tests and test helpers may, for the
invoice databases and the fake SEFAZ of the NF-e road's test helpers.

  tools/camadas.py <source folder> [<links file>]

The links file (written by the root CMakeLists.txt) has one line per target:
<folder relative to the source folder> TAB <target> TAB <what it links, ';'-separated>.

The NFS-e providers (nfse/providers/<folder>/) stand on their bases only: a provider folder
includes no header of another provider folder but the bases' (the frame, ABRASF 1.x, ABRASF 2.x
and the own layout), and the frame includes none, nor does the NFS-e core they stand on; the
registry, which names every provider, may include any."""
import os
import re
import sys

FAMILIAS = ("nfe", "cte", "nfse")
BASE = ("dfe", "platform")
FONTES = (".h", ".hpp", ".cpp", ".cc", ".inc")
# screen folder -> the screen folders its sources and libraries may not stand on
TELAS = {"app/nfse": ("app/nfe",), "app/received": ("app/nfe",)}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)


def camada(caminho):
    """The family of a path relative to the source folder, "base" below them all, or None."""
    topo = caminho.replace(os.sep, "/").split("/", 1)[0]
    if topo in FAMILIAS:
        return topo
    if topo in BASE:
        return "base"
    return None


def proibida(de, para):
    """Whether layer `de` may not stand on layer `para`."""
    return de is not None and para in FAMILIAS and para != de


def pasta_tela(caminho):
    """The screen folder of TELAS a path relative to the source folder lies in, or None."""
    caminho = caminho.replace(os.sep, "/")
    for pasta in TELAS:
        if caminho == pasta or caminho.startswith(pasta + "/"):
            return pasta
    return None


def de_teste(caminho):
    """Whether a source file is a test or a test helper."""
    partes = caminho.replace(os.sep, "/").split("/")
    return partes[-1].endswith(("_test.cpp", "_test.h")) or "testsupport" in partes[:-1]


def tela_proibida(de, para):
    """Whether screen path `de` may not stand on path `para` (both relative to the source folder)."""
    pasta = pasta_tela(de)
    if pasta is None:
        return False
    para = para.replace(os.sep, "/")
    return any(para == p or para.startswith(p + "/") for p in TELAS[pasta])


def includes_de(raiz, topos, pular, recusa):
    """Every include of the sources under `topos` (but the folders named in `pular`) for which
    recusa(file relative to the source folder, included path) holds."""
    erros = []
    for topo in topos:
        for pasta, subpastas, arquivos in os.walk(os.path.join(raiz, topo)):
            subpastas[:] = sorted(d for d in subpastas if d not in pular)
            for nome in sorted(arquivos):
                if not nome.endswith(FONTES):
                    continue
                arquivo = os.path.join(pasta, nome)
                rel = os.path.relpath(arquivo, raiz).replace(os.sep, "/")
                with open(arquivo, encoding="utf-8", errors="replace") as f:
                    texto = f.read()
                for m in INCLUDE.finditer(texto):
                    if recusa(rel, m.group(1)):
                        linha = texto.count("\n", 0, m.start()) + 1
                        erros.append(f'{rel}:{linha}: includes "{m.group(1)}"')
    return erros


PROVEDORES = "nfse/providers/"
BASES_PROVEDORES = ("frame", "abrasfv1", "abrasfv2", "proprio")
REGISTRO_PROVEDORES = "registro"


def pasta_provedor(caminho):
    """The provider folder of a path relative to the source folder (None outside them)."""
    caminho = caminho.replace(os.sep, "/")
    if not caminho.startswith(PROVEDORES):
        return None
    partes = caminho[len(PROVEDORES):].split("/")
    return partes[0] if len(partes) > 1 else None


def provedores(raiz):
    """Includes from one provider folder into another that is not a base, and from the NFS-e
    core (nfse/core, nfse/tables), which the providers stand on, into any provider folder."""
    erros = []
    for pasta, subpastas, arquivos in os.walk(os.path.join(raiz, "nfse")):
        subpastas[:] = sorted(d for d in subpastas if d != "testdata")
        for nome in sorted(arquivos):
            if not nome.endswith(FONTES):
                continue
            arquivo = os.path.join(pasta, nome)
            rel = os.path.relpath(arquivo, raiz).replace(os.sep, "/")
            de = pasta_provedor(rel)
            if de == REGISTRO_PROVEDORES or (de is None and rel.startswith(PROVEDORES)):
                continue
            with open(arquivo, encoding="utf-8", errors="replace") as f:
                texto = f.read()
            for m in INCLUDE.finditer(texto):
                para = pasta_provedor(m.group(1))
                if para is None or para == de:
                    continue
                if de is not None and para in BASES_PROVEDORES and de != "frame":
                    continue
                linha = texto.count("\n", 0, m.start()) + 1
                erros.append(f'{rel}:{linha}: includes "{m.group(1)}", '
                             "a provider folder it does not stand on")
    return erros


def includes(raiz):
    familias = includes_de(raiz, FAMILIAS + BASE, ("testdata",),
                           lambda de, para: proibida(camada(de), camada(para)))
    telas = includes_de(raiz, sorted(TELAS), ("testdata", "testsupport"),
                        lambda de, para: not de_teste(de) and tela_proibida(de, para))
    return familias + telas


def alcance(alvo, pasta_de, liga):
    """Breadth first: the shortest road from `alvo` to each of our targets it reaches."""
    caminho = {alvo: [alvo]}
    fila = [alvo]
    while fila:
        atual = fila.pop(0)
        for dep in liga.get(atual, []):
            if dep in pasta_de and dep not in caminho:
                caminho[dep] = caminho[atual] + [dep]
                fila.append(dep)
    return caminho


def ligacoes(arquivo):
    pasta_de, liga = {}, {}
    with open(arquivo, encoding="utf-8") as f:
        for linha in f:
            partes = linha.rstrip("\n").split("\t")
            if len(partes) != 3:
                continue
            pasta, alvo, libs = partes
            pasta_de[alvo] = pasta
            # generator expressions ($<LINK_ONLY:x>) and imported targets (Qt6::Core): the names
            # of our own targets are what counts
            liga[alvo] = re.findall(r"[\w.+-]+(?:::[\w.+-]+)*", libs)
    erros = []
    for alvo in sorted(pasta_de):
        de = camada(pasta_de[alvo])
        if de is None:
            continue
        caminho = alcance(alvo, pasta_de, liga)
        for dep in sorted(caminho):
            if proibida(de, camada(pasta_de[dep])):
                erros.append(f"{pasta_de[alvo]}: {' -> '.join(caminho[dep])}")
    return erros + ligacoes_telas(pasta_de, liga)


def ligacoes_telas(pasta_de, liga):
    erros = []
    for alvo in sorted(pasta_de):
        # the test executables and their helpers may use the NF-e road's test helpers
        if pasta_tela(pasta_de[alvo]) is None or alvo.endswith(("_test", "_testsupport")):
            continue
        caminho = alcance(alvo, pasta_de, liga)
        for dep in sorted(caminho):
            if tela_proibida(pasta_de[alvo], pasta_de[dep]):
                erros.append(f"{pasta_de[alvo]}: {' -> '.join(caminho[dep])}")
    return erros


def main(args):
    if not 1 <= len(args) <= 2:
        print(__doc__, file=sys.stderr)
        return 2
    erros = includes(args[0])
    if len(args) == 2:
        erros += ligacoes(args[1])
    for e in erros:
        print(e)
    print(f"{len(erros)} dependencies of a layer on one it may not stand on")
    erros_provedores = provedores(args[0])
    for e in erros_provedores:
        print(e)
    print(f"{len(erros_provedores)} includes of a provider folder into another")
    return 1 if erros or erros_provedores else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
