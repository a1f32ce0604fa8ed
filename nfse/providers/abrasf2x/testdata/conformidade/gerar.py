#!/usr/bin/env python3
"""Writes the replies of the conformance table for the ABRASF 2.0x wrappings (one .ini per
provider and its reply files), each reply in the wrapping the provider's operations answer in.
Run it here after changing it; the files it writes are committed."""
from xml.sax.saxutils import escape

SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
ABRASF = "http://www.abrasf.org.br/nfse.xsd"


def envelope(corpo):
    return ('<?xml version="1.0" encoding="UTF-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>%s'
            "</soap:Body></soap:Envelope>" % (SOAP, corpo))


def comp_nfse(rps="101"):
    return ("<CompNfse><Nfse versao=\"2.01\"><InfNfse Id=\"n{{NUMERO}}\"><Numero>{{NUMERO}}</Numero>"
            "<CodigoVerificacao>CV{{NUMERO}}</CodigoVerificacao>"
            "<DataEmissao>2026-12-02T10:00:00</DataEmissao>"
            "<IdentificacaoRps><Numero>%s</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
            "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"Dec_%sA\"><Rps>"
            "<IdentificacaoRps><Numero>%s</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
            "<DataEmissao>2026-12-01</DataEmissao><Status>1</Status></Rps>"
            "<Competencia>2026-12-01</Competencia><Servico><Valores>"
            "<ValorServicos>100.00</ValorServicos></Valores><IssRetido>2</IssRetido>"
            "<ItemListaServico>01.05</ItemListaServico>"
            "<Discriminacao>Desenvolvimento de sistemas</Discriminacao>"
            "<CodigoMunicipio>3550308</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS>"
            "</Servico><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
            "<InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>"
            "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
            "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
            "</CompNfse>" % (rps, rps, rps))


def erro(resultado):
    if resultado:  # AEG's messages
        return ("<Resultado><ResultadoCodigo>E10</ResultadoCodigo>"
                "<ResultadoErro>RPS já informado.</ResultadoErro></Resultado>")
    return ("<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo>"
            "<Mensagem>RPS já informado.</Mensagem><Correcao>Consulte o RPS.</Correcao>"
            "</MensagemRetorno></ListaMensagemRetorno>")


def resposta(elemento, conteudo, raiz=None):
    nome = raiz or elemento
    return '<%s xmlns="%s">%s</%s>' % (nome, ABRASF, conteudo, nome)


# Each provider: its city, version and way of answering: wrap(op, reply element text) gives the
# SOAP Body's content; op is the ABRASF operation (RecepcionarLoteRps, ...); sync: whether its
# batch is synchronous by default; aeg: errors as Resultado, replies as DocumentElement.
def saida(prefixo, ns, resultado=None, cdata=False, retorno=False):
    def f(op, texto, nome_op=None):
        n = nome_op or op
        dentro = "<![CDATA[%s]]>" % texto if cdata else escape(texto)
        if resultado:
            miolo = "<%s>%s</%s>" % (resultado(n), dentro, resultado(n))
        else:
            miolo = "<outputXML>%s</outputXML>" % dentro
            if retorno:
                miolo = "<return>%s</return>" % miolo
        return '<%s:%sResponse xmlns:%s="%s">%s</%s:%sResponse>' % (
            prefixo, n, prefixo, ns, miolo, prefixo, n)
    return f


def coplan(op, texto, nome_op=None):
    externo = {"RecepcionarLoteRpsSincrono": ("RECEPCIONARLOTERPSSINCRONO", "Recepcionarloterpssincrono"),
               "ConsultarNfsePorRps": ("CONSULTARNFSEPORRPS", "Consultarnfseporrps"),
               "CancelarNfse": ("CANCELARNFSE", "Cancelarnfse")}[op]
    return ('<trib:nfse_web_service.%sResponse xmlns:trib="Tributario"><%sresponse><outputXML>'
            "<![CDATA[%s]]></outputXML></%sresponse></trib:nfse_web_service.%sResponse>"
            % (externo[0], externo[1], texto, externo[1], externo[0]))


def citta(op, texto, nome_op=None):
    return texto


def aeg(op, texto, nome_op=None):
    return ('<urn:%sResponse xmlns:urn="urn:uWSPortalInteg-IWSPortalInteg"><return>%s</return>'
            "</urn:%sResponse>" % (op, escape(texto), op))


def desenvolve(op, texto, nome_op=None):
    return ('<tns:%sResponse xmlns:tns="http://ws.integracao.nfsd.desenvolvecidade.com.br/">'
            "<return>%s</return></tns:%sResponse>" % (op, escape(texto), op))


ABASE = {"RecepcionarLoteRps": "RecepcionarLoteRps", "ConsultarNfsePorRps": "ConsultaNfseRps",
         "CancelarNfse": "CancelaNfse"}
