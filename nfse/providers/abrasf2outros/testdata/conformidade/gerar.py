#!/usr/bin/env python3
"""Writes the replies of the conformance table for the providers of this folder (one .ini per
provider, or per version, and its reply files), each reply in the wrapping the provider's
operations answer in. Run it here after changing it; the files it writes are committed."""
import importlib.util
import os
from xml.sax.saxutils import escape

# The envelope and the note of the ABRASF 2.0x family's replies.
_aqui = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location(
    "gerar_abrasf2x", os.path.join(_aqui, "../../../abrasf2x/testdata/conformidade/gerar.py"))
_abrasf2x = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_abrasf2x)
envelope, comp_nfse = _abrasf2x.envelope, _abrasf2x.comp_nfse

ABRASF = "http://www.abrasf.org.br/nfse.xsd"
W = "http://www.abrasf.org.br"
T = "http://tempuri.org/"


ERRO = ("<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo>"
        "<Mensagem>RPS já informado: A &amp; B.</Mensagem><Correcao>Consulte o RPS.</Correcao>"
        "</MensagemRetorno></ListaMensagemRetorno>")


def doc(raiz, conteudo):
    return '<%s xmlns="%s">%s</%s>' % (raiz, ABRASF, conteudo, raiz)


# How each provider answers: f(op, reply element, content) -> the SOAP Body's content.
def resultado(prefixo, ns, cdata=False):
    """<p:OpResponse><OpResult>escaped reply</OpResult></p:OpResponse>"""
    def f(op, raiz, conteudo):
        texto = doc(raiz, conteudo)
        dentro = "<![CDATA[%s]]>" % texto if cdata else escape(texto)
        p = prefixo + ":" if prefixo else ""
        decl = ' xmlns%s="%s"' % (":" + prefixo if prefixo else "", ns)
        return "<%s%sResponse%s><%sResult>%s</%sResult></%s%sResponse>" % (
            p, op, decl, op, dentro, op, p, op)
    return f


def saida(prefixo, ns, passos=("outputXML",), interno=None):
    """<p:OpResponse><a><b>escaped reply</b></a></p:OpResponse> along the steps"""
    def f(op, raiz, conteudo):
        texto = doc(interno(op) if interno else raiz, conteudo)
        miolo = escape(texto)
        for passo in reversed(passos):
            miolo = "<%s>%s</%s>" % (passo, miolo, passo)
        return '<%s:%sResponse xmlns:%s="%s">%s</%s:%sResponse>' % (
            prefixo, op, prefixo, ns, miolo, prefixo, op)
    return f


def direto(op, raiz, conteudo):
    return doc(raiz, conteudo)


def sh3(op, raiz, conteudo):
    return ('<nfse:%sResponse xmlns:nfse="%s"><![CDATA[<?xml version="1.0"?>%s]]></nfse:%sResponse>'
            % (op, W, doc(raiz, conteudo), op))


def siap(op, raiz, conteudo):
    return '<%s.ExecuteResponse xmlns="RPS">%s</%s.ExecuteResponse>' % (
        op, doc(raiz[0] + raiz[1:].lower(), conteudo), op)


CANC_ABRASF = ("<RetCancelamento><NfseCancelamento><Confirmacao><Pedido>"
               "<InfPedidoCancelamento><IdentificacaoNfse><Numero>123</Numero>"
               "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
               "</InfPedidoCancelamento></Pedido>"
               "<DataHora>2026-12-02T11:00:00</DataHora></Confirmacao>"
               "</NfseCancelamento></RetCancelamento>")
CANC_SIGCORP = ("<RetCancelamento><NfseCancelamento><Cancelamento><Confirmacao><Pedido>"
                "<InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse><Numero>123</Numero>"
                "<Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
                "<CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse>"
                "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
                "<DataHoraCancelamento>2026/12/02</DataHoraCancelamento></Confirmacao>"
                "</Cancelamento></NfseCancelamento></RetCancelamento>")

