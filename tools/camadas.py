#!/usr/bin/env python3
"""Fails when a document family stands on another: the NF-e (nfe/), the CT-e (cte/) and the NFS-e
(nfse/) stand side by side on dfe/ and platform/, which lie below all three. So a file of one
family (its tests too) includes no header of another, and one of dfe/ or platform/ includes none
of any family; a target of one family links no target of another, not even through targets of
other folders, and a target of dfe/ or platform/ links none of any family.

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


def includes(raiz):
    erros = []
    for topo in FAMILIAS + BASE:
        for pasta, subpastas, arquivos in os.walk(os.path.join(raiz, topo)):
            subpastas[:] = sorted(d for d in subpastas if d != "testdata")
            for nome in sorted(arquivos):
                if not nome.endswith(FONTES):
                    continue
                arquivo = os.path.join(pasta, nome)
                rel = os.path.relpath(arquivo, raiz)
                with open(arquivo, encoding="utf-8", errors="replace") as f:
                    texto = f.read()
                for m in INCLUDE.finditer(texto):
                    if proibida(camada(rel), camada(m.group(1))):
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
        # breadth first: the shortest road to each target it reaches
        caminho = {alvo: [alvo]}
        fila = [alvo]
        while fila:
            atual = fila.pop(0)
            for dep in liga.get(atual, []):
                if dep in pasta_de and dep not in caminho:
                    caminho[dep] = caminho[atual] + [dep]
                    fila.append(dep)
        for dep in sorted(caminho):
            if proibida(de, camada(pasta_de[dep])):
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
    print(f"{len(erros)} dependencies of a document family on another")
    erros_provedores = provedores(args[0])
    for e in erros_provedores:
        print(e)
    print(f"{len(erros_provedores)} includes of a provider folder into another")
    return 1 if erros or erros_provedores else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
