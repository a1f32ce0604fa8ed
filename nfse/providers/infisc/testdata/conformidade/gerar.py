#!/usr/bin/env python3
"""Writes the replies of the conformance table for Infisc's ABRASF 2.01 and 2.03 layouts (one
.ini per version and its reply files): the document escaped inside the operation's response
element, in the ABRASF service namespace. Run it here after changing it; the files it writes are
committed. The own layout's files (Infisc.ini and its replies) are written by hand."""
import importlib.util
import os
from xml.sax.saxutils import escape

_aqui = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location(
    "gerar_smarapd", os.path.join(_aqui, "../../../smarapd/testdata/conformidade/gerar.py"))
_smarapd = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_smarapd)


def resposta(op, raiz, conteudo):
    if op == "ConsultarNfsePorFaixa":
        op = "ConsultarNfseFaixa"
    return '<%sResponse xmlns="%s">%s</%sResponse>' % (
        op, _smarapd.W, escape(_smarapd.doc(raiz, conteudo)), op)


if __name__ == "__main__":
    _smarapd.escrever("Infisc", (("2.01", "infisc201", resposta), ("2.03", "infisc203", resposta)))
