#!/usr/bin/env python3
"""Writes the canned replies of the reshaping providers (ISSNet 1.00 and 2.04, SimplISS 1.00 and
2.03, Tecnos, Sigep): each reply document in the wrapping its provider's operations answer in,
and the .ini of the conformance table over every registered provider. Run it here after
changing it; the files it writes are committed."""
from xml.sax.saxutils import escape

SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
ABRASF1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"
ABRASF2 = "http://www.abrasf.org.br/nfse.xsd"
DESC = "Desenvolvimento &amp; testes"


def envelope(corpo):
    return ('<?xml version="1.0" encoding="UTF-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>%s'
            "</soap:Body></soap:Envelope>" % (SOAP, corpo))


def comp1(rps, serie):
    return ("<CompNfse><Nfse><InfNfse Id=\"n{{NUMERO}}\"><Numero>{{NUMERO}}</Numero>"
            "<CodigoVerificacao>CV{{NUMERO}}</CodigoVerificacao>"
            "<DataEmissao>2026-12-02T10:00:00</DataEmissao><IdentificacaoRps><Numero>%s</Numero>"
            "<Serie>%s</Serie><Tipo>1</Tipo></IdentificacaoRps><Servico><Valores>"
            "<ValorServicos>100.00</ValorServicos><IssRetido>2</IssRetido>"
            "<ValorLiquidoNfse>100.00</ValorLiquidoNfse></Valores>"
            "<ItemListaServico>0105</ItemListaServico><Discriminacao>%s</Discriminacao>"
            "<CodigoMunicipio>3550308</CodigoMunicipio></Servico></InfNfse></Nfse></CompNfse>"
            % (rps, serie, DESC))


def comp2(rps, serie):
    return ("<CompNfse><Nfse versao=\"2.00\"><InfNfse Id=\"n{{NUMERO}}\"><Numero>{{NUMERO}}</Numero>"
            "<CodigoVerificacao>CV{{NUMERO}}</CodigoVerificacao>"
            "<DataEmissao>2026-12-02T10:00:00</DataEmissao><ValoresNfse>"
            "<BaseCalculo>100.00</BaseCalculo><ValorLiquidoNfse>100.00</ValorLiquidoNfse>"
            "</ValoresNfse><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps>"
            "<IdentificacaoRps><Numero>%s</Numero><Serie>%s</Serie><Tipo>1</Tipo>"
            "</IdentificacaoRps><DataEmissao>2026-12-01</DataEmissao><Status>1</Status></Rps>"
            "<Competencia>2026-12-01</Competencia><Servico><Valores>"
            "<ValorServicos>100.00</ValorServicos></Valores><IssRetido>2</IssRetido>"
            "<ItemListaServico>01.05</ItemListaServico><Discriminacao>%s</Discriminacao>"
            "<CodigoMunicipio>3550308</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS>"
            "</Servico><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
            "<InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>"
            "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
            "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
            "</CompNfse>" % (rps, serie, DESC))


def erro(texto="RPS já informado."):
    return ("<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>%s</Mensagem>"
            "<Correcao>Consulte o RPS.</Correcao></MensagemRetorno></ListaMensagemRetorno>" % texto)


RECEBIDO = ("<NumeroLote>1</NumeroLote><DataRecebimento>2026-12-02T10:00:00</DataRecebimento>"
            "<Protocolo>1234567</Protocolo>")


# The reply documents by service: (root element, content); comp is comp1 or comp2.
def documentos(comp, v1):
    lista = lambda rps, serie: "<ListaNfse>%s</ListaNfse>" % comp(rps, serie)
    if v1:
        cancelado = ("<Cancelamento><Confirmacao><Pedido><InfPedidoCancelamento>"
                     "<IdentificacaoNfse><Numero>123</Numero><Cnpj>11222333000181</Cnpj>"
                     "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
                     "</InfPedidoCancelamento></Pedido><DataHoraCancelamento>2026-12-02T11:00:00"
                     "</DataHoraCancelamento></Confirmacao></Cancelamento>")
    else:
        cancelado = ("<RetCancelamento><NfseCancelamento><Confirmacao><Pedido>"
                     "<InfPedidoCancelamento><IdentificacaoNfse><Numero>123</Numero>"
                     "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
                     "</InfPedidoCancelamento></Pedido><DataHora>2026-12-02T11:00:00</DataHora>"
                     "</Confirmacao></NfseCancelamento></RetCancelamento>")
    return {
        "enviar": ("EnviarLoteRpsResposta", RECEBIDO),
        "sincrono": ("EnviarLoteRpsSincronoResposta", RECEBIDO + lista("101", "A")),
        "gerar": ("GerarNfseResposta", lista("101", "A")),
        "situacao2": ("ConsultarSituacaoLoteRpsResposta",
                      "<NumeroLote>1</NumeroLote><Situacao>2</Situacao>"),
        "situacao4": ("ConsultarSituacaoLoteRpsResposta",
                      "<NumeroLote>1</NumeroLote><Situacao>4</Situacao>"),
        "lote": ("ConsultarLoteRpsResposta",
                 ("" if v1 else "<Situacao>4</Situacao>") + lista("101", "1")),
        "lote-erro": ("ConsultarLoteRpsResposta", erro("RPS já informado: A &amp; B.")),
        "rps": ("ConsultarNfseRpsResposta", comp("45", "1")),
        "rps-erro-e-nota": ("ConsultarNfseRpsResposta", erro() + comp("45", "1")),
        "rps-outra-nota": ("ConsultarNfseRpsResposta", comp("999", "1")),
        "nfse": ("ConsultarNfseResposta", lista("101", "A")),
        "faixa": ("ConsultarNfseFaixaResposta", lista("101", "A")),
        "prestado": ("ConsultarNfseServicoPrestadoResposta", lista("101", "A")),
        "tomado": ("ConsultarNfseServicoTomadoResposta", lista("101", "A")),
        "cancelar": ("CancelarNfseResposta", cancelado),
    }


