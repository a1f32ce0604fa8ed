#!/usr/bin/env python3
"""A municipal NFS-e web service of our own for the tests, on 127.0.0.1 (NFSeServidorTeste.h says
how tests drive it).

Serves HTTPS with the test server certificate and demands a client certificate signed by the
test CA. Prints its port as the first line of stdout.

The service of a request: for a SOAP envelope, the local name of the first element inside Body;
otherwise the last segment of the path. Call k of a service takes the k-th answer of its list in
--dir/roteiro.json (read again at each request), the last one repeating; "*" serves the services
without a list; a new "geracao" starts the counts again:
  {"geracao": N, "servicos": {"<servico>": [resposta, ...]}}
A resposta: {"status": 200, "corpo": "..." (wrapped in the SOAP envelope of the request's
version; sent as it is for a request that is no envelope), "envelope": "..." (the whole body as
given), "codificacao": "utf-8" (how the text becomes bytes), "content_type": "...",
"atraso_ms": 0, "derrubar": false (close without answering)}, or, for the national REST service
below, "json": {...} (the body; any object {"$gzip_b64": "<text>"} inside it is replaced by the
Base64 of the gzip of that text, as the national service sends its documents, "{{DPS}}" in it
standing for the DPS of the request without its XML declaration; with "repetir": N the text N
times over; with "assinar": "<namespace>:<name>" the text signed by xmlsec1 with the server's key
and certificate, over the element of that name by its Id, into the root's empty Signature)
and "bytes_b64":
"..." (the body's bytes, such as a PDF).

The national REST service: a path under /nacional/ is named by its route, not its last segment:
POST /nfse "nacional-emitir", GET /nfse/K "nacional-nfse", GET /danfse/K "nacional-danfse",
POST /nfse/K/eventos "nacional-evento", GET /nfse/K/eventos[/T[/N]] "nacional-eventos", GET
/dps/ID "nacional-dps", GET /DFe/NSU "nacional-dfe", GET /NFSe/K/Eventos "nacional-dfe-nfse",
GET /parametros_municipais/... "nacional-parametros". A JSON body whose one member ends in
"XmlGZipB64" is decoded by Python's base64 and gzip into the record's "nacional": {"membro",
"documento"} (or "erro" when it does not decode).

A national service that remembers (roteiro "memoria": {"geracao": M, "proximo": N, "regras":
[...]}): it keeps what it issued and answers the national routes as the service does. A national
route without a list, and any answer of a list given as {"memoria": true}, is answered from that
memory; the answer's own "derrubar" and "atraso_ms" apply after the work is done, and its own
"status" with "json", "envelope" or "corpo" replaces the memory's answer (a 500 or a 502 after the
work):
  nacional-emitir   a DPS whose Id the service holds is refused (400, E0014); one whose text holds
                    the "contem" of a rule is refused with the rule's "codigo" and "descricao"
                    (400); any other becomes note N, N+1, ... (201 with idDps, chaveAcesso and the
                    NFS-e around the DPS); the key is the DPS's municipality, "22", the CNPJ, the
                    number in 13 digits and "26120000000017".
  nacional-dps      200 with idDps and chaveAcesso for a DPS it holds, else 404 (E2220).
  nacional-nfse     200 with the NFS-e of a key it holds, else 404.
  nacional-evento   201 with the event for a key it holds (the event of the pedRegEvento, sequence
                    1), 400 (E0840) for a second cancellation, 404 for a key it does not hold.
  nacional-eventos  200 with the first event of that key (and type, and sequence) it holds, else
                    404.
A new "geracao" of the memory forgets everything. After every request of the memory it is written
to --dir/estado.json: {"notas": {idDps: {"chave", "numero", "recebimentos"}}, "recebidas":
{idDps: times received, refused ones included}, "eventos": [{"chave", "tipo", "seq"}]}.

An ABRASF service that remembers (roteiro "memoria" with "abrasf": true or "ginfes", Ginfes'
dialect: 1.00, asynchronous, the reply escaped in "return"; or "betha202", Betha's 2.02: the
synchronous batch; the same "geracao", "proximo", and the request's SOAP answered from memory as
above). The request is read with its escaping undone. Every batch with RPS gets protocol "PROT"
N, N+1, ... and is processed (its RPS becoming notes N, N+1, ...) at once, or, with "adiar",
only once a later roteiro sets "processar" (at the next request). At processing a batch is
refused with "recusar_processamento" {"codigo", "mensagem"} when given, or with the duplicate
code ("codigo_duplicidade", default E10) when it holds an RPS the memory holds; a batch holding
such an RPS is refused at reception already unless "duplicidade_no_processamento". With
"rps_atrasado" the query by RPS knows no note yet (E4). "notas_previas" [{"rps":
"numero/serie/tipo", "numero", "valor"}] are notes it holds from the start (another service's).
  reception            Ginfes: the protocol (EnviarLoteRpsResposta); Betha: the protocol and,
                       once processed, the notes or the batch's errors
  batch status         (Ginfes) Situacao 2 pending, 3 refused, 4 processed; E86 for a protocol
                       it does not hold
  batch query          the notes of the protocol; the batch's errors once refused; pending:
                       E92 (Ginfes), Situacao 2 (Betha); E86 for a protocol it does not hold
  query by RPS         CompNfse of an RPS it holds, else E4
Its estado.json has the national shape, by "numero/serie/tipo" of the RPS (the key empty), and
"lotes": {protocol: {"estado", "rps"}}.

Every request is recorded in --dir as req-NNNNNN.json: metodo, caminho, servico, chamada, sujeito
(the client certificate's subject), cabecalhos (pairs), corpo_b64 (the body bytes), and, as
Python's own parsers read the body: json (a JSON body, or null) and partes (a multipart form:
name, filename, content type and the content's bytes in Base64).
"""
import argparse, base64, gzip, html, json, os, re, subprocess, sys, tempfile, threading, time
from email.parser import BytesParser
from email.policy import HTTP
from http.server import BaseHTTPRequestHandler

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "../../../platform/net/testsupport"))
import servidor_tls  # noqa: E402

