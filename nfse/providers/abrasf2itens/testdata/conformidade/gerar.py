#!/usr/bin/env python3
"""Writes the canned replies of this folder's providers (the loopback tests and the table tests
over every registered provider) and their .ini files, each reply in the wrapping the provider's
operations answer in. Run it here after changing it; the files it writes are committed."""
from xml.sax.saxutils import escape

SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
ABRASF = "http://www.abrasf.org.br/nfse.xsd"
ELOTECH = "http://shad.elotech.com.br/schemas/iss/nfse_v2_03.xsd"
FINTEL = "https://127.0.0.1/WebService"


def envelope(corpo):
    return ('<?xml version="1.0" encoding="UTF-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>%s'
            "</soap:Body></soap:Envelope>" % (SOAP, corpo))


def comp_nfse(rps="101", serie="A"):
    return ("<CompNfse><Nfse versao=\"2.03\"><InfNfse Id=\"n{{NUMERO}}\"><Numero>{{NUMERO}}</Numero>"
            "<CodigoVerificacao>CV{{NUMERO}}</CodigoVerificacao>"
            "<DataEmissao>2026-12-02T10:00:00</DataEmissao>"
            "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps>"
            "<IdentificacaoRps><Numero>%s</Numero><Serie>%s</Serie><Tipo>1</Tipo></IdentificacaoRps>"
            "<DataEmissao>2026-12-01</DataEmissao><Status>1</Status></Rps>"
            "<Competencia>2026-12-01</Competencia><Servico><Valores>"
            "<ValorServicos>100.00</ValorServicos></Valores><IssRetido>2</IssRetido>"
            "<ItemListaServico>01.05</ItemListaServico>"
            "<Discriminacao>Desenvolvimento &amp; testes</Discriminacao>"
            "<CodigoMunicipio>3550308</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS>"
            "</Servico><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
            "<InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>"
            "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
            "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
            "</CompNfse>" % (rps, serie))


ERRO = ("<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo>"
        "<Mensagem>RPS já informado: A &amp; B.</Mensagem><Correcao>Consulte o RPS.</Correcao>"
        "</MensagemRetorno></ListaMensagemRetorno>")

# iiBrasil's numbers of a note: the link in Base64 ("https://nfse.exemplo/nota?n=123&c=CV123").
INFORMACOES = ("<InformacoesNfse><NumeroNfse>{{NUMERO}}</NumeroNfse><SerieNfse>E</SerieNfse>"
               "<CodigoVerificacao>CV{{NUMERO}}</CodigoVerificacao>"
               "<LinkNfse>aHR0cHM6Ly9uZnNlLmV4ZW1wbG8vbm90YT9uPTEyMyZjPUNWMTIz</LinkNfse>"
               "</InformacoesNfse>")

CANCELAMENTO = ("<RetCancelamento><NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento>"
                "<IdentificacaoNfse><Numero>123</Numero></IdentificacaoNfse>"
                "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
                "<DataHora>2026-12-02T11:00:00</DataHora></Confirmacao></NfseCancelamento>"
                "</RetCancelamento>")
CANCELAMENTO_ELOTECH = (
    "<tcRetCancelamento><NfseCancelamento><ConfirmacaoCancelamento><Pedido>"
    "<InfPedidoCancelamento><IdentificacaoNfse><Numero>123</Numero><CpfCnpj><Cnpj>11222333000181"
    "</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal><CodigoMunicipio>4102109"
    "</CodigoMunicipio></IdentificacaoNfse><ChaveAcesso>CH1</ChaveAcesso>"
    "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
    "<DataHora>2026-12-02T11:00:00</DataHora></ConfirmacaoCancelamento></NfseCancelamento>"
    "</tcRetCancelamento>")

LOTE = ("<NumeroLote>1</NumeroLote><DataRecebimento>2026-12-02T10:00:00</DataRecebimento>"
        "<Protocolo>1234567</Protocolo>")