def doc(ns, raiz, conteudo):
    return '<?xml version="1.0" encoding="UTF-8"?><%s xmlns="%s">%s</%s>' % (raiz, ns, conteudo, raiz)


# Each provider: how its operations answer. wrap(service, root, content) gives the Body's content.
ISSNET = "http://www.issnetonline.com.br/webservice/nfd"
ISSNET_OPS = {"enviar": "RecepcionarLoteRps", "situacao2": "ConsultaSituacaoLoteRPS",
              "situacao4": "ConsultaSituacaoLoteRPS", "lote": "ConsultarLoteRps",
              "lote-erro": "ConsultarLoteRps", "rps": "ConsultarNFSePorRPS",
              "rps-erro-e-nota": "ConsultarNFSePorRPS", "rps-outra-nota": "ConsultarNFSePorRPS",
              "nfse": "ConsultarNfse", "cancelar": "CancelarNfse"}


def issnet(s, raiz, conteudo):
    op = ISSNET_OPS[s]
    return '<%sResponse xmlns="%s"><%sResult>%s</%sResult></%sResponse>' % (
        op, ISSNET, op, escape(doc(ABRASF1, raiz, conteudo)), op, op)


ABRASF_OPS = {"enviar": "RecepcionarLoteRps", "sincrono": "RecepcionarLoteRpsSincrono",
              "gerar": "GerarNfse", "lote": "ConsultarLoteRps", "lote-erro": "ConsultarLoteRps",
              "rps": "ConsultarNfsePorRps", "rps-erro-e-nota": "ConsultarNfsePorRps",
              "rps-outra-nota": "ConsultarNfsePorRps", "faixa": "ConsultarNfsePorFaixa",
              "prestado": "ConsultarNfseServicoPrestado", "tomado": "ConsultarNfseServicoTomado",
              "cancelar": "CancelarNfse"}


def issnet204(s, raiz, conteudo):
    op = ABRASF_OPS[s]
    return '<nfse:%sResponse xmlns:nfse="http://nfse.abrasf.org.br">%s</nfse:%sResponse>' % (
        op, escape(doc(ABRASF2, raiz, conteudo)), op)


SIMPLISS = "http://www.sistema.com.br/Sistema.Ws.Nfse"
SIMPLISS_NFSE = "http://www.sistema.com.br/Nfse/arquivos/nfse_3.xsd"
SIMPLISS_OPS = dict(ISSNET_OPS, situacao2="ConsultarSituacaoLoteRps",
                    situacao4="ConsultarSituacaoLoteRps", rps="ConsultarNfsePorRps")
SIMPLISS_OPS["rps-erro-e-nota"] = SIMPLISS_OPS["rps-outra-nota"] = "ConsultarNfsePorRps"


def simpliss(s, raiz, conteudo):
    op = SIMPLISS_OPS[s]
    return ('<%sResponse xmlns="%s"><%sResult xmlns:nfse="%s">%s</%sResult></%sResponse>'
            % (op, SIMPLISS, op, SIMPLISS_NFSE, conteudo.replace("<", "<nfse:").replace(
                "<nfse:/", "</nfse:"), op, op))


SIMPLISS203_OPS = dict(ABRASF_OPS, rps="ConsultarNfseRps", faixa="ConsultarNfseFaixa")
SIMPLISS203_OPS["rps-erro-e-nota"] = SIMPLISS203_OPS["rps-outra-nota"] = "ConsultarNfseRps"


def simpliss203(s, raiz, conteudo):
    op = SIMPLISS203_OPS[s]
    return ('<nfse:%sResponse xmlns:nfse="http://nfse.abrasf.org.br"><outputXML>%s</outputXML>'
            "</nfse:%sResponse>" % (op, escape(doc(ABRASF2, raiz, conteudo)), op))