ap = argparse.ArgumentParser()
ap.add_argument("--cert", required=True)
ap.add_argument("--key", required=True)
ap.add_argument("--client-ca", default="")  # empty: no client certificate asked for
ap.add_argument("--dir", required=True)
args = ap.parse_args()

ctx = servidor_tls.contexto(args.cert, args.key, args.client_ca or None)

lock = threading.Lock()
estado = {"seq": 0, "geracao": None, "chamadas": {}}

SOAP11 = "http://schemas.xmlsoap.org/soap/envelope/"
SOAP12 = "http://www.w3.org/2003/05/soap-envelope"
RE_BODY = re.compile(rb'<(?:[\w.-]+:)?Body\b[^>]*>\s*<(?:[\w.-]+:)?([A-Za-z_][\w.-]*)')


def envelope(ns, corpo):
    return ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="%s">'
            '<soap:Body>%s</soap:Body></soap:Envelope>' % (ns, corpo))


NACIONAL = [
    ("POST", re.compile(r"^/nfse$"), "nacional-emitir"),
    ("GET", re.compile(r"^/nfse/[^/]+$"), "nacional-nfse"),
    ("GET", re.compile(r"^/danfse/[^/]+$"), "nacional-danfse"),
    ("POST", re.compile(r"^/nfse/[^/]+/eventos$"), "nacional-evento"),
    ("GET", re.compile(r"^/nfse/[^/]+/eventos(/[^/]+){0,2}$"), "nacional-eventos"),
    ("GET", re.compile(r"^/dps/[^/]+$"), "nacional-dps"),
    ("GET", re.compile(r"^/DFe/[^/]+$"), "nacional-dfe"),
    ("GET", re.compile(r"^/NFSe/[^/]+/Eventos$"), "nacional-dfe-nfse"),
    ("GET", re.compile(r"^/parametros_municipais/.*$"), "nacional-parametros"),
]


def rota_nacional(metodo, caminho):
    if not caminho.startswith("/nacional/"):
        return None
    resto = caminho[len("/nacional"):].split("?")[0]
    for m, rx, nome in NACIONAL:
        if m == metodo and rx.match(resto):
            return nome
    return "nacional-desconhecida"


def documento_nacional(corpo_json):
    if not isinstance(corpo_json, dict) or len(corpo_json) != 1:
        return None
    membro, valor = next(iter(corpo_json.items()))
    if not membro.endswith("XmlGZipB64"):
        return None
    try:
        texto = gzip.decompress(base64.b64decode(valor, validate=True)).decode("utf-8")
        return {"membro": membro, "documento": texto}
    except Exception as e:  # noqa: BLE001 - any failure is what the test looks at
        return {"membro": membro, "erro": str(e)}


def assinado(texto, no):
    # the authority's signature over the element of that "namespace:name", by its Id, with the
    # server's own key and certificate, into the root's own Signature (a document may hold other
    # signatures before it, such as the DPS's)
    with tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False, encoding="utf-8") as f:
        f.write(texto)
    try:
        r = subprocess.run(["xmlsec1", "--sign", "--privkey-pem", args.key + "," + args.cert,
                            "--id-attr:Id", no, "--node-xpath", "/*/*[local-name()='Signature']",
                            f.name], capture_output=True, check=True)
        return r.stdout.decode("utf-8")
    finally:
        os.remove(f.name)


