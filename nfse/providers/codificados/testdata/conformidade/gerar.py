#!/usr/bin/env python3
"""Writes DSF's replies, for the loopback tests beside them and for the conformance table over
every registered provider (DSF-<version>.ini): the ABRASF reply documents of Pronim's files,
each in the wrapping of the DSF layout (1.x: escaped in "return" of the "V3" operation's
response; 2.00: escaped directly in the operation's response; 2.03: as markup there). Run it
here after changing it; the files it writes are committed."""
import re
from xml.sax.saxutils import escape, unescape

PRONIM = "../../../pronim/testdata/conformidade/"
SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
A2 = "http://www.abrasf.org.br/nfse.xsd"
W = "http://www.abrasf.org.br"


def interno(arquivo):
    texto = open(PRONIM + arquivo, encoding="utf-8").read()
    m = re.search(r"Result>(.*)</\w*Result>", texto, re.S)
    doc = unescape(m.group(1), {"&quot;": '"'})
    return re.sub(r"^<\?xml[^>]*\?>", "", doc)


def envelope(corpo):
    return ('<?xml version="1.0" encoding="UTF-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>%s'
            "</soap:Body></soap:Envelope>" % (SOAP, corpo))


def v1(op, doc):
    return envelope('<ns1:%sV3Response xmlns:ns1="%s"><return>%s</return></ns1:%sV3Response>'
                    % (op, A2, escape(doc), op))


def v2(op, doc, marcado=False):
    return envelope('<nfse:%sResponse xmlns:nfse="%s">%s</nfse:%sResponse>'
                    % (op, W, doc if marcado else escape(doc), op))


def gravar(nome, texto):
    with open(nome, "w", encoding="utf-8") as f:
        f.write(texto)


# DSF 1.x: file suffix, operation, Pronim's file
V1 = [("enviar", "RecepcionarLoteRps", "pronim-enviar.xml"),
      ("situacao2", "ConsultarSituacaoLoteRps", "pronim-situacao2.xml"),
      ("situacao4", "ConsultarSituacaoLoteRps", "pronim-situacao4.xml"),
      ("lote", "ConsultarLoteRps", "pronim-lote.xml"),
      ("lote-erro", "ConsultarLoteRps", "pronim-lote-erro.xml"),
      ("rps", "ConsultarNfsePorRps", "pronim-rps.xml"),
      ("rps-erro-e-nota", "ConsultarNfsePorRps", "pronim-rps-erro-e-nota.xml"),
      ("rps-outra-nota", "ConsultarNfsePorRps", "pronim-rps-outra-nota.xml"),
      ("nfse", "ConsultarNfse", "pronim-nfse.xml"),
      ("cancelar", "CancelarNfse", "pronim-cancelar.xml")]

# DSF 2.00 and 2.03: file suffix, operation, Pronim's file, reply element renamed
V2 = [("enviar", "RecepcionarLoteRps", "pronim202-enviar.xml", None),
      ("sincrono", "RecepcionarLoteRpsSincrono", "pronim202-sincrono.xml", None),
      ("gerar", "GerarNfse", "pronim202-gerar.xml", None),
      ("lote", "ConsultarLoteRps", "pronim202-lote.xml", None),
      ("lote-erro", "ConsultarLoteRps", "pronim202-lote-erro.xml", None),
      ("rps", "ConsultarNfsePorRps", "pronim202-rps.xml", None),
      ("rps-erro-e-nota", "ConsultarNfsePorRps", "pronim202-rps-erro-e-nota.xml", None),
      ("rps-outra-nota", "ConsultarNfsePorRps", "pronim202-rps-outra-nota.xml", None),
      ("faixa", "ConsultarNfseFaixa", "pronim202-faixa.xml", None),
      ("prestado", "ConsultarNfseServicoPrestado", "pronim202-faixa.xml",
       "ConsultarNfseServicoPrestadoResposta"),
      ("tomado", "ConsultarNfseServicoTomado", "pronim202-faixa.xml",
       "ConsultarNfseServicoTomadoResposta"),
      ("cancelar", "CancelarNfse", "pronim202-cancelar.xml", None)]

INI = """; What the DSF %s service answers, for the table tests over every registered provider
; (nfse/providers/registro). Written by gerar.py.
[Provedor]
Versao=%s
Municipio=3509502
UF=SP
Nota=nota.ini
Documento=%s

[Conformidade]
Secao=ConsultaPorRps
ErroENota=%s-rps-erro-e-nota.xml
OutraNota=%s-rps-outra-nota.xml
Codigo=E10

[Emite]
Servico=Emite
Resposta=%s-%s.xml
Numero=%s

[ConsultaLote]
Servico=ConsultaLoteRps
Protocolo=1234567
Resposta=%s-lote.xml
Numero=S

[ConsultaPorRps]
Servico=ConsultaNFSePorRps
NumeroRps=45
Serie=1
Tipo=1
Resposta=%s-rps.xml
Numero=S

[Cancela]
Servico=CancelaNFSe
Numero=123
Codigo=1
Resposta=%s-cancelar.xml
"""


