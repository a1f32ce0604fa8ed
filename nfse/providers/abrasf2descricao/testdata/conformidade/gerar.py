#!/usr/bin/env python3
"""Writes the canned replies of this folder's providers (their loopback tests and the conformance
table over every registered provider): per provider one .ini and its reply files, each reply in
the wrapping that provider's operations answer in. Run it here after changing it; the files it
writes are committed."""
from xml.sax.saxutils import escape

SOAP11 = "http://schemas.xmlsoap.org/soap/envelope/"
SOAP12 = "http://www.w3.org/2003/05/soap-envelope"
ABRASF = "http://www.abrasf.org.br/nfse.xsd"
GYN = "http://nfse.goiania.go.gov.br/xsd/nfse_gyn_v02.xsd"


def envelope(corpo, soap=SOAP11):
    return ('<?xml version="1.0" encoding="UTF-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>%s'
            "</soap:Body></soap:Envelope>" % (soap, corpo))


def declaracao(rps, serie):
    return ("<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>%s</Numero>"
            "<Serie>%s</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-12-01"
            "</DataEmissao><Status>1</Status></Rps><Competencia>2026-12-01</Competencia><Servico>"
            "<Valores><ValorServicos>100.00</ValorServicos></Valores><IssRetido>2</IssRetido>"
            "<ItemListaServico>0105</ItemListaServico><Discriminacao>Desenvolvimento &amp; testes"
            "</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio><ExigibilidadeISS>1"
            "</ExigibilidadeISS></Servico><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj>"
            "</CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>"
            "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2"
            "</IncentivoFiscal></InfDeclaracaoPrestacaoServico>" % (rps, serie))


def comp_nfse(rps="45", serie="1", goiania=False):
    # Goiânia's replies hold IdentificacaoRps right under DeclaracaoPrestacaoServico
    dec = declaracao(rps, serie)
    if goiania:
        dec = ("<IdentificacaoRps><Numero>%s</Numero><Serie>%s</Serie><Tipo>1</Tipo>"
               "</IdentificacaoRps>" % (rps, serie)) + dec
    return ('<CompNfse><Nfse versao="2.02"><InfNfse Id="n{{NUMERO}}"><Numero>{{NUMERO}}</Numero>'
            "<CodigoVerificacao>CV{{NUMERO}}</CodigoVerificacao><DataEmissao>2026-12-02T10:00:00"
            "</DataEmissao><ValoresNfse><BaseCalculo>100.00</BaseCalculo><ValorLiquidoNfse>100.00"
            "</ValorLiquidoNfse></ValoresNfse><DeclaracaoPrestacaoServico>%s"
            "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>" % dec)


ERRO = ("<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS já informado: "
        "A &amp; B.</Mensagem><Correcao>Consulte o RPS.</Correcao></MensagemRetorno>"
        "</ListaMensagemRetorno>")
RECEBIDO = ("<NumeroLote>1</NumeroLote><DataRecebimento>{{DATA}}</DataRecebimento>"
            "<Protocolo>1234567</Protocolo>")
CANCELADA = ("<RetCancelamento><NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento "
             'Id="C1"><IdentificacaoNfse><Numero>123</Numero><CpfCnpj><Cnpj>11222333000181</Cnpj>'
             "</CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal><CodigoMunicipio>3550308"
             "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
             "</InfPedidoCancelamento></Pedido><DataHora>2026-12-02T11:00:00</DataHora>"
             "</Confirmacao></NfseCancelamento></RetCancelamento>")
SUBSTITUIDA = ("<RetSubstituicao><NfseSubstituida>" + comp_nfse("101", "A")
               + "</NfseSubstituida><NfseSubstituidora>" + comp_nfse("101", "A").replace(
                   "{{NUMERO}}", "124") + "</NfseSubstituidora></RetSubstituicao>")


def doc(raiz, conteudo, ns=ABRASF):
    return '<%s xmlns="%s">%s</%s>' % (raiz, ns, conteudo, raiz)