def gzip_b64(valor, dps=""):
    if isinstance(valor, dict):
        if "$gzip_b64" in valor and set(valor) <= {"$gzip_b64", "repetir", "assinar"}:
            texto = valor["$gzip_b64"].replace("{{DPS}}", dps) * int(valor.get("repetir", 1))
            if valor.get("assinar"):
                texto = assinado(texto, valor["assinar"])
            return base64.b64encode(gzip.compress(texto.encode("utf-8"))).decode()
        return {k: gzip_b64(v, dps) for k, v in valor.items()}
    if isinstance(valor, list):
        return [gzip_b64(v, dps) for v in valor]
    return valor


def sem_declaracao(nacional):
    texto = (nacional or {}).get("documento", "")
    if texto.startswith("<?xml"):
        texto = texto[texto.find("?>") + 2:]
    return texto


NS_NACIONAL = "http://www.sped.fazenda.gov.br/nfse"
DH_NACIONAL = "2026-12-02T10:11:12-03:00"


def erro_nacional(status, codigo, descricao, lista=True):
    item = {"Codigo": codigo, "Descricao": descricao, "Complemento": ""}
    corpo = {"dataHoraProcessamento": DH_NACIONAL}
    if lista:
        corpo["erros"] = [item]
    else:
        corpo["erro"] = {"codigo": codigo, "descricao": descricao, "complemento": ""}
    return {"status": status, "json": corpo}


def texto_tag(xml, nome):
    m = re.search(r"<(?:[\w.-]+:)?%s\b[^>]*>([^<]*)<" % nome, xml)
    return m.group(1) if m else ""


