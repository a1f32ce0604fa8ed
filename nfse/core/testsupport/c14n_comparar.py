#!/usr/bin/env python3
"""Compares a request of ours with a municipality's published message after canonical XML
(Python's ElementTree, C14N 2.0): text trimmed of blanks (the published files are indented),
the XML-DSig Signature elements and the attributes named with --sem-atributo left out (Ids and
signatures differ by nature). Prints the two canonical forms' differences, one element per line,
and exits 1 when they differ."""
import argparse
import difflib
import sys
import xml.etree.ElementTree as ET

ASSINATURA = "{http://www.w3.org/2000/09/xmldsig#}Signature"


def canonica(caminho, atributos):
    texto = ET.canonicalize(from_file=caminho, strip_text=True,
                            exclude_attrs=set(atributos), exclude_tags={ASSINATURA})
    return texto.replace("><", ">\n<").splitlines()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("nosso")
    ap.add_argument("publicado")
    ap.add_argument("--sem-atributo", action="append", default=[])
    a = ap.parse_args()
    nosso = canonica(a.nosso, a.sem_atributo)
    publicado = canonica(a.publicado, a.sem_atributo)
    if nosso == publicado:
        return 0
    sys.stdout.writelines(l + "\n" for l in difflib.unified_diff(
        publicado, nosso, "publicado", "nosso", lineterm=""))
    return 1


if __name__ == "__main__":
    sys.exit(main())
