#!/usr/bin/env python3
"""Writes the replies of this folder's providers: for the loopback tests beside them (every
operation, <p>-<reply>.xml) and for the conformance table over every registered provider
(<Provider>[-<version>].ini with its -conf-*.xml replies), each reply in the wrapping its
provider's operations answer in. Run it here after changing it; the files it writes are
committed."""
from xml.sax.saxutils import escape

SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
ABRASF = "http://www.abrasf.org.br/nfse.xsd"
ABRASF1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"
A2 = "http://nfse.abrasf.org.br"
ABACO = "http://www.e-nfs.com.br"


def envelope(corpo):
    return ('<?xml version="1.0" encoding="UTF-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>%s'
            "</soap:Body></soap:Envelope>" % (SOAP, corpo))


def comp_nfse2(rps, serie, discriminacao):
    return ("<CompNfse><Nfse versao=\"2.00\"><InfNfse Id=\"n{{NUMERO}}\"><Numero>{{NUMERO}}</Numero>"
            "<CodigoVerificacao>CV{{NUMERO}}</CodigoVerificacao>"
            "<DataEmissao>2026-12-02T10:00:00</DataEmissao>"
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
            "</CompNfse>" % (rps, serie, escape(discriminacao)))


def comp_nfse1(rps, serie, discriminacao):
    return ("<CompNfse><Nfse><InfNfse Id=\"n{{NUMERO}}\"><Numero>{{NUMERO}}</Numero>"
            "<CodigoVerificacao>CV{{NUMERO}}</CodigoVerificacao>"
            "<DataEmissao>2026-12-02T10:00:00</DataEmissao>"
            "<IdentificacaoRps><Numero>%s</Numero><Serie>%s</Serie><Tipo>1</Tipo></IdentificacaoRps>"
            "<Servico><Valores><ValorServicos>100.00</ValorServicos><IssRetido>2</IssRetido>"
            "<ValorLiquidoNfse>100.00</ValorLiquidoNfse></Valores>"
            "<ItemListaServico>01.05</ItemListaServico><Discriminacao>%s</Discriminacao>"
            "<CodigoMunicipio>3550308</CodigoMunicipio></Servico></InfNfse></Nfse></CompNfse>"
            % (rps, serie, escape(discriminacao)))


def erro(texto, proprio):
    if proprio:  # Sudoeste's messages
        return ("<ListaMensagemRetorno><Erro><ErroID>E10</ErroID><ErroMensagem>%s</ErroMensagem>"
                "<ErroSolucao>Consulte o RPS.</ErroSolucao></Erro></ListaMensagemRetorno>"
                % escape(texto))
    return ("<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo>"
            "<Mensagem>%s</Mensagem><Correcao>Consulte o RPS.</Correcao>"
            "</MensagemRetorno></ListaMensagemRetorno>" % escape(texto))


# The wrappings: f(op, reply document) -> the SOAP Body's content; op is the operation's name
# as the provider's table gives it; the document escaped (forma "e") or as markup ("m").
def saida(prefixo, ns, caminho, forma="e", resposta=lambda op: op + "Response"):
    def f(op, texto):
        dentro = escape(texto) if forma == "e" else texto
        for passo in reversed(caminho(op)):
            dentro = "<%s>%s</%s>" % (passo, dentro, passo)
        nome = resposta(op)
        return '<%s:%s xmlns:%s="%s">%s</%s:%s>' % (prefixo, nome, prefixo, ns, dentro,
                                                    prefixo, nome)
    return f


def minusculo(op):
    return op[0].lower() + op[1:]


ABACO_OPS = {"RecepcionarLoteRps": "RecepcionarLoteRPS.Execute"}
# SysISS's names of its services, capitalised.
SYSISS = {"RecepcionarLoteRps": "Enviarloterps", "RecepcionarLoteRpsSincrono": "Enviarloterpssincrono",
          "ConsultarNfsePorFaixa": "Consultarnfsefaixa", "ConsultarNfsePorRps": "Consultarnfserps"}