class MemoriaNacional:
    def __init__(self):
        self.geracao = None
        self.zera({})

    def zera(self, cfg):
        self.notas = {}      # idDps -> {"chave", "numero", "nfse", "recebimentos"}
        self.chaves = {}     # key -> idDps
        self.recebidas = {}  # idDps -> times received
        self.eventos = []    # {"chave", "tipo", "seq", "xml"}
        self.proximo = int(cfg.get("proximo", 501))

    def configura(self, cfg):
        if cfg.get("geracao") != self.geracao:
            self.geracao = cfg.get("geracao")
            self.zera(cfg)
        self.regras = cfg.get("regras", [])

    def emitir(self, nacional):
        dps = sem_declaracao(nacional)
        m = re.search(r'<(?:[\w.-]+:)?infDPS\b[^>]*\bId="(DPS\d{42})"', dps)
        if not m:
            return erro_nacional(400, "E0001", "DPS ilegivel")
        ident = m.group(1)
        self.recebidas[ident] = self.recebidas.get(ident, 0) + 1
        if ident in self.notas:
            n = self.notas[ident]
            n["recebimentos"] += 1
            return erro_nacional(400, "E0014", "Conjunto de Serie e Numero da DPS ja utilizado "
                                 "pela NFS-e de chave %s" % n["chave"])
        for regra in self.regras:
            if regra.get("contem") and regra["contem"] in dps:
                return erro_nacional(400, regra.get("codigo", "E0999"),
                                     regra.get("descricao", "Rejeicao"))
        numero = self.proximo
        self.proximo += 1
        cmun, cnpj = ident[3:10], ident[11:25]
        chave = "%s22%s%013d26120000000017" % (cmun, cnpj, numero)
        vserv = texto_tag(dps, "vServ") or "0.00"
        nfse = ('<NFSe xmlns="%s" versao="1.00"><infNFSe Id="NFS%s"><xLocEmi>Municipio</xLocEmi>'
                '<xLocPrestacao>Municipio</xLocPrestacao><nNFSe>%d</nNFSe><cLocIncid>%s'
                '</cLocIncid><xLocIncid>Municipio</xLocIncid><xTribNac>Servico</xTribNac>'
                '<verAplic>SefinNac-Teste</verAplic><ambGer>2</ambGer><tpEmis>1</tpEmis>'
                '<procEmi>1</procEmi><cStat>100</cStat><dhProc>%s</dhProc><nDFSe>%d</nDFSe>'
                '<emit><CNPJ>%s</CNPJ><xNome>Prestador</xNome><enderNac><xLgr>Rua</xLgr>'
                '<nro>1</nro><xBairro>Centro</xBairro><cMun>%s</cMun><UF>SC</UF><CEP>88010000'
                '</CEP></enderNac></emit><valores><vLiq>%s</vLiq></valores>%s</infNFSe></NFSe>' % (
                    NS_NACIONAL, chave, numero, cmun, DH_NACIONAL, numero, cnpj, cmun, vserv,
                    dps))
        self.notas[ident] = {"chave": chave, "numero": numero, "nfse": nfse, "recebimentos": 1}
        self.chaves[chave] = ident
        return {"status": 201, "json": {"tipoAmbiente": 2, "versaoAplicativo": "SefinNac-Teste",
                                        "dataHoraProcessamento": DH_NACIONAL, "idDps": ident,
                                        "chaveAcesso": chave,
                                        "nfseXmlGZipB64": {"$gzip_b64": nfse}}}

    def evento(self, chave, nacional):
        if chave not in self.chaves:
            return erro_nacional(404, "E1235", "NFS-e nao encontrada", lista=False)
        pedido = sem_declaracao(nacional)
        m = re.search(r"<(?:[\w.-]+:)?e(\d{6})\b", pedido)
        tipo = m.group(1) if m else ""
        if tipo == "101101" and any(e["chave"] == chave and e["tipo"] == tipo
                                    for e in self.eventos):
            return erro_nacional(400, "E0840", "Evento de cancelamento ja vinculado a NFS-e")
        seq = 1 + sum(1 for e in self.eventos if e["chave"] == chave and e["tipo"] == tipo)
        xml = ('<evento xmlns="%s" versao="1.00"><infEvento Id="EVT%s%s%03d"><verAplic>'
               'SefinNac-Teste</verAplic><ambGer>2</ambGer><nSeqEvento>%d</nSeqEvento><dhProc>%s'
               '</dhProc><nDFe>%d</nDFe>%s</infEvento></evento>' % (
                   NS_NACIONAL, chave, tipo, seq, seq, DH_NACIONAL, len(self.eventos) + 1,
                   pedido))
        self.eventos.append({"chave": chave, "tipo": tipo, "seq": seq, "xml": xml})
        return {"status": 201, "json": {"dataHoraProcessamento": DH_NACIONAL,
                                        "eventoXmlGZipB64": {"$gzip_b64": xml}}}

    def responde(self, servico, caminho, nacional):
        partes = caminho.split("?")[0][len("/nacional/"):].split("/")
        if servico == "nacional-emitir":
            feito = self.emitir(nacional)
        elif servico == "nacional-dps":
            ident = partes[1]
            if ident in self.notas:
                feito = {"status": 200, "json": {"dataHoraProcessamento": DH_NACIONAL,
                                                 "idDps": ident,
                                                 "chaveAcesso": self.notas[ident]["chave"]}}
            else:
                feito = erro_nacional(404, "E2220", "DPS nao encontrada", lista=False)
        elif servico == "nacional-nfse":
            ident = self.chaves.get(partes[1])
            if ident:
                feito = {"status": 200, "json": {
                    "dataHoraProcessamento": DH_NACIONAL, "chaveAcesso": partes[1],
                    "nfseXmlGZipB64": {"$gzip_b64": self.notas[ident]["nfse"]}}}
            else:
                feito = erro_nacional(404, "E1235", "NFS-e nao encontrada", lista=False)
        elif servico == "nacional-evento":
            feito = self.evento(partes[1], nacional)
        elif servico == "nacional-eventos":
            achados = [e for e in self.eventos if e["chave"] == partes[1] and
                       (len(partes) < 4 or e["tipo"] == partes[3]) and
                       (len(partes) < 5 or e["seq"] == int(partes[4]))]
            if achados:
                feito = {"status": 200, "json": {"dataHoraProcessamento": DH_NACIONAL,
                                                 "eventoXmlGZipB64": {"$gzip_b64":
                                                                      achados[0]["xml"]}}}
            else:
                feito = erro_nacional(404, "E1236", "Evento nao encontrado", lista=False)
        else:
            feito = {"status": 500, "envelope": "sem memoria para " + servico}
        self.grava()
        return feito

    def grava(self):
        estado = {"notas": {k: {"chave": n["chave"], "numero": n["numero"],
                                "recebimentos": n["recebimentos"]}
                            for k, n in self.notas.items()},
                  "recebidas": self.recebidas,
                  "eventos": [{"chave": e["chave"], "tipo": e["tipo"], "seq": e["seq"]}
                              for e in self.eventos]}
        tmp = os.path.join(args.dir, ".estado.tmp")
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(estado, f)
        os.replace(tmp, os.path.join(args.dir, "estado.json"))


memoria = MemoriaNacional()