# name (of the .ini), files' prefix, city, version, wrap, batch operation and reply (None:
# asynchronous), the query the table runs (rps or lote) with its operation and reply element,
# cancellation operation, cancellation content, extra services-table keys.
PROVEDORES = [
    ("SigCorp-2.03", "sigcorp203", "3550308", "2.03", resultado("", T),
     ("RecepcionarLoteRpsSincrono", "EnviarLoteRpsResposta"),
     ("rps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"), "CancelaNota", CANC_SIGCORP, {}),
    ("SigCorp-2.04", "sigcorp204", "3550308", "2.04", resultado("", "http://sigcorp.exemplo/ws"),
     ("RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
     ("rps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"), "CancelarNfse", CANC_ABRASF,
     {"HomNameSpace": "http://sigcorp.exemplo/ws", "ProNameSpace": "http://sigcorp.exemplo/ws"}),
    ("PublicSoft", "publicsoft", "3550308", "2.03",
     lambda op, r, c: saida("urn", "urn:index." + op, ("return",))(op, r, c),
     ("EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsResposta"),
     ("rps", "ConsultarNfseRpsEnvio", "ConsultarNfseRpsResposta"), "CancelarNfseEnvio",
     CANC_ABRASF, {}),
    ("SiapSistemas", "siapsistemas", "3550308", "2.03", siap,
     ("RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
     ("lote", "ConsultarLoteRps", "ConsultarLoteRpsResposta"), "CancelarNfse", CANC_ABRASF, {}),
    ("Prodata", "prodata", "5205109", "2.01", saida("ser", "http://ws.prodata.exemplo"), None,
     ("rps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"), "CancelarNfse", CANC_ABRASF, {}),
    ("Saatri", "saatri", "3550308", "2.01", saida("nfse", W),
     ("RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
     ("rps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"), "CancelarNfse", CANC_ABRASF, {}),
    ("SH3", "sh3", "3162500", "2.02", sh3,
     ("RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
     ("rps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"), "CancelarNfse", CANC_ABRASF, {}),
    ("SiapNet", "siapnet", "3550308", "2.00", saida("nfse", W),
     ("RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
     ("rps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"), "CancelarNfse", CANC_ABRASF, {}),
    ("NEAInformatica", "neainformatica", "3550308", "2.00",
     saida("nfse", W, interno=lambda op: op + "Response"),
     ("RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
     ("rps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"), "CancelarNfse", CANC_ABRASF, {}),
    ("NotaInteligente", "notainteligente", "3132701", "2.02", direto, None,
     ("lote", "ConsultarLoteRps", "ConsultarLoteRpsResposta"), "CancelarNfse", CANC_ABRASF,
     {"HomNameSpace": "http://nfse.notainteligente.exemplo/api"}),
    ("SafeWeb", "safeweb", "3550308", "2.00", resultado("", T), None,
     ("rps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"), "CancelarNfse", CANC_ABRASF, {}),
    ("Siam", "siam", "3550308", "2.00",
     lambda op, r, c: saida("tem", T, ("return", "outputXML"))(op, r, c),
     ("EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsSincronoResposta"),
     ("lote", "ConsultarLoteRpsEnvio", "ConsultarLoteRpsResposta"), "CancelarNfseEnvio",
     CANC_ABRASF, {}),
]


def gravar(nome, texto):
    with open(nome, "w", encoding="utf-8") as f:
        f.write(texto)


def principal():
    for nome, base, cidade, versao, wrap, lote, consulta, canc, canc_conteudo, tabela in PROVEDORES:
        tipo, op_consulta, raiz_consulta = consulta
        if raiz_consulta == "ConsultarLoteRpsResposta" and base == "siapsistemas":
            raiz_consulta = "Consultarloterpsresposta"
        q = lambda conteudo: envelope(wrap(op_consulta, raiz_consulta, conteudo))
        gravar(base + "-consulta.xml", q("<ListaNfse>%s</ListaNfse>" % comp_nfse()))
        gravar(base + "-consulta-erro-e-nota.xml", q(ERRO + "<ListaNfse>%s</ListaNfse>" % comp_nfse()))
        gravar(base + "-consulta-outra-nota.xml", q("<ListaNfse>%s</ListaNfse>" % comp_nfse("999")))
        # SigCorp 2.03 writes the receipt's date month first
        data = "12/02/2026 10:00:00" if base == "sigcorp203" else "2026-12-02T10:00:00"
        recebido = ("<NumeroLote>1</NumeroLote><DataRecebimento>%s"
                    "</DataRecebimento><Protocolo>PROT123</Protocolo>" % data)
        if lote:
            op, raiz = lote
            if base == "siapsistemas":
                raiz = "Enviarloterpssincronoresposta"
            enviar = wrap(op, raiz, recebido + "<ListaNfse>%s</ListaNfse>" % comp_nfse())
        else:
            enviar = wrap("RecepcionarLoteRps", "EnviarLoteRpsResposta", recebido)
        gravar(base + "-enviar.xml", envelope(enviar))
        gravar(base + "-cancelar.xml", envelope(wrap(
            canc, "Cancelarnfseresposta" if base == "siapsistemas" else "CancelarNfseResposta",
            canc_conteudo)))
        if tipo == "rps":
            consulta_ini = [("Servico", "ConsultaNFSePorRps"), ("NumeroRps", "101"),
                            ("Serie", "A"), ("Tipo", "1")]
        else:
            consulta_ini = [("Servico", "ConsultaLoteRps"), ("Protocolo", "PROT123"),
                            ("NumeroLote", "1")]
        conformidade = [("Secao", "Consulta"), ("ErroENota", base + "-consulta-erro-e-nota.xml")]
        if tipo == "rps":
            conformidade.append(("OutraNota", base + "-consulta-outra-nota.xml"))
        secoes = [("Provedor", [("Versao", versao), ("Municipio", cidade), ("UF", "SP"),
                                ("Nota", "nota.ini"), ("Documento", "nfse.xml")])]
        if tabela:
            secoes.append(("Tabela", list(tabela.items())))
        secoes += [
            ("Conformidade", conformidade + [("Codigo", "E10")]),
            ("Emite", [("Servico", "Emite"), ("Resposta", base + "-enviar.xml")]),
            ("Consulta", consulta_ini + [("Resposta", base + "-consulta.xml"), ("Numero", "S")]),
            ("Cancela", [("Servico", "CancelaNFSe"), ("Numero", "123"), ("Codigo", "1"),
                         ("Resposta", base + "-cancelar.xml")]),
        ]
        texto = ("; What the %s service answers, for the table tests over every registered "
                 "provider\n; (nfse/providers/registro). Written by gerar.py.\n" % nome)
        texto += "\n".join("[%s]\n%s" % (s, "".join("%s=%s\n" % kv for kv in chaves))
                           for s, chaves in secoes)
        gravar(nome + ".ini", texto)
    gravar("nfse.xml", '<?xml version="1.0" encoding="UTF-8"?>' +
           comp_nfse().replace("<CompNfse>", '<CompNfse xmlns="%s">' % ABRASF)
           .replace("{{NUMERO}}", "123"))


principal()
