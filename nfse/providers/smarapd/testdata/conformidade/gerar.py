#!/usr/bin/env python3
"""Writes the replies of the conformance table for SmarAPD's ABRASF 2.03 and 2.04 layouts (one
.ini per version and its reply files): 2.03 answers the document escaped inside "return", 2.04
inside "outputXML". Run it here after changing it; the files it writes are committed. The own
layout's files (SmarAPD.ini and its replies) are written by hand."""
import importlib.util
import os
from xml.sax.saxutils import escape

_aqui = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location(
    "gerar_abrasf2x", os.path.join(_aqui, "../../../abrasf2x/testdata/conformidade/gerar.py"))
_abrasf2x = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_abrasf2x)
envelope, comp_nfse = _abrasf2x.envelope, _abrasf2x.comp_nfse

ABRASF = "http://www.abrasf.org.br/nfse.xsd"
W = "http://www.abrasf.org.br"

ERRO = ("<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo>"
        "<Mensagem>RPS já informado: A &amp; B.</Mensagem><Correcao>Consulte o RPS.</Correcao>"
        "</MensagemRetorno></ListaMensagemRetorno>")
CANC = ("<RetCancelamento><NfseCancelamento><Confirmacao><Pedido>"
        "<InfPedidoCancelamento><IdentificacaoNfse><Numero>123</Numero>"
        "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
        "</InfPedidoCancelamento></Pedido>"
        "<DataHora>2026-12-02T11:00:00</DataHora></Confirmacao>"
        "</NfseCancelamento></RetCancelamento>")


def doc(raiz, conteudo):
    return '<%s xmlns="%s">%s</%s>' % (raiz, ABRASF, conteudo, raiz)


def v203(op, raiz, conteudo):
    op = op[0].lower() + op[1:]
    return '<nfse:%sResponse xmlns:nfse="%s"><return>%s</return></nfse:%sResponse>' % (
        op, W, escape(doc(raiz, conteudo)), op)


def v204(op, raiz, conteudo):
    return '<nfse:%sResponse xmlns:nfse="%s"><outputXML>%s</outputXML></nfse:%sResponse>' % (
        op, W, escape(doc(raiz, conteudo)), op)


def gravar(nome, texto):
    with open(nome, "w", encoding="utf-8") as f:
        f.write(texto)


def escrever(provedor, versoes):
    """For each (version, files' prefix, wrap): <provedor>-<version>.ini and its replies."""
    for versao, base, wrap in versoes:
        q = lambda c: envelope(wrap("ConsultarNfsePorRps", "ConsultarNfseRpsResposta", c))
        gravar(base + "-consulta.xml", q("<ListaNfse>%s</ListaNfse>" % comp_nfse()))
        gravar(base + "-consulta-erro-e-nota.xml",
               q(ERRO + "<ListaNfse>%s</ListaNfse>" % comp_nfse()))
        gravar(base + "-consulta-outra-nota.xml", q("<ListaNfse>%s</ListaNfse>" % comp_nfse("999")))
        recebido = ("<NumeroLote>1</NumeroLote><DataRecebimento>2026-12-02T10:00:00"
                    "</DataRecebimento><Protocolo>PROT123</Protocolo>")
        gravar(base + "-enviar.xml",
               envelope(wrap("RecepcionarLoteRps", "EnviarLoteRpsResposta", recebido)))
        gravar(base + "-cancelar.xml", envelope(wrap("CancelarNfse", "CancelarNfseResposta", CANC)))
        gravar("%s-%s.ini" % (provedor, versao), """; What the %s %s service answers, for the table tests over every registered
; provider (nfse/providers/registro). Written by gerar.py.
[Provedor]
Versao=%s
Municipio=3550308
UF=SP
Nota=nota-abrasf.ini
Documento=nfse-abrasf.xml

[Conformidade]
Secao=Consulta
ErroENota=%s-consulta-erro-e-nota.xml
OutraNota=%s-consulta-outra-nota.xml
Codigo=E10

[Emite]
Servico=Emite
Resposta=%s-enviar.xml

[Consulta]
Servico=ConsultaNFSePorRps
NumeroRps=101
Serie=A
Tipo=1
Resposta=%s-consulta.xml
Numero=S

[Cancela]
Servico=CancelaNFSe
Numero=123
Codigo=1
Resposta=%s-cancelar.xml
""" % (provedor, versao, versao, base, base, base, base, base))
    gravar("nfse-abrasf.xml", '<?xml version="1.0" encoding="UTF-8"?>' +
           comp_nfse().replace("<CompNfse>", '<CompNfse xmlns="%s">' % ABRASF)
           .replace("{{NUMERO}}", "123"))


if __name__ == "__main__":
    escrever("SmarAPD", (("2.03", "smarapd203", v203), ("2.04", "smarapd204", v204)))