GINFES_NS = "http://homologacao.ginfes.com.br"
GINFES_RESPOSTA = "http://www.ginfes.com.br/servico_%s_resposta_v03.xsd"
GINFES_TIPOS = "http://www.ginfes.com.br/tipos_v03.xsd"
GINFES = {  # service: (its reply's element, the schema's name)
    "RecepcionarLoteRpsV3": ("EnviarLoteRpsResposta", "enviar_lote_rps"),
    "ConsultarSituacaoLoteRpsV3": ("ConsultarSituacaoLoteRpsResposta",
                                   "consultar_situacao_lote_rps"),
    "ConsultarLoteRpsV3": ("ConsultarLoteRpsResposta", "consultar_lote_rps"),
    "ConsultarNfsePorRpsV3": ("ConsultarNfseRpsResposta", "consultar_nfse_rps"),
}
BETHA_NS = "http://www.betha.com.br/e-nota-contribuinte-ws"
BETHA202 = {  # service: its reply's element
    "RecepcionarLoteRpsSincrono": "EnviarLoteRpsSincronoResposta",
    "ConsultarLoteRps": "ConsultarLoteRpsResposta",
    "ConsultarNfsePorRps": "ConsultarNfseRpsResposta",
}
# the part each service plays, by dialect
PAPEIS = {"ginfes": {"RecepcionarLoteRpsV3": "enviar", "ConsultarSituacaoLoteRpsV3": "situacao",
                     "ConsultarLoteRpsV3": "lote", "ConsultarNfsePorRpsV3": "rps"},
          "betha202": {"RecepcionarLoteRpsSincrono": "sincrono", "ConsultarLoteRps": "lote",
                       "ConsultarNfsePorRps": "rps"}}
RE_RPS = re.compile(r"<(?:[\w.-]+:)?IdentificacaoRps>\s*<(?:[\w.-]+:)?Numero>([^<]*)<"
                    r"[^>]*>\s*<(?:[\w.-]+:)?Serie>([^<]*)<[^>]*>\s*<(?:[\w.-]+:)?Tipo>([^<]*)<")


def dialeto(cfg):
    d = cfg.get("abrasf") if cfg else None
    return "ginfes" if d is True else d


