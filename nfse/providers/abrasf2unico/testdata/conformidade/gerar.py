#!/usr/bin/env python3
"""Writes the replies of this folder's providers: for the loopback tests beside them (every
operation, <p>-<reply>.xml) and for the conformance table over every registered provider
(<Provider>.ini with its -conf-*.xml replies), each reply in the wrapping its provider's
operations answer in. Run it here after changing it; the files it writes are committed."""
from xml.sax.saxutils import escape

SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
ABRASF = "http://www.abrasf.org.br/nfse.xsd"
A2 = "http://nfse.abrasf.org.br"


def envelope(corpo):
    return ('<?xml version="1.0" encoding="UTF-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>%s'
            "</soap:Body></soap:Envelope>" % (SOAP, corpo))


def comp_nfse(rps, serie, discriminacao, joinville=False):
    extra = "<NumeroRps>%s</NumeroRps>" % rps if joinville else ""
    return ("<CompNfse><Nfse versao=\"2.00\"><InfNfse Id=\"n{{NUMERO}}\"><Numero>{{NUMERO}}</Numero>"
            "<CodigoVerificacao>CV{{NUMERO}}</CodigoVerificacao>"
            "<DataEmissao>2026-12-02T10:00:00</DataEmissao>%s"
            "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps>"
            "<IdentificacaoRps><Numero>%s</Numero><Serie>%s</Serie><Tipo>1</Tipo></IdentificacaoRps>"
            "<DataEmissao>2026-12-01</DataEmissao><Status>1</Status></Rps>"
            "<Competencia>2026-12-01</Competencia><Servico><Valores>"
            "<ValorServicos>100.00</ValorServicos></Valores><IssRetido>2</IssRetido>"
            "<ItemListaServico>01.05</ItemListaServico>"
            "<Discriminacao>%s</Discriminacao>"
            "<CodigoMunicipio>3550308</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS>"
            "</Servico><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
            "<InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>"
            "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
            "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
            "</CompNfse>" % (extra, rps, serie, escape(discriminacao)))


def erro(texto, proprio):
    if proprio:  # ModernizacaoPublica's messages
        return ("<ListaMensagemRetorno><Erro><ErroID>E10</ErroID><ErroMensagem>%s</ErroMensagem>"
                "<ErroSolucao>Consulte o RPS.</ErroSolucao></Erro></ListaMensagemRetorno>"
                % escape(texto))
    return ("<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo>"
            "<Mensagem>%s</Mensagem><Correcao>Consulte o RPS.</Correcao>"
            "</MensagemRetorno></ListaMensagemRetorno>" % escape(texto))


# The wrappings: f(op, reply document) -> the SOAP Body's content; op is the ABRASF operation.
def saida(prefixo, ns, caminho, acao=lambda op: op, cdata=False, resposta=lambda op: op + "Response"):
    def f(op, texto):
        dentro = "<![CDATA[%s]]>" % texto if cdata else escape(texto)
        for passo in reversed(caminho(op)):
            dentro = "<%s>%s</%s>" % (passo, dentro, passo)
        nome = resposta(acao(op))
        if prefixo:
            return '<%s:%s xmlns:%s="%s">%s</%s:%s>' % (prefixo, nome, prefixo, ns, dentro,
                                                        prefixo, nome)
        return '<%s xmlns="%s">%s</%s>' % (nome, ns, dentro, nome)
    return f


def minusculo(op):
    return op[0].lower() + op[1:]


PROVEDORES = [
    # name, files, city, version, wrap, batch mode, own errors, reply namespace, Joinville
    ("ISSJoinville", "issjoinville", "4209102", "2.04", lambda op, t: t, "lote", False,
     "http://nfemwshomologacao.joinville.sc.gov.br", True),
    ("Libre", "libre", "3167202", "2.04",
     saida("nfse", "http://nfse.libre.exemplo/ws", lambda op: ["return"]), "lote", False, ABRASF,
     False),
    ("ISSCamacari", "isscamacari", "2905701", "2.01",
     saida("nfse", A2, lambda op: ["outputXML"], cdata=True), "sincrono", False, ABRASF, False),
    ("ISSPortoVelho", "issportovelho", "1100205", "2.00",
     saida("nfse", A2, lambda op: ["outputXML"]), "sincrono", False, ABRASF, False),
    ("MegaSoft", "megasoft", "5206503", "2.02",
     saida("ws", "http://ws.megasoftarrecadanet.com.br", lambda op: ["outputXML"]), "gerar",
     False, "http://megasoftarrecadanet.com.br/xsd/nfse_v01.xsd", False),
    ("Mitra", "mitra", "3550308", "2.00",
     saida("ns2", "https://www.mitra.com.br/cruzeiro/nfse/xsd/rps_importacao_manual.xsd",
           lambda op: ["return", "outputXML"], cdata=True), "sincrono", False, ABRASF, False),
    ("ModernizacaoPublica", "modernizacaopublica", "2910727", "2.02",
     saida("def", "http://DefaultNamespace", lambda op: [op + "Return"]), "sincrono", True,
     ABRASF, False),
    ("ISSDigital", "issdigital", "3550308", "2.00",
     saida("ws", "http://ws.issdigital.com.br/", lambda op: ["return"]), "sincrono", False,
     ABRASF, False),
    ("ISSe", "isse", "3550308", "2.01",
     saida("ws", "http://nfse.isse.exemplo/ws", lambda op: ["return"]), "sincrono", False,
     ABRASF, False),
    ("ISSVitoria", "issvitoria", "3205309", "2.01",
     saida("", ABRASF, lambda op: [op + "Result"]), "sincrono", False, ABRASF, False),
    ("Link3", "link3", "3550308", "2.00",
     saida("tns", "http://impl.nfse.link3.com.br/", lambda op: ["return", "outputXML"],
           acao=minusculo), "sincrono", False, ABRASF, False),
]


