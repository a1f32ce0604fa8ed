#!/usr/bin/env python3
"""Compares a published NFS-e message with one of ours after C14N.

    amostra_c14n.py PUBLICADO NOSSO [--sem NOME]...

Both files are canonicalised (C14N 2.0 of Python's standard library, blanks between tags
dropped), then the content of each signature (xmldsig's Signature: where it stands is
compared) and the Id attributes (Id, id) are left out, and
so are the elements named by --sem (by local name; a value the published message carries and
ours leaves out on purpose, or "Signature" for an example published unsigned). Texts written with a decimal point are compared as numbers, since
the layouts let a value be written with more or fewer decimals (0.05 and 0.0500). When the two
are equal, prints "iguais" (so that a caller tells equality from a failure to run) and ends with
0; else prints every line that differs, one "path = text" per value (local names; an element
whose namespace is not its parent's shows it in braces), and ends with 1.
"""

import argparse
import decimal
import re
import sys
import xml.etree.ElementTree as ET

DSIG = "{http://www.w3.org/2000/09/xmldsig#}"
DECIMAL = re.compile(r"^-?\d+\.\d+$")


def local(tag):
    return tag.rsplit("}", 1)[-1]


def linhas(caminho, sem):
    with open(caminho, "rb") as f:
        dados = f.read()
    if dados.startswith(b"\xef\xbb\xbf"):
        dados = dados[3:]
    canonico = ET.canonicalize(dados.decode("utf-8"), strip_text=True)
    raiz = ET.fromstring(canonico)
    saida = []

    def ns(tag):
        return tag[1:].split("}", 1)[0] if tag.startswith("{") else ""

    def visitar(no, pai, ns_pai):
        if local(no.tag) in sem:
            return
        if no.tag == DSIG + "Signature":
            saida.append(pai + "/Signature")  # where it stands, not what it holds
            return
        caminho_no = pai + "/" + local(no.tag)
        if ns(no.tag) != ns_pai:
            caminho_no += "{" + ns(no.tag) + "}"
        attrs = sorted((k, v) for k, v in no.attrib.items() if k not in ("Id", "id"))
        for k, v in attrs:
            saida.append("%s@%s = %s" % (caminho_no, k, v))
        texto = (no.text or "").strip()
        if DECIMAL.match(texto):
            texto = format(decimal.Decimal(texto).normalize(), "f")
        if len(no) == 0:
            saida.append("%s = %s" % (caminho_no, texto))
        for filho in no:
            visitar(filho, caminho_no, ns(no.tag))

    visitar(raiz, "", "")
    return saida


def main():
    p = argparse.ArgumentParser()
    p.add_argument("publicado")
    p.add_argument("nosso")
    p.add_argument("--sem", action="append", default=[])
    a = p.parse_args()
    publicado = linhas(a.publicado, set(a.sem))
    nosso = linhas(a.nosso, set(a.sem))
    if publicado == nosso:
        print("iguais")
        return 0
    import difflib

    for l in difflib.unified_diff(publicado, nosso, "publicado", "nosso", lineterm="", n=1):
        print(l)
    return 1


if __name__ == "__main__":
    sys.exit(main())