D1 = "http://nfse.datasmart.com.br/"
ERRO = ("<gerarNfseResponse><GerarNfseResposta><ListaMensagemRetorno>%s</ListaMensagemRetorno>"
        "</GerarNfseResposta></gerarNfseResponse>")
MENSAGEM = ("<MensagemRetorno><Codigo>%s</Codigo><Mensagem>%s</Mensagem>"
            "<Correcao>Consulte o RPS.</Correcao></MensagemRetorno>")


def comp(rps="45", texto="Desenvolvimento &amp; testes"):
    c = re.search(r"<CompNfse>.*</CompNfse>", interno("pronim202-rps.xml")).group(0)
    c = c.replace("<Numero>45</Numero>", "<Numero>%s</Numero>" % rps)
    return c.replace("Desenvolvimento &amp; testes", texto)


# outputXML is the document element: as markup, or (a single element) escaped
def datasmart(op, doc, escapado=False):
    return envelope('<ns:%sResponse xmlns:ns="%s"><return><outputXML>%s</outputXML></return>'
                    "</ns:%sResponse>" % (op, D1, escape(doc) if escapado else doc, op))


CANCELAMENTO = ("<cancelarNfseResponse><CancelarNfseResposta><RetCancelamento><NfseCancelamento>"
                "<Confirmacao><Pedido><InfPedidoCancelamento><IdentificacaoNfse>"
                "<Numero>123</Numero><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
                "<InscricaoMunicipal>12345</InscricaoMunicipal>"
                "<CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse>"
                "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
                "<DataHora>2026-12-02T11:00:00</DataHora></Confirmacao></NfseCancelamento>"
                "</RetCancelamento></CancelarNfseResposta></cancelarNfseResponse>")


def principal():
    erro = ERRO % (MENSAGEM % ("E10", "RPS já informado: A &amp; B."))
    for sufixo, op, doc in [
            ("gerar", "GerarNfse", comp("101", "Desenvolvimento de sistemas")),
            ("gerar-vazio", "GerarNfse", "<Situacao>1</Situacao>"),
            ("rps", "ConsultarNfsePorRps", comp()),
            ("rps-erro-e-nota", "ConsultarNfsePorRps", erro + comp()),
            ("rps-outra-nota", "ConsultarNfsePorRps", comp("999")),
            ("rps-cancelada", "ConsultarNfsePorRps", comp().replace(
                "</Nfse>", "</Nfse><NfseCancelamento><Confirmacao><DataHora>2026-12-03T08:15:00"
                "</DataHora></Confirmacao></NfseCancelamento>")),
            ("faixa", "ConsultarNfseFaixa", comp() + comp("46")),
            ("cancelar", "CancelarNfse", CANCELAMENTO),
            ("cancelar-erro", "CancelarNfse", ERRO % (
                MENSAGEM % ("E79", "Nota já cancelada.") + MENSAGEM % ("E80", "Prazo &amp; vencido.")))]:
        gravar("datasmart-%s.xml" % sufixo, datasmart(op, doc, sufixo in ("rps", "cancelar")))
    gravar("DataSmart.ini", INI.replace("DSF %s", "DataSmart").replace(
        "[ConsultaLote]\nServico=ConsultaLoteRps\nProtocolo=1234567\nResposta=%s-lote.xml\n"
        "Numero=S\n\n", "").replace("Versao=%s", "Versao=2.02") % (
        "nfse202.xml", "datasmart", "datasmart", "datasmart", "gerar", "S", "datasmart",
        "datasmart"))
    for sufixo, op, arquivo in V1:
        doc = interno(arquivo)
        if sufixo == "lote":  # the RPS the batch sent
            doc = doc.replace("<Numero>45</Numero>", "<Numero>101</Numero>")
        gravar("dsf-%s.xml" % sufixo, v1(op, doc))
    for base, marcado in (("dsf200", False), ("dsf203", True)):
        for sufixo, op, arquivo, elemento in V2:
            doc = interno(arquivo)
            if elemento:
                doc = re.sub(r"ConsultarNfseFaixaResposta", elemento, doc)
            if marcado:
                doc = doc.replace(' xmlns="%s"' % A2, "", 1)
            gravar("%s-%s.xml" % (base, sufixo), v2(op, doc, marcado))
    gravar("DSF-1.00.ini", INI % ("1.x", "1.00", "nfse.xml", "dsf", "dsf", "dsf", "enviar", "N",
                                  "dsf", "dsf", "dsf"))
    for versao, base in (("2.00", "dsf200"), ("2.03", "dsf203")):
        gravar("DSF-%s.ini" % versao, INI % (versao, versao, "nfse202.xml", base, base, base,
                                             "sincrono", "S", base, base, base))


principal()