# What each reply holds: (file, the provider's method key, answer element, content).
RESPOSTAS = [
    ("enviar", "Recepcionar", "EnviarLoteRpsResposta", RECEBIDO),
    ("sincrono", "RecepcionarSincrono", "EnviarLoteRpsSincronoResposta",
     RECEBIDO + "<ListaNfse>%s</ListaNfse>" % comp_nfse("101", "A")),
    ("gerar", "Gerar", "GerarNfseResposta", "<ListaNfse>%s</ListaNfse>" % comp_nfse("101", "A")),
    ("lote", "ConsultarLote", "ConsultarLoteRpsResposta",
     "<Situacao>4</Situacao><ListaNfse>%s</ListaNfse>" % comp_nfse()),
    ("lote-erro", "ConsultarLote", "ConsultarLoteRpsResposta", ERRO),
    ("rps", "PorRps", "ConsultarNfseRpsResposta", comp_nfse()),
    ("rps-erro-e-nota", "PorRps", "ConsultarNfseRpsResposta", ERRO + comp_nfse()),
    ("rps-outra-nota", "PorRps", "ConsultarNfseRpsResposta", comp_nfse("999")),
    ("faixa", "Faixa", "ConsultarNfseFaixaResposta", "<ListaNfse>%s</ListaNfse>" % comp_nfse()),
    ("prestado", "Prestado", "ConsultarNfseServicoPrestadoResposta",
     "<ListaNfse>%s</ListaNfse>" % comp_nfse()),
    ("tomado", "Tomado", "ConsultarNfseServicoTomadoResposta",
     "<ListaNfse>%s</ListaNfse>" % comp_nfse()),
    ("cancelar", "Cancelar", "CancelarNfseResposta", CANCELADA),
    ("substituir", "Substituir", "SubstituirNfseResposta", SUBSTITUIDA),
]
# The ABRASF operation of each method key.
OPERACAO = {"Recepcionar": "RecepcionarLoteRps", "RecepcionarSincrono": "RecepcionarLoteRpsSincrono",
            "Gerar": "GerarNfse", "ConsultarLote": "ConsultarLoteRps",
            "PorRps": "ConsultarNfsePorRps", "Faixa": "ConsultarNfsePorFaixa",
            "Prestado": "ConsultarNfseServicoPrestado", "Tomado": "ConsultarNfseServicoTomado",
            "Cancelar": "CancelarNfse", "Substituir": "SubstituirNfse"}


def descricao(ns, cdata=False, retorno=False, faixa=None, sincrono=None):
    """The service description: the answer escaped (or in CDATA) in outputXML."""
    def f(metodo, raiz, conteudo):
        if metodo == "Faixa" and faixa:
            raiz = faixa
        if metodo == "RecepcionarSincrono" and sincrono:
            raiz = sincrono
        texto = doc(raiz, conteudo)
        dentro = "<![CDATA[%s]]>" % texto if cdata else escape(texto)
        miolo = "<outputXML>%s</outputXML>" % dentro
        if retorno:
            miolo = "<return>%s</return>" % miolo
        op = OPERACAO[metodo]
        return '<ns2:%sResponse xmlns:ns2="%s">%s</ns2:%sResponse>' % (op, ns, miolo, op)
    return f


def resultado(ns, nomes, minusculo=False, raizes=None):
    """A .NET-style service: the answer escaped in <op>Result."""
    def f(metodo, raiz, conteudo):
        op = nomes.get(metodo, OPERACAO[metodo])
        if minusculo:
            op = op[0].lower() + op[1:]
        raiz = (raizes or {}).get(metodo, raiz)
        return '<%sResponse xmlns="%s"><%sResult>%s</%sResult></%sResponse>' % (
            op, ns, op, escape(doc(raiz, conteudo)), op, op)
    return f


def fiorilli(metodo, raiz, conteudo):
    op = OPERACAO[metodo]
    op = op[0].lower() + op[1:]
    return '<ns2:%sResponse xmlns:ns2="http://ws.issweb.fiorilli.com.br/">%s</ns2:%sResponse>' % (
        op, doc(raiz, conteudo), op)


def goiania(metodo, raiz, conteudo):
    op = {"Gerar": "GerarNfse", "PorRps": "ConsultarNfseRps"}[metodo]
    return ('<%sResponse xmlns="http://nfse.goiania.go.gov.br/ws/"><%sResult>%s</%sResult>'
            "</%sResponse>" % (op, op, escape(doc(raiz, conteudo, GYN)), op, op))


# name, prefix, version, city, state, wrap, SOAP, date of reception, replies it serves
PROVEDORES = [
    ("Futurize", "futurize", "2.02", "3550308", "SP",
     descricao("http://nfse.abrasf.org.br", cdata=True),
     SOAP11, "2026-12-02T10:00:00", None),
    ("GestaoISS", "gestaoiss", "2.02", "3550308", "SP", descricao("http://nfse.abrasf.org.br"),
     SOAP11, "2026-12-02T10:00:00", None),
    ("Giss", "giss", "2.04", "3548500", "SP",
     descricao("http://nfse.abrasf.org.br", retorno=True, faixa="ConsultarNfsePorFaixaResposta"),
     SOAP12, "2026-12-02T10:00:00", None),
    ("GovDigital", "govdigital", "2.00", "3550308", "SP",
     descricao("http://nfse.abrasf.org.br", faixa="ConsultarNfsePorFaixaResposta"), SOAP11,
     "2026-12-02T10:00:00", None),
    ("Etherium", "etherium203", "2.03", "3550308", "SP",
     resultado("http://tempuri.org/", {}, raizes={
         "Faixa": "ConsultarNfsePorFaixa", "RecepcionarSincrono": "EnviarLoteRpsResposta"}), SOAP11,
     "12/02/2026", {"Prestado", "Tomado"}),
    ("Etherium", "etherium204", "2.04", "3550308", "SP",
     resultado("http://nfse.etherium.exemplo/ws", {"Faixa": "ConsultarNfseFaixa"}), SOAP11,
     "2026-12-02T10:00:00", None),
    ("Fiorilli", "fiorilli", "2.01", "3504008", "SP", fiorilli, SOAP11, "2026-12-02T10:00:00",
     None),
    ("Fisco", "fisco", "2.03", "3550308", "SP",
     resultado("https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx", {},
               minusculo=True, raizes={"RecepcionarSincrono": "EnviarLoteRpsResposta"}), SOAP12,
     "2026-12-02T10:00:00", None),
    ("ISSGoiania", "issgoiania", "2.04", "5208707", "GO", goiania, SOAP11, "2026-12-02T10:00:00",
     "goiania"),
]