PROVEDORES = [
    # name, city, version, wrap, synchronous batch, AEG, RPS reply element
    ("ABase", "4303301", "2.01",
     lambda op, t, n=None: saida("nfs", "http://nfse.abase.com.br/NFSeWS",
                                 resultado=lambda x: x + "Result")(ABASE[op], t), False, False,
     "ConsultarNfseRpsResposta"),
    ("Actcon", "3127701", "2.01", saida("nfse", "http://nfse.actcon.exemplo/ws"), False, False,
     "ConsultarNfseRpsResposta"),
    ("Adm", "1400100", "2.01",
     lambda op, t, n=None: saida("nfse", "http://www.admnotafiscal.com.br/ws",
                                 resultado=lambda x: x + "Result")(op, t), False, False,
     "ConsultarNfsePorRpsResposta"),
    ("ADPM", "3550308", "2.03", saida("nfse", "http://www.abrasf.org.br"), True, False,
     "ConsultarNfseRpsResposta"),
    ("AEG", "3550308", "2.02", aeg, True, True, "ConsultarNfseRpsResposta"),
    ("Asten", "4314407", "2.02", saida("nfse", "http://www.abrasf.org.br/", retorno=True), True,
     False, "ConsultarNfseRpsResposta"),
    ("Citta", "3550308", "2.03", citta, True, False, "ConsultarNfseRpsResposta"),
    ("Coplan", "3300407", "2.01", coplan, True, False, "ConsultarNfseRpsResposta"),
    ("DeISS", "3550308", "2.03", saida("tns", "http://nfse.deiss.exemplo/ws"), True, False,
     "ConsultarNfseRpsResposta"),
    ("Desenvolve", "1505502", "2.03", desenvolve, True, False, "ConsultarNfseRpsResposta"),
    ("Digifred", "4307054", "2.00", saida("ns2", "http://www.abrasf.org.br"), True, False,
     "ConsultarNfseRpsResposta"),
    ("RLZ", "3505500", "2.03", saida("nfse", "http://www.abrasf.org.br"), True, False,
     "ConsultarNfseRpsResposta"),
    ("eReceita", "3132909", "2.02",
     saida("nfs", "https://homologacao.ereceita.net.br/soap/NfseWebService"), True, False,
     "ConsultarNfseRpsResposta"),
]


# The operations' namespace of the providers that take it from the city's services table.
NAMESPACE_DA_TABELA = {"Actcon": "http://nfse.actcon.exemplo/ws",
                       "DeISS": "http://nfse.deiss.exemplo/ws"}


def gravar(nome, texto):
    with open(nome, "w", encoding="utf-8") as f:
        f.write(texto)


def principal():
    for nome, cidade, versao, wrap, sincrono, e_aeg, elemento_rps in PROVEDORES:
        base = nome.lower()
        raiz = "DocumentElement" if e_aeg else None

        def r(elemento, conteudo):
            return resposta(elemento, conteudo, raiz)

        rps = lambda conteudo: envelope(wrap("ConsultarNfsePorRps",
                                             r(elemento_rps, conteudo)))
        gravar(base + "-rps.xml", rps("<ListaNfse>%s</ListaNfse>" % comp_nfse()))
        gravar(base + "-rps-erro-e-nota.xml",
               rps(erro(e_aeg) + "<ListaNfse>%s</ListaNfse>" % comp_nfse()))
        gravar(base + "-rps-outra-nota.xml",
               rps("<ListaNfse>%s</ListaNfse>" % comp_nfse("999")))
        if sincrono:
            enviar = wrap("RecepcionarLoteRpsSincrono",
                          r("EnviarLoteRpsSincronoResposta",
                            "<NumeroLote>1</NumeroLote><DataRecebimento>2026-12-02T10:00:00"
                            "</DataRecebimento><Protocolo>PROT123</Protocolo><ListaNfse>%s"
                            "</ListaNfse>" % comp_nfse()))
        else:
            enviar = wrap("RecepcionarLoteRps",
                          r("EnviarLoteRpsResposta",
                            "<NumeroLote>1</NumeroLote><DataRecebimento>2026-12-02T10:00:00"
                            "</DataRecebimento><Protocolo>PROT123</Protocolo>"))
        gravar(base + "-enviar.xml", envelope(enviar))
        gravar(base + "-cancelar.xml", envelope(wrap(
            "CancelarNfse", r("CancelarNfseResposta",
                              "<RetCancelamento><NfseCancelamento><Confirmacao><Pedido>"
                              "<InfPedidoCancelamento><IdentificacaoNfse><Numero>123</Numero>"
                              "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
                              "</InfPedidoCancelamento></Pedido>"
                              "<DataHora>2026-12-02T11:00:00</DataHora></Confirmacao>"
                              "</NfseCancelamento></RetCancelamento>"))))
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
ErroENota=%s-rps-erro-e-nota.xml
OutraNota=%s-rps-outra-nota.xml
Codigo=E10

[Emite]
Servico=Emite
Resposta=%s-enviar.xml

[ConsultaPorRps]
Servico=ConsultaNFSePorRps
NumeroRps=101
Serie=A
Tipo=1
Resposta=%s-rps.xml
Numero=S

[Cancela]
Servico=CancelaNFSe
Numero=123
Codigo=1
Resposta=%s-cancelar.xml
""" % (nome, versao, cidade, base, base, base, base, base) +
               ("\n[Tabela]\nHomNameSpace=%s\n" % NAMESPACE_DA_TABELA[nome]
                if nome in NAMESPACE_DA_TABELA else ""))
    gravar("nfse.xml", '<?xml version="1.0" encoding="UTF-8"?>' +
           comp_nfse().replace("<CompNfse>", '<CompNfse xmlns="%s">' % ABRASF)
           .replace("{{NUMERO}}", "123"))


if __name__ == "__main__":
    principal()