PROVEDORES = [
    # name, files, version, city, wrap, operation name, layout, batch mode, own errors, namespace
    ("Abaco", "abaco", "1.00", "5108402", saida("e", ABACO, lambda op: ["Outputxml"]),
     lambda op: ABACO_OPS.get(op, op + ".Execute"), 1, "lote", False, ABACO),
    ("Abaco", "abaco101", "1.01", "5108402", saida("e", ABACO, lambda op: ["Outputxml"]),
     lambda op: ABACO_OPS.get(op, op + ".Execute"), 1, "lote", False, ""),
    ("Abaco", "abaco204", "2.04", "3144805", saida("e", ABACO, lambda op: ["Outputxml"]),
     lambda op: "A24_" + ABACO_OPS.get(op, op + ".Execute"), 2, "lote", False, ABRASF),
    ("SilTecnologia", "siltecnologia", "1.00", "3550308", saida("ns2", A2, lambda op: ["return"]),
     minusculo, 1, "lote", False, ABRASF1),
    ("SilTecnologia", "siltecnologia203", "2.03", "3550308",
     saida("nfse", A2, lambda op: ["return"]), minusculo, 2, "sincrono", False, ABRASF),
    ("Tributus", "tributus", "2.04", "2606408",
     saida("api", "https://www.tributosmunicipais.com.br/nfse/api/", lambda op: ["outputXML"],
           "m"), lambda op: op, 2, "sincrono", False, ABRASF),
    ("Virtual", "virtual", "2.02", "5101803",
     saida("nfse", "http://www.abrasf.org.br", lambda op: ["return", "outputXML"], "m"),
     lambda op: op, 2, "sincrono", False, ABRASF),
    ("SSInformatica", "ssinformatica", "2.03", "3550308",
     saida("nfse", A2, lambda op: ["outputXML"] + (["nfseDadosMsg"] if op == "GerarNfse" else [])), lambda op: op, 2, "sincrono", False, ABRASF),
    ("VersaTecnologia", "versatecnologia200", "2.00", "3550308",
     saida("ns1", "http://hom.versa.exemplo/webservices/2.02/nfse.wsdl", lambda op: ["outputXML"]),
     lambda op: op, 2, "sincrono", False, ABRASF),
    ("VersaTecnologia", "versatecnologia201", "2.01", "3550308",
     saida("ns1", "http://hom.versa.exemplo/webservice/nfse.wsdl", lambda op: ["outputXML"]),
     lambda op: op, 2, "sincrono", False, ABRASF),
    ("VersaTecnologia", "versatecnologia202", "2.02", "3115300",
     saida("ns1", "http://hom.versa.exemplo/webservices/2.02/nfse.wsdl", lambda op: ["outputXML"]),
     lambda op: op, 2, "sincrono", False, ABRASF),
    ("Sudoeste", "sudoeste", "2.02", "4128104",
     saida("def", "http://DefaultNamespace", lambda op: [op + "Return"], "m"), lambda op: op, 2,
     "sincrono", True, ABRASF),
    ("SystemPro", "systempro", "2.01", "3550308",
     saida("ns2", "http://ws.systempro.com.br/", lambda op: ["return"]),
     lambda op: {"RecepcionarLoteRpsSincrono": "EnviarLoteRpsSincrono",
                 "ConsultarNfsePorFaixa": "ConsultarNfseFaixa"}.get(op, op), 2, "sincrono", False,
     ABRASF),
    ("Sistemas4R", "sistemas4r", "2.00", "3550308",
     saida("s", "Abrasf2", lambda op: ["Resposta"]), lambda op: op, 2, "sincrono", False, ABRASF),
    ("TcheInfo", "tcheinfo", "2.04", "3550308",
     saida("nfse", ABRASF, lambda op: ["Outputxml"]), lambda op: op, 2, "gerar", False, ABRASF),
    ("SysISS", "sysiss", "2.02", "3550308",
     saida("ws", "ws", lambda op: [SYSISS.get(op, op.capitalize()) + "out"]),
     lambda op: op, 2, "sincrono", False, ABRASF),
    ("Tiplan", "tiplan", "1.00", "3303302",
     saida("t", "http://www.nfse.tiplan.com.br/", lambda op: ["outputXML"]), lambda op: op, 1,
     "lote", False, ABRASF1),
    ("Tiplan", "tiplan203", "2.03", "3303302", saida("nfse", A2 + "/", lambda op: ["outputXML"]),
     lambda op: op, 2, "sincrono", False, ABRASF),
    ("Sintese", "sintese", "2.04", "3550308", saida("nfse", A2, lambda op: ["outputXML"]),
     lambda op: op, 2, "sincrono", False, ABRASF),
    ("SisPMJP", "sispmjp", "2.02", "3550308", saida("nfse", A2, lambda op: ["outputXML"]),
     lambda op: op, 2, "sincrono", False, ABRASF),
]