class MemoriaAbrasf:
    """The ABRASF service that remembers, in Ginfes' dialect (1.00, asynchronous) or Betha's 2.02
    (synchronous); the behaviours of NFSeServidorTeste.h (TMemoriaAbrasf) come from the config."""

    def __init__(self):
        self.geracao = None
        self.zera({})

    def zera(self, cfg):
        self.notas = {}      # "numero/serie/tipo" -> {"numero", "protocolo", "recebimentos", ...}
        self.lotes = {}      # protocol -> {"numero", "rps": [...], "estado", "erros", "pedido"}
        self.recebidas = {}  # RPS -> times received
        self.proximo = int(cfg.get("proximo", 501))
        self.protocolo = int(cfg.get("proximo", 501))
        for n in cfg.get("notas_previas", []):
            self.notas[n["rps"]] = {"numero": int(n["numero"]), "protocolo": "",
                                    "recebimentos": 0, "valor": n.get("valor", "0.00"),
                                    "municipio": n.get("municipio", "")}

    def configura(self, cfg):
        if cfg.get("geracao") != self.geracao:
            self.geracao = cfg.get("geracao")
            self.zera(cfg)
        self.cfg = cfg
        self.dialeto = dialeto(cfg)

    # --- replies in the dialect ---------------------------------------------------------------

    def resposta(self, servico, miolo):
        if self.dialeto == "betha202":
            raiz = BETHA202[servico]
            texto = ('<?xml version="1.0" encoding="UTF-8"?><%s xmlns="%s">%s</%s>' % (
                raiz, BETHA_NS, miolo, raiz))
            return {"status": 200, "corpo": '<ns2:%sResponse xmlns:ns2="%s"><return>%s</return>'
                    '</ns2:%sResponse>' % (servico, BETHA_NS, html.escape(texto, quote=False),
                                           servico)}
        raiz, nome = GINFES[servico]
        texto = ('<?xml version="1.0" encoding="UTF-8"?><ns3:%s xmlns:ns3="%s" xmlns:ns4="%s">%s'
                 '</ns3:%s>' % (raiz, GINFES_RESPOSTA % nome, GINFES_TIPOS, miolo, raiz))
        return {"status": 200, "corpo": '<ns1:%sResponse xmlns:ns1="%s"><return>%s</return>'
                '</ns1:%sResponse>' % (servico, GINFES_NS, html.escape(texto, quote=False),
                                       servico)}

    def p(self, prefixo, nome):
        return nome if self.dialeto == "betha202" else "%s:%s" % (prefixo, nome)

    def mensagens(self, erros):
        m = "".join("<%s><%s>%s</%s><%s>%s</%s><%s></%s></%s>" % (
            self.p("ns3", "MensagemRetorno"), self.p("ns3", "Codigo"), c, self.p("ns3", "Codigo"),
            self.p("ns3", "Mensagem"), t, self.p("ns3", "Mensagem"), self.p("ns3", "Correcao"),
            self.p("ns3", "Correcao"), self.p("ns3", "MensagemRetorno")) for c, t in erros)
        return "<%s>%s</%s>" % (self.p("ns3", "ListaMensagemRetorno"), m,
                                self.p("ns3", "ListaMensagemRetorno"))

    def erro(self, servico, codigo, mensagem):
        return self.resposta(servico, self.mensagens([(codigo, mensagem)]))

    def comp(self, rps):
        n = self.notas[rps]
        numero, serie, tipo = rps.split("/")
        if self.dialeto == "betha202":
            return ('<CompNfse><Nfse versao="2.02"><InfNfse Id="n%d"><Numero>%d</Numero>'
                    '<CodigoVerificacao>CV%d</CodigoVerificacao><DataEmissao>2026-12-02T10:00:00'
                    '</DataEmissao><ValoresNfse><BaseCalculo>%s</BaseCalculo><ValorLiquidoNfse>%s'
                    '</ValorLiquidoNfse></ValoresNfse><DeclaracaoPrestacaoServico>'
                    '<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>%s</Numero>'
                    '<Serie>%s</Serie><Tipo>%s</Tipo></IdentificacaoRps><DataEmissao>2026-12-01'
                    '</DataEmissao><Status>1</Status></Rps><Competencia>2026-12-01</Competencia>'
                    '<Servico><Valores><ValorServicos>%s</ValorServicos></Valores><IssRetido>2'
                    '</IssRetido><ItemListaServico>0105</ItemListaServico><Discriminacao>Servico'
                    '</Discriminacao><CodigoMunicipio>%s</CodigoMunicipio><ExigibilidadeISS>1'
                    '</ExigibilidadeISS></Servico></InfDeclaracaoPrestacaoServico>'
                    '</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>' % (
                        n["numero"], n["numero"], n["numero"], n["valor"], n["valor"], numero,
                        serie, tipo, n["valor"], n["municipio"]))
        return ('<ns3:CompNfse><ns4:Nfse><ns4:InfNfse Id="n%d"><ns4:Numero>%d</ns4:Numero>'
                '<ns4:CodigoVerificacao>CV%d</ns4:CodigoVerificacao><ns4:DataEmissao>'
                '2026-12-02T10:00:00</ns4:DataEmissao><ns4:IdentificacaoRps><ns4:Numero>%s'
                '</ns4:Numero><ns4:Serie>%s</ns4:Serie><ns4:Tipo>%s</ns4:Tipo>'
                '</ns4:IdentificacaoRps><ns4:Servico><ns4:Valores><ns4:ValorServicos>%s'
                '</ns4:ValorServicos><ns4:IssRetido>2</ns4:IssRetido></ns4:Valores>'
                '<ns4:ItemListaServico>01.05</ns4:ItemListaServico><ns4:Discriminacao>Servico'
                '</ns4:Discriminacao><ns4:CodigoMunicipio>%s</ns4:CodigoMunicipio></ns4:Servico>'
                '</ns4:InfNfse></ns4:Nfse></ns3:CompNfse>' % (
                    n["numero"], n["numero"], n["numero"], numero, serie, tipo, n["valor"],
                    n["municipio"]))

    def lista(self, rpss):
        return "<%s>%s</%s>" % (self.p("ns3", "ListaNfse"), "".join(self.comp(r) for r in rpss),
                                self.p("ns3", "ListaNfse"))

    # --- the work -----------------------------------------------------------------------------

    def duplicidade(self):
        return (self.cfg.get("codigo_duplicidade", "E10"), "RPS ja informado.")

    def processa(self, protocolo):
        lote = self.lotes[protocolo]
        if lote["estado"] != "pendente":
            return
        recusa = self.cfg.get("recusar_processamento")
        conhecidos = [r for r in lote["rps"] if r in self.notas]
        if recusa:
            lote["estado"], lote["erros"] = "recusado", [(recusa["codigo"], recusa["mensagem"])]
        elif conhecidos:
            for r in conhecidos:
                self.notas[r]["recebimentos"] += 1
            lote["estado"], lote["erros"] = "recusado", [self.duplicidade()]
        else:
            for r in lote["rps"]:
                self.notas[r] = {"numero": self.proximo, "protocolo": protocolo,
                                 "recebimentos": 1,
                                 "valor": texto_tag(lote["pedido"], "ValorServicos") or "0.00",
                                 "municipio": texto_tag(lote["pedido"], "CodigoMunicipio")}
                self.proximo += 1
            lote["estado"] = "processado"

    def processa_pendentes(self):
        if self.cfg.get("adiar") and not self.cfg.get("processar"):
            return
        for protocolo in list(self.lotes):
            self.processa(protocolo)

    def recebe(self, servico, pedido, rpss):
        for r in rpss:
            self.recebidas[r] = self.recebidas.get(r, 0) + 1
        if not rpss:
            return self.erro(servico, "E160", "Lote sem RPS")
        conhecidos = [r for r in rpss if r in self.notas]
        if conhecidos and not self.cfg.get("duplicidade_no_processamento"):
            for r in conhecidos:
                self.notas[r]["recebimentos"] += 1
            return self.erro(servico, *self.duplicidade())
        protocolo = "PROT%d" % self.protocolo
        self.protocolo += 1
        numero = texto_tag(pedido, "NumeroLote")
        self.lotes[protocolo] = {"numero": numero, "rps": rpss, "estado": "pendente",
                                 "erros": [], "pedido": pedido}
        recebido = ("<%s>%s</%s><%s>2026-12-02T10:00:00</%s><%s>%s</%s>" % (
            self.p("ns3", "NumeroLote"), numero, self.p("ns3", "NumeroLote"),
            self.p("ns3", "DataRecebimento"), self.p("ns3", "DataRecebimento"),
            self.p("ns3", "Protocolo"), protocolo, self.p("ns3", "Protocolo")))
        if PAPEIS[self.dialeto][servico] == "sincrono":
            self.processa_pendentes()
            lote = self.lotes[protocolo]
            if lote["estado"] == "recusado":
                return self.resposta(servico, self.mensagens(lote["erros"]))
            if lote["estado"] == "processado":
                return self.resposta(servico, recebido + self.lista(rpss))
        return self.resposta(servico, recebido)

    def responde(self, servico, corpo):
        pedido = html.unescape(corpo.decode("utf-8", "replace"))
        rpss = ["/".join(m) for m in RE_RPS.findall(pedido)]
        protocolo = texto_tag(pedido, "Protocolo")
        papel = PAPEIS[self.dialeto].get(servico)
        if papel in ("enviar", "sincrono"):
            feito = self.recebe(servico, pedido, rpss)
        else:
            self.processa_pendentes()
            lote = self.lotes.get(protocolo)
            if papel in ("situacao", "lote") and not lote:
                feito = self.erro(servico, "E86", "Numero do protocolo invalido.")
            elif papel == "situacao":
                situacao = {"pendente": 2, "recusado": 3, "processado": 4}[lote["estado"]]
                feito = self.resposta(servico, "<ns3:NumeroLote>%s</ns3:NumeroLote>"
                                      "<ns3:Situacao>%d</ns3:Situacao>" % (lote["numero"],
                                                                           situacao))
            elif papel == "lote":
                situacao = ("<Situacao>%d</Situacao>" % {"pendente": 2, "recusado": 3,
                                                           "processado": 4}[lote["estado"]]
                            if self.dialeto == "betha202" else "")
                if lote["estado"] == "pendente":
                    feito = (self.resposta(servico, situacao) if self.dialeto == "betha202"
                             else self.erro(servico, "E92", "Lote ainda nao processado."))
                elif lote["estado"] == "recusado":
                    feito = self.resposta(servico, situacao + self.mensagens(lote["erros"]))
                else:
                    feito = self.resposta(servico, situacao + self.lista(lote["rps"]))
            elif papel == "rps":
                # a query by RPS that lags behind the processing knows none yet
                if rpss and rpss[0] in self.notas and not self.cfg.get("rps_atrasado"):
                    feito = self.resposta(servico, self.comp(rpss[0]))
                else:
                    feito = self.erro(servico, "E4", "Esse RPS nao foi enviado para a nossa "
                                      "base de dados.")
            else:
                feito = {"status": 500, "envelope": "sem memoria para " + servico}
        self.grava()
        return feito

    def grava(self):
        estado = {"notas": {k: {"chave": "", "numero": n["numero"],
                                "recebimentos": n["recebimentos"]}
                            for k, n in self.notas.items()},
                  "recebidas": self.recebidas, "eventos": [],
                  "lotes": {k: {"estado": v["estado"], "rps": v["rps"]}
                            for k, v in self.lotes.items()}}
        tmp = os.path.join(args.dir, ".estado.tmp")
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(estado, f)
        os.replace(tmp, os.path.join(args.dir, "estado.json"))