TECNOS_OPS = {"enviar": ("mRecepcaoLoteRPS", None, "RecepcaoLoteRPSResposta"),
              "sincrono": ("mEnvioLoteRPSSincrono", None, None),
              "lote": ("mConsultaLoteRPS", None, None),
              "lote-erro": ("mConsultaLoteRPS", None, None),
              "rps": ("mConsultaNFSePorRPS", None, None),
              "rps-erro-e-nota": ("mConsultaNFSePorRPS", None, None),
              "rps-outra-nota": ("mConsultaNFSePorRPS", None, None),
              "faixa": ("mConsultaNFSePorFaixa", None, None),
              "prestado": ("mConsultaNFSeServicosPrestados", "mConsultaNFSeServicoPrestadosResult",
                           "ConsultarNfseServicoPrestadosResposta"),
              "tomado": ("mConsultaNFSeServicosTomadosIntermediados", None,
                         "ConsultaNFSeServicosTomadosIntermediadosResposta"),
              "cancelar": ("mCancelamentoNFSe", None, None)}


def tecnos(s, raiz, conteudo):
    op, resultado, nome = TECNOS_OPS[s]
    resultado = resultado or op + "Result"
    return '<%sResponse xmlns="http://tempuri.org/"><%s>%s</%s></%sResponse>' % (
        op, resultado, escape(doc(ABRASF2, nome or raiz, conteudo)), resultado, op)


SIGEP_OPS = {"sincrono": ("enviarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
             "gerar": ("gerarNfse", "GerarNfseRetorno"),
             "lote": ("consultarLoteRps", None), "lote-erro": ("consultarLoteRps", None),
             "rps": ("consultarNfseRps", "ConsultarNfseRpsResposta"),
             "rps-erro-e-nota": ("consultarNfseRps", "ConsultarNfseRpsResposta"),
             "rps-outra-nota": ("consultarNfseRps", "ConsultarNfseRpsResposta"),
             "cancelar": ("cancelarNfse", "CancelarNfseResposta")}


def sigep(s, raiz, conteudo):
    op, parte = SIGEP_OPS[s]
    interno = escape(doc(ABRASF2, raiz, conteudo))
    if parte:
        interno = "<%s>%s</%s>" % (parte, interno, parte)
    return '<ns2:%sResponse xmlns:ns2="http://www.sigep.com.br/ws/">%s</ns2:%sResponse>' % (
        op, interno, op)


# name, version (of the .ini's name), prefix of the files, city, wrap, v1, emission reply,
# batch query in the table
PROVEDORES = [
    ("ISSNet", "1.00", "issnet", "3541000", issnet, True, "enviar", True),
    ("ISSNet", "2.04", "issnet204", "3543402", issnet204, False, "sincrono", True),
    ("SimplISS", "1.00", "simpliss", "3541406", simpliss, True, "enviar", True),
    ("SimplISS", "2.03", "simpliss203", "3541406", simpliss203, False, "enviar", True),
    ("Tecnos", None, "tecnos", "4301008", tecnos, False, "sincrono", True),
    ("Sigep", None, "sigep", "4106902", sigep, False, "sincrono", True),
]


def gravar(nome, texto):
    with open(nome, "w", encoding="utf-8") as f:
        f.write(texto)


def principal():
    for nome, versao, base, cidade, wrap, v1, emite, lote in PROVEDORES:
        ops = {issnet: ISSNET_OPS, issnet204: ABRASF_OPS, simpliss: SIMPLISS_OPS,
               simpliss203: SIMPLISS203_OPS, tecnos: TECNOS_OPS, sigep: SIGEP_OPS}[wrap]
        for s, (raiz, conteudo) in documentos(comp1 if v1 else comp2, v1).items():
            if s in ops:
                gravar("%s-%s.xml" % (base, s), envelope(wrap(s, raiz, conteudo)))
        arquivo = nome + ("-" + versao if versao else "") + ".ini"
        gravar(arquivo, """; What the %s%s service answers, for the table tests over every registered provider
; (nfse/providers/registro). Written by gerar.py.
[Provedor]
Versao=%s
Municipio=%s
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
""" % (nome, " " + versao if versao else "", versao or {"Tecnos": "2.01"}.get(nome, "2.00"), cidade,
       "nfse100.xml" if v1 else "nfse.xml", base, base, base, emite,
       "N" if emite == "enviar" else "S", base, base, base))
    gravar("nfse.xml", '<?xml version="1.0" encoding="UTF-8"?>' +
           comp2("45", "1").replace("<CompNfse>", '<CompNfse xmlns="%s">' % ABRASF2)
           .replace("{{NUMERO}}", "123"))
    gravar("nfse100.xml", comp1("45", "1").replace("<CompNfse>", '<CompNfse xmlns="%s">' % ABRASF1)
           .replace("{{NUMERO}}", "123"))


principal()