# Where a provider names a reply element otherwise.
PROPRIOS = {
    "abaco204": {"ConsultarNfsePorFaixa": "ConsultarNfsePorFaixaResposta"},
    "virtual": {"ConsultarNfsePorFaixa": "ConsultarNfsePorFaixaResposta"},
    "siltecnologia203": {"ConsultarNfseServicoPrestado": "ConsultarNfseResposta",
                         "ConsultarNfseServicoTomado": "ConsultarNfseResposta"},
}


def gravar(nome, texto):
    with open(nome, "w", encoding="utf-8") as f:
        f.write(texto)


def principal():
    for nome, base, versao, cidade, wrap, nomeop, layout, modo, proprio, ns in PROVEDORES:
        def r(elemento, conteudo):
            if not ns:
                return "<%s>%s</%s>" % (elemento, conteudo, elemento)
            return '<%s xmlns="%s">%s</%s>' % (elemento, ns, conteudo, elemento)

        def arq(sufixo, op, elemento, conteudo):
            elemento = PROPRIOS.get(base, {}).get(op, elemento)
            gravar("%s-%s.xml" % (base, sufixo), envelope(wrap(nomeop(op), r(elemento, conteudo))))

        def nota(rps="101", serie="A", texto="Desenvolvimento de sistemas"):
            return (comp_nfse1 if layout == 1 else comp_nfse2)(rps, serie, texto)

        lista = lambda n: "<ListaNfse>%s</ListaNfse>" % n
        protocolo = ("<NumeroLote>1</NumeroLote><DataRecebimento>2026-12-02T10:00:00"
                     "</DataRecebimento><Protocolo>1234567</Protocolo>")
        arq("enviar", "RecepcionarLoteRps", "EnviarLoteRpsResposta", protocolo)
        if layout == 2:
            arq("sincrono", "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta",
                protocolo + lista(nota()))
            arq("gerar", "GerarNfse", "GerarNfseResposta", lista(nota()))
            arq("faixa", "ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta", lista(nota()))
            arq("prestado", "ConsultarNfseServicoPrestado",
                "ConsultarNfseServicoPrestadoResposta", lista(nota()))
            arq("tomado", "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta",
                lista(nota()))
            arq("substituir", "SubstituirNfse", "SubstituirNfseResposta",
                "<RetSubstituicao><NfseSubstituida>%s</NfseSubstituida><NfseSubstituidora>%s"
                "</NfseSubstituidora></RetSubstituicao>"
                % (nota().replace("{{NUMERO}}", "501"), nota()))
        else:
            arq("situacao4", "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsResposta",
                "<NumeroLote>1</NumeroLote><Situacao>4</Situacao>")
            arq("situacao2", "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsResposta",
                "<NumeroLote>1</NumeroLote><Situacao>2</Situacao>")
            arq("nfse", "ConsultarNfse", "ConsultarNfseResposta", lista(nota()))
        # the 1.x batch query is the road end to end's, whose RPS is 101 series 1
        arq("lote", "ConsultarLoteRps", "ConsultarLoteRpsResposta",
            "<Situacao>4</Situacao>" + lista(nota()) if layout == 2 else lista(nota("101", "1")))
        arq("lote-erro", "ConsultarLoteRps", "ConsultarLoteRpsResposta",
            erro("RPS já informado: A & B.", proprio))
        arq("rps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta",
            nota("45", "1", "Desenvolvimento & testes"))
        cancelamento = ("<Cancelamento><Confirmacao><Pedido><InfPedidoCancelamento>"
                        "<IdentificacaoNfse><Numero>123</Numero></IdentificacaoNfse>"
                        "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>"
                        "</Pedido><DataHora>2026-12-02T11:00:00</DataHora></Confirmacao>"
                        "</Cancelamento>")
        if layout == 2:
            cancelamento = ("<RetCancelamento><NfseCancelamento>" + cancelamento[14:-15] +
                            "</NfseCancelamento></RetCancelamento>")
        if base == "siltecnologia":
            # its cancellation is read from "return" alone
            gravar(base + "-cancelar.xml", envelope(
                '<ns2:cancelarNfseResponse xmlns:ns2="%s"><return>%s</return>'
                "</ns2:cancelarNfseResponse>"
                % (A2, escape(r("CancelarNfseResposta", cancelamento)))))
        else:
            arq("cancelar", "CancelarNfse", "CancelarNfseResposta", cancelamento)
        # the conformance table: the query by RPS of the note's RPS
        rps, serie = ("101", "A") if layout == 2 else ("45", "1")
        arq("conf-rps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta",
            lista(nota(rps, serie)) if layout == 2 else nota(rps, serie))
        arq("conf-rps-erro-e-nota", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta",
            erro("RPS já informado.", proprio) +
            (lista(nota(rps, serie)) if layout == 2 else nota(rps, serie)))
        arq("conf-rps-outra-nota", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta",
            lista(nota("999", serie)) if layout == 2 else nota("999", serie))
        # without a query by RPS the table judges the emission
        if base == "systempro":
            arq("conf-sincrono-erro-e-nota", "RecepcionarLoteRpsSincrono",
                "EnviarLoteRpsSincronoResposta",
                protocolo + lista(nota()) + erro("RPS já informado.", proprio))
        arquivo = nome + ("" if nome in ("Tributus", "Virtual", "SSInformatica", "Sudoeste",
                                      "SystemPro", "Sintese", "SisPMJP", "Sistemas4R", "TcheInfo", "SysISS")
                          else "-" + versao)
        gravar(arquivo + ".ini", """; What the %s %s service answers, for the table tests over every registered
; provider (nfse/providers/registro). Written by gerar.py.
[Provedor]
Versao=%s
Municipio=%s
UF=SP
Nota=%s
Documento=%s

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
NumeroRps=%s
Serie=%s
Tipo=1
Resposta=%s-conf-rps.xml
Numero=S

[Cancela]
Servico=CancelaNFSe
Numero=123
Codigo=1
Resposta=%s-cancelar.xml
""" % (nome, versao, versao, cidade, "nota.ini" if layout == 2 else "nota-v1.ini",
       "nfse.xml" if layout == 2 else "nfse-v1.xml", base, base, base,
       "enviar" if modo == "lote" else modo, rps, serie, base, base))
        if base == "systempro":
            texto = open(arquivo + ".ini", encoding="utf-8").read()
            texto = texto.replace(
                "Secao=ConsultaPorRps\nErroENota=systempro-conf-rps-erro-e-nota.xml\n"
                "OutraNota=systempro-conf-rps-outra-nota.xml\n",
                "Secao=Emite\nErroENota=systempro-conf-sincrono-erro-e-nota.xml\n")
            texto = texto.replace("Resposta=systempro-sincrono.xml\n",
                                  "Resposta=systempro-sincrono.xml\nNumero=S\n")
            i = texto.index("[ConsultaPorRps]")
            j = texto.index("[Cancela]")
            gravar(arquivo + ".ini", texto[:i] + texto[j:])
    gravar("nfse.xml", '<?xml version="1.0" encoding="UTF-8"?>' +
           comp_nfse2("101", "A", "Desenvolvimento de sistemas")
           .replace("<CompNfse>", '<CompNfse xmlns="%s">' % ABRASF).replace("{{NUMERO}}", "123"))
    gravar("nfse-v1.xml", '<?xml version="1.0" encoding="UTF-8"?>' +
           comp_nfse1("45", "1", "Desenvolvimento de sistemas")
           .replace("<CompNfse>", '<CompNfse xmlns="%s">' % ABRASF1).replace("{{NUMERO}}", "123"))


principal()