memoria_abrasf = MemoriaAbrasf()


def roteiro():
    try:
        with open(os.path.join(args.dir, "roteiro.json"), encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def partes_multipart(ctype, body):
    if not ctype.lower().startswith("multipart/"):
        return None
    msg = BytesParser(policy=HTTP).parsebytes(b"Content-Type: " + ctype.encode() + b"\r\n\r\n" + body)
    if not msg.is_multipart():
        return None
    r = []
    for p in msg.iter_parts():
        conteudo = p.get_payload(decode=True) or b""
        r.append({"nome": p.get_param("name", header="content-disposition"),
                  "arquivo": p.get_filename(), "content_type": p.get_content_type(),
                  "conteudo_b64": base64.b64encode(conteudo).decode()})
    return r


class H(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def handle_any(self):
        n = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(n) if n else b""
        soap = None
        if SOAP12.encode() in body:
            soap = SOAP12
        elif SOAP11.encode() in body:
            soap = SOAP11
        m = RE_BODY.search(body) if soap else None
        servico = m.group(1).decode() if m else self.path.split("?")[0].rstrip("/").split("/")[-1]
        nacional = rota_nacional(self.command, self.path)
        if nacional:
            servico = nacional
        sujeito = servidor_tls.sujeito(self)
        r = roteiro()
        with lock:
            if r.get("geracao") != estado["geracao"]:
                estado["geracao"] = r.get("geracao")
                estado["chamadas"] = {}
            chamada = estado["chamadas"].get(servico, 0) + 1
            estado["chamadas"][servico] = chamada
            estado["seq"] += 1
            seq = estado["seq"]
        ctype = self.headers.get("Content-Type") or ""
        try:
            corpo_json = json.loads(body.decode("ascii")) if "json" in ctype.lower() else None
        except ValueError:
            corpo_json = None
        registro = {"metodo": self.command, "caminho": self.path, "servico": servico,
                    "chamada": chamada, "sujeito": sujeito,
                    "cabecalhos": [[k, v] for k, v in self.headers.items()],
                    "corpo_b64": base64.b64encode(body).decode(), "json": corpo_json,
                    "partes": partes_multipart(ctype, body),
                    "nacional": documento_nacional(corpo_json)}
        tmp = os.path.join(args.dir, ".req-%06d.tmp" % seq)
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(registro, f)
        os.replace(tmp, os.path.join(args.dir, "req-%06d.json" % seq))

        servicos = r.get("servicos", {})
        lista = servicos.get(servico) or servicos.get("*")
        cfg = r.get("memoria")
        abrasf = dialeto(cfg)
        if lista:
            resp = lista[min(chamada, len(lista)) - 1]
        elif cfg is not None and (servico in PAPEIS[abrasf] if abrasf else nacional):
            resp = {"memoria": True}
        else:
            resp = {"status": 500, "envelope": "sem roteiro para " + servico}
        if resp.get("memoria"):
            # the work is done before a late answer, a dropped connection or a server error
            with lock:
                if abrasf:
                    memoria_abrasf.configura(cfg)
                    feito = memoria_abrasf.responde(servico, body)
                else:
                    memoria.configura(cfg or {})
                    feito = memoria.responde(servico, self.path, registro["nacional"])
            proprio = any(k in resp for k in ("json", "envelope", "corpo", "bytes_b64"))
            resp = dict({} if proprio else feito,
                        **{k: v for k, v in resp.items() if k != "memoria"})

        if resp.get("atraso_ms"):
            time.sleep(resp["atraso_ms"] / 1000.0)
        if resp.get("derrubar"):
            servidor_tls.derrubar(self)
        tipo = None
        if "bytes_b64" in resp:
            texto = None
            data = base64.b64decode(resp["bytes_b64"])
            tipo = "application/pdf"
        elif "json" in resp:
            texto = json.dumps(gzip_b64(resp["json"], sem_declaracao(registro["nacional"])),
                               ensure_ascii=False)
            tipo = "application/json"
        elif "envelope" in resp:
            texto = resp["envelope"]
        elif soap:
            texto = envelope(soap, resp.get("corpo", ""))
        else:
            texto = resp.get("corpo", "")
        if texto is not None:
            data = texto.encode(resp.get("codificacao", "utf-8"))
        padrao = {SOAP11: "text/xml; charset=utf-8", SOAP12: "application/soap+xml; charset=utf-8"}
        self.send_response(int(resp.get("status", 200)))
        self.send_header("Content-Type", resp.get("content_type", tipo or padrao.get(soap, "application/xml")))
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


servidor_tls.servir(H, ctx)