def gravar(nome, texto):
    with open(nome, "w", encoding="utf-8") as f:
        f.write(texto)


INI = """; What the %s service answers, for the table tests over every registered provider
; (nfse/providers/registro) and this folder's tests. Written by gerar.py.
[Provedor]
Versao=%s
Municipio=%s
UF=%s
Nota=nota.ini
Documento=nfse.xml

[Conformidade]
Secao=ConsultaPorRps
ErroENota=%s-rps-erro-e-nota.xml
OutraNota=%s-rps-outra-nota.xml
Codigo=E10

[Emite]
Servico=Emite
Resposta=%s-%s.xml
Numero=S

[ConsultaPorRps]
Servico=ConsultaNFSePorRps
NumeroRps=45
Serie=1
Tipo=1
Resposta=%s-rps.xml
Numero=S
"""
CANCELA = """
[Cancela]
Servico=CancelaNFSe
Numero=123
Codigo=1
Resposta=%s-cancelar.xml
"""

# Goiânia's replies carry the RPS twice: each place names another one in its own case, and a
# reply without the outer place names it in the note's declaration only.
E = "&lt;%s&gt;"
_DEC, _ID, _INF, _RPS = (E % "DeclaracaoPrestacaoServico", E % "IdentificacaoRps",
                         E % "InfDeclaracaoPrestacaoServico", E % "Rps")
_NUM = E % "Numero" + "4"
_FORA = (_ID + _NUM + "5" + E % "/Numero" + E % "Serie" + "1" + E % "/Serie" + E % "Tipo" + "1"
         + E % "/Tipo" + E % "/IdentificacaoRps")
GOIANIA_OUTRO_RPS = """; the note of another RPS in each place the replies carry one
OutraRps=%s|%s
OutraRps2=%s|%s
OutraRps3=%s|%s
""" % (_DEC + _ID + _NUM + "5", _DEC + _ID + _NUM + "6",
       _RPS + _ID + _NUM + "5", _RPS + _ID + _NUM + "6",
       _DEC + _FORA + _INF + _RPS + _ID + _NUM + "5", _DEC + _INF + _RPS + _ID + _NUM + "6")


def principal():
    for nome, prefixo, versao, cidade, uf, wrap, soap, data, fora in PROVEDORES:
        goiania_ = fora == "goiania"
        for arquivo, metodo, raiz, conteudo in RESPOSTAS:
            if goiania_:
                if metodo not in ("Gerar", "PorRps"):
                    continue
                conteudo = conteudo.replace(comp_nfse(), comp_nfse(goiania=True)).replace(
                    comp_nfse("999"), comp_nfse("999", goiania=True)).replace(
                    comp_nfse("101", "A"), comp_nfse("101", "A", goiania=True))
            elif fora and metodo in fora:
                continue
            conteudo = conteudo.replace("{{DATA}}", data)
            if data == "12/02/2026":  # its reception and cancellation dates: month/day/year
                conteudo = conteudo.replace("2026-12-02T11:00:00", data)
            gravar("%s-%s.xml" % (prefixo, arquivo), envelope(wrap(metodo, raiz, conteudo), soap))
        emite = "gerar" if goiania_ else "sincrono"
        ini = INI % (nome + " " + versao, versao, cidade, uf, prefixo, prefixo, prefixo, emite,
                     prefixo)
        if goiania_:
            ini += GOIANIA_OUTRO_RPS
        else:
            ini += CANCELA % prefixo
        if prefixo == "etherium204":  # its operations' namespace is the city's in the table
            ini += "\n[Tabela]\nHomNameSpace=http://nfse.etherium.exemplo/ws\n"
        arquivo = nome + ("-" + versao if nome == "Etherium" else "") + ".ini"
        gravar(arquivo, ini)
    gravar("nfse.xml", '<?xml version="1.0" encoding="UTF-8"?>' +
           comp_nfse().replace("<CompNfse>", '<CompNfse xmlns="%s">' % ABRASF)
           .replace("{{NUMERO}}", "123"))


principal()