# Where a provider names an operation or its reply element otherwise: (operation, reply element).
PROPRIOS = {
    "ISSDigital": {"ConsultarNfsePorFaixa": ("ConsultarNfseFaixa", "ConsultarNfsePorFaixaResposta")},
    "ISSVitoria": {"ConsultarNfsePorFaixa": ("ConsultarNfseFaixa", "ConsultarNfseFaixaResposta")},
    "Link3": {"ConsultarNfsePorFaixa": ("ConsultarNfsePorFaixa", "ConsultarNfsePorFaixaResposta")},
}


def gravar(nome, texto):
    with open(nome, "w", encoding="utf-8") as f:
        f.write(texto)


def principal():
    for nome, base, cidade, versao, wrap, modo, proprio, ns, joinville in PROVEDORES:
        def r(elemento, conteudo):
            return '<%s xmlns="%s">%s</%s>' % (elemento, ns, conteudo, elemento)

        def arq(sufixo, op, elemento, conteudo):
            op, elemento = PROPRIOS.get(nome, {}).get(op, (op, elemento))
            gravar("%s-%s.xml" % (base, sufixo), envelope(wrap(op, r(elemento, conteudo))))

        def nota(rps="101", serie="A", texto="Desenvolvimento de sistemas"):
            return comp_nfse(rps, serie, texto, joinville)

        lista = lambda n: "<ListaNfse>%s</ListaNfse>" % n
        # the loopback tests: the query by RPS asks for RPS 45 series 1, the emissions send 101 A
        arq("enviar", "RecepcionarLoteRps", "EnviarLoteRpsResposta",
            "<NumeroLote>1</NumeroLote><DataRecebimento>2026-12-02T10:00:00</DataRecebimento>"
            "<Protocolo>1234567</Protocolo>")
        arq("sincrono", "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta",
            "<NumeroLote>1</NumeroLote><DataRecebimento>2026-12-02T10:00:00</DataRecebimento>"
            "<Protocolo>1234567</Protocolo>" + lista(nota()))
        arq("gerar", "GerarNfse", "GerarNfseResposta", lista(nota()))
        arq("lote", "ConsultarLoteRps", "ConsultarLoteRpsResposta",
            "<Situacao>4</Situacao>" + lista(nota()))
        arq("lote-erro", "ConsultarLoteRps", "ConsultarLoteRpsResposta",
            erro("RPS já informado: A & B.", proprio))
        arq("rps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta",
            nota("45", "1", "Desenvolvimento & testes"))
        arq("faixa", "ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta", lista(nota()))
        arq("prestado", "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta",
            lista(nota()))
        arq("tomado", "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta",
            lista(nota()))
        arq("cancelar", "CancelarNfse", "CancelarNfseResposta",
            "<RetCancelamento><NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento>"
            "<IdentificacaoNfse><Numero>123</Numero></IdentificacaoNfse>"
            "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
            "<DataHora>2026-12-02T11:00:00</DataHora></Confirmacao></NfseCancelamento>"
            "</RetCancelamento>")
        arq("substituir", "SubstituirNfse", "SubstituirNfseResposta",
            "<RetSubstituicao><NfseSubstituida>%s</NfseSubstituida><NfseSubstituidora>%s"
            "</NfseSubstituidora></RetSubstituicao>"
            % (nota().replace("{{NUMERO}}", "501"), nota()))
        # the conformance table: RPS 101 series A
        arq("conf-rps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta", lista(nota()))
        arq("conf-rps-erro-e-nota", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta",
            erro("RPS já informado.", proprio) + lista(nota()))
        arq("conf-rps-outra-nota", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta",
            lista(nota("999")))
        gravar(nome + ".ini", """; What the %s service answers, for the table tests over every registered provider
; (nfse/providers/registro). Written by gerar.py.
[Provedor]
Versao=%s
Municipio=%s
UF=SP
Nota=nota.ini
Documento=nfse.xml

[Conformidade]
Secao=ConsultaPorRps
ErroENota=%s-conf-rps-erro-e-nota.xml
OutraNota=%s-conf-rps-outra-nota.xml
Codigo=E10

[Emite]
Servico=Emite
Resposta=%s-%s.xml

[ConsultaPorRps]
Servico=ConsultaNFSePorRps
NumeroRps=101
Serie=A
Tipo=1
Resposta=%s-conf-rps.xml
Numero=S

[Cancela]
Servico=CancelaNFSe
Numero=123
Codigo=1
Resposta=%s-cancelar.xml
""" % (nome, versao, cidade, base, base, base, "enviar" if modo == "lote" else modo, base,
       base))
    gravar("nfse.xml", '<?xml version="1.0" encoding="UTF-8"?>' +
           comp_nfse("101", "A", "Desenvolvimento de sistemas")
           .replace("<CompNfse>", '<CompNfse xmlns="%s">' % ABRASF).replace("{{NUMERO}}", "123"))


principal()