# Each reply: file suffix, ABRASF operation, reply element, content.
def respostas(informacoes, cancelamento, faixa):
    lista = "<ListaNfse>%s</ListaNfse>" % comp_nfse()
    rps = informacoes if informacoes else "<ListaNfse>%s</ListaNfse>" % comp_nfse("45", "1")
    return [
        ("enviar", "RecepcionarLoteRps", "EnviarLoteRpsResposta", LOTE),
        ("sincrono", "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta", LOTE + lista),
        ("gerar", "GerarNfse", "GerarNfseResposta", informacoes or lista),
        ("lote", "ConsultarLoteRps", "ConsultarLoteRpsResposta", "<Situacao>4</Situacao>" + lista),
        ("lote-erro", "ConsultarLoteRps", "ConsultarLoteRpsResposta", ERRO),
        ("rps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta", rps),
        ("rps-erro-e-nota", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta", ERRO + rps),
        ("rps-outra-nota", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta",
         "<ListaNfse>%s</ListaNfse>" % comp_nfse("999", "1")),
        ("faixa", "ConsultarNfseFaixa", faixa, lista),
        ("prestado", "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta", lista),
        ("tomado", "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta", lista),
        ("cancelar", "CancelarNfse", "CancelarNfseResposta", cancelamento),
    ]


def elotech(op, elemento, conteudo):
    return '<%s xmlns="%s">%s</%s>' % (elemento, ELOTECH, conteudo, elemento)


def iibrasil(op, elemento, conteudo):
    texto = '<%s xmlns="%s">%s</%s>' % (elemento, ABRASF, conteudo, elemento)
    return ('<nfse:%sResponse xmlns:nfse="http://nfse.abrasf.org.br"><outputXML>%s</outputXML>'
            "</nfse:%sResponse>" % (op, escape(texto), op))


# fintelISS marks empty values with xsi:nil, which its client takes off.
def fintel(op, elemento, conteudo):
    texto = ('<%s xmlns="%s" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">%s'
             '<Extra xsi:nil="true"/></%s>' % (elemento, ABRASF, conteudo, elemento))
    return ('<web:%sResponse xmlns:web="%s"><%sResult>%s</%sResult></web:%sResponse>'
            % (op, FINTEL, op, escape(texto), op, op))


PROVEDORES = [
    # name, files prefix, city, version ("" for per-version files), wrap, iiBrasil's replies,
    # cancellation reply, conformance sections
    ("EloTech", "elotech", "4102109", "2.03", elotech, None, CANCELAMENTO_ELOTECH, "PR"),
    ("iiBrasil", "iibrasil", "3526902", "2.04", iibrasil, INFORMACOES, CANCELAMENTO, "SP"),
    ("fintelISS", "fintel", "3136702", "", fintel, None, CANCELAMENTO, "MG"),
]


def gravar(nome, texto):
    with open(nome, "w", encoding="utf-8") as f:
        f.write(texto)


def principal():
    for nome, base, cidade, versao, wrap, informacoes, cancelamento, uf in PROVEDORES:
        for sufixo, op, elemento, conteudo in respostas(informacoes, cancelamento, "ConsultarNfsePorFaixaResposta"
                                                     if informacoes else "ConsultarNfseFaixaResposta"):
            gravar("%s-%s.xml" % (base, sufixo), envelope(wrap(op, elemento, conteudo)))
        # EloTech cancels with a verification code and iiBrasil with the series, which the
        # table's cancellation has not
        cancela = "" if nome != "fintelISS" else """
[Cancela]
Servico=CancelaNFSe
Numero=123
Codigo=1
Resposta=%s-cancelar.xml
""" % base
        outra = "OutraNota=%s-rps-outra-nota.xml\n" % base
        gravar(nome + ".ini", """; What the %s service answers, for the table tests over every registered provider
; (nfse/providers/registro). Written by gerar.py.
[Provedor]
%sMunicipio=%s
UF=%s
Nota=nota.ini
Documento=nfse.xml

[Conformidade]
Secao=ConsultaPorRps
ErroENota=%s-rps-erro-e-nota.xml
%sCodigo=E10

[Emite]
Servico=Emite
Resposta=%s-%s.xml

[ConsultaLote]
Servico=ConsultaLoteRps
Protocolo=1234567
NumeroLote=1
Resposta=%s-lote.xml
Numero=S

[ConsultaPorRps]
Servico=ConsultaNFSePorRps
NumeroRps=45
Serie=1
Tipo=1
Resposta=%s-rps.xml
%s%s""" % (nome, "Versao=%s\n" % versao if versao else "", cidade, uf, base, outra, base,
           "gerar" if informacoes else "sincrono", base, base,
           "" if informacoes else "Numero=S\n", cancela))
    gravar("nfse.xml", '<?xml version="1.0" encoding="UTF-8"?>' +
           comp_nfse().replace("<CompNfse>", '<CompNfse xmlns="%s">' % ABRASF)
           .replace("{{NUMERO}}", "123"))


principal()
