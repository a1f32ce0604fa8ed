#!/usr/bin/env python3
"""A SEFAZ of our own for the tests, on 127.0.0.1 (see SefazTeste.h for how tests drive it).

Serves HTTPS with the test server certificate and demands a client certificate signed by the
test CA. Any path answers SOAP 1.2. Prints its port as the first line of stdout.

Every request is recorded in --dir as req-NNNNNN.txt: lines "Chave: valor" (Metodo, Caminho,
Servico, Chamada, Sujeito), lines "H: Name: value" for the headers, an empty line, then the body.

The answers come from --dir/roteiro.json, read again at each request:
  {"geracao": N,
   "servicos": {"<servico>": [resposta, ...], "*": [...]}}
<servico> is the root element of the message inside nfeDadosMsg (consStatServ, enviNFe,
consReciNFe, consSitNFe, envEvento, inutNFe, ConsCad, admCscNFCe, distDFeInt, ...) or, for the
CT-e, cteDadosMsg (consStatServCTe, consStatServCte, ...). Call k of a service takes its k-th
answer, the last one repeating; "*" serves services without a list.
A resposta: {"status": 200, "corpo": "<retConsStatServ ...>" (wrapped in the SOAP 1.2 envelope
and the result element of the request's namespace: nfeResultMsg, or the CT-e service's own,
such as cteStatusServicoCTResult), "envelope": "<whole body sent as it is>",
"content_type": "...", "atraso_ms": 0, "derrubar": false (close without answering)}.
A new "geracao" starts the call counts again.

A SEFAZ that remembers (roteiro "memoria": {"geracao": M, "atraso": N, "regras": [...]}): it keeps
what it received and answers as SEFAZ does. A service without a list, and any answer of a list
given as {"memoria": true} (with "derrubar" or "atraso_ms" applied after the work is done), is
answered from that memory:
  enviNFe     each note is authorised (100, protocol and the digest it arrived with) unless a rule
              matches its text ({"contem": "...", "cStat": 778, "xMotivo": "..."}: a rejection, or
              a denial for 110/301/302, which holds the number); a key already held gets 204, a
              number held under another key 539 (naming that key), a voided number 206. indSinc 0
              answers 103 and the receipt holds the outcome; indSinc 1 answers 104 at once.
  consReciNFe the outcome of that batch (104), 106 for an unknown receipt.
  consSitNFe  100 (denied: its code) with the protocol and the events, 101 once cancelled, 217 for a
              key SEFAZ does not hold.
  envEvento   135 for the first cancellation of a held key whose protocol matches, 573 for a second,
              222 for another protocol, 494 for a key not held; other events 135.
  inutNFe     102 for a range none of whose numbers is used or voided; 241 when one is used, 563 for
              the same range again, 256 when it overlaps a voided one.
"atraso": N makes SEFAZ late: a note it took answers 217 to the consultation and 105 to the receipt
for the first N of those calls; a new "conclusao" ends every delay at once. A new "geracao" of
the memory forgets everything. After every request the memory is written to --dir/estado.txt,
one line each:
  nota <key> <cStat> <nProt or -> <digest or -> <times received> <cancelled 0/1>
  recebida <key> <times received>        (every key that arrived, rejected ones included)
  evento <key> <tpEvento> <cStat> <nProt or ->
  inut <series> <first> <last> <nProt>
"""
import argparse, base64, gzip, json, os, re, sys, threading, time
from http.server import BaseHTTPRequestHandler

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "../../../platform/net/testsupport"))
import servidor_tls  # noqa: E402

ap = argparse.ArgumentParser()
ap.add_argument("--cert", required=True)
ap.add_argument("--key", required=True)
ap.add_argument("--client-ca", required=True)
ap.add_argument("--dir", required=True)
args = ap.parse_args()

ctx = servidor_tls.contexto(args.cert, args.key, args.client_ca)

lock = threading.Lock()
estado = {"seq": 0, "geracao": None, "chamadas": {}}

RE_DADOS = re.compile(rb'<(?:[\w.-]+:)?(?:nfe|cte)DadosMsg(?:Zip)?\b[^>]*>\s*<(?:[\w.-]+:)?([A-Za-z_][\w.-]*)')
RE_NS = re.compile(rb'<(?:[\w.-]+:)?(?:nfe|cte)DadosMsg(?:Zip)?\b[^>]*\bxmlns="([^"]*)"')

STATUS_107 = ('<retConsStatServ xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">'
              '<tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>107</cStat>'
              '<xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF>'
              '<dhRecbto>2026-12-15T10:00:00-03:00</dhRecbto><tMed>1</tMed></retConsStatServ>')


STATUS_CTE_107 = ('<retConsStatServCTe xmlns="http://www.portalfiscal.inf.br/cte" versao="4.00">'
                  '<tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>107</cStat>'
                  '<xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF>'
                  '<dhRecbto>2026-12-15T10:00:00-03:00</dhRecbto><tMed>1</tMed>'
                  '</retConsStatServCTe>')
# The result element of each CT-e service's reply (the NF-e's is always nfeResultMsg).
RESULTADO_CTE = {"consStatServCTe": "cteStatusServicoCTResult",
                 "consStatServCte": "cteStatusServicoCTResult"}


def envelope(ns, corpo, resultado="nfeResultMsg"):
    return ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope '
            'xmlns:soap="http://www.w3.org/2003/05/soap-envelope" '
            'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
            'xmlns:xsd="http://www.w3.org/2001/XMLSchema"><soap:Body>'
            '<%s xmlns="%s">%s</%s></soap:Body></soap:Envelope>' % (resultado, ns, corpo, resultado))


# The roteiro's bytes are read at every request and parsed only when they change: a
# distribution run asks fifty times for one roteiro of thousands of documents. What is parsed is
# only read by the services.
roteiro_lido = {"bytes": None, "valor": {}}
lock_roteiro = threading.Lock()


def roteiro():
    try:
        with open(os.path.join(args.dir, "roteiro.json"), "rb") as f:
            dados = f.read()
    except OSError:
        return {}
    with lock_roteiro:
        if dados != roteiro_lido["bytes"]:
            try:
                valor = json.loads(dados.decode("utf-8"))
            except ValueError:
                valor = {}
            roteiro_lido["bytes"], roteiro_lido["valor"] = dados, valor
        return roteiro_lido["valor"]


NS_NFE = "http://www.portalfiscal.inf.br/nfe"
DH = "2026-12-10T10:05:00-03:00"
REJ_217 = "Rejeicao: NF-e nao consta na base de dados da SEFAZ"


def local(tag):
    return tag.rsplit("}", 1)[-1]


def texto_de(xml, nome):
    m = re.search(r"<(?:[\w.-]+:)?%s\b[^>]*>([^<]*)</(?:[\w.-]+:)?%s>" % (nome, nome), xml)
    return m.group(1).strip() if m else ""


def elementos(xml, nome):
    """The raw text of every element `nome` (not nested in itself), as it arrived."""
    return [m.group(0) for m in re.finditer(
        r"<(?:[\w.-]+:)?%s\b[^>]*>.*?</(?:[\w.-]+:)?%s>" % (nome, nome), xml, re.S)]


def dados_msg(body):
    """The message inside nfeDadosMsg (unzipped when it came as nfeDadosMsgZip)."""
    txt = body.decode("utf-8", "replace")
    m = re.search(r"<(?:[\w.-]+:)?nfeDadosMsgZip\b[^>]*>([^<]*)<", txt)
    if m:
        return gzip.decompress(base64.b64decode(m.group(1))).decode("utf-8", "replace")
    m = re.search(r"<(?:[\w.-]+:)?nfeDadosMsg\b[^>]*>(.*)</(?:[\w.-]+:)?nfeDadosMsg>", txt, re.S)
    return m.group(1) if m else ""


class Memoria:
    def __init__(self):
        self.geracao = None
        self.zera()

    def zera(self):
        self.notas = {}       # key -> note held
        self.recebidas = {}   # key -> times received
        self.numeros = {}     # (cnpj, mod, serie, nNF) -> key holding it
        self.lotes = {}       # nRec -> [result per note]
        self.eventos = []     # (key, tpEvento, cStat, nProt, procEventoNFe)
        self.inut = []        # (cnpj, mod, serie, first, last, nProt)
        self.seq_prot = 0
        self.seq_rec = 0
        self.atraso = 0
        self.regras = []
        self.conclusao = 0

    def configura(self, cfg):
        if cfg.get("geracao") != self.geracao:
            self.geracao = cfg.get("geracao")
            self.zera()
        if cfg.get("conclusao", 0) != self.conclusao:
            # SEFAZ catches up: what it took is processed now
            self.conclusao = cfg.get("conclusao", 0)
            for n in self.notas.values():
                n["atraso"] = 0
        self.atraso = int(cfg.get("atraso", 0))
        self.regras = cfg.get("regras", [])

    def protocolo(self):
        self.seq_prot += 1
        return "1352600%08d" % self.seq_prot

    def recibo(self):
        self.seq_rec += 1
        return "351%012d" % self.seq_rec

    @staticmethod
    def prot_nfe(chave, cstat, xmotivo, nprot="", digval=""):
        return ('<protNFe versao="4.00"><infProt><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>'
                '<chNFe>%s</chNFe><dhRecbto>%s</dhRecbto>%s%s<cStat>%d</cStat><xMotivo>%s</xMotivo>'
                '</infProt></protNFe>' % (
                    chave, DH, "<nProt>%s</nProt>" % nprot if nprot else "",
                    "<digVal>%s</digVal>" % digval if digval else "", cstat, xmotivo))

    def atrasada(self, chave):
        n = self.notas.get(chave)
        if n and n["atraso"] > 0:
            n["atraso"] -= 1
            return True
        return False

    def recebe_nota(self, nfe, nrec):
        ide = re.search(r'<infNFe\b[^>]*\bId="NFe(\d{44})"', nfe)
        chave = ide.group(1) if ide else ""
        digval = texto_de(nfe, "DigestValue")
        self.recebidas[chave] = self.recebidas.get(chave, 0) + 1
        num = (chave[6:20], chave[20:22], int(chave[22:25] or 0), int(chave[25:34] or 0))
        if chave in self.notas:
            return (chave, 204, "Rejeicao: Duplicidade de NF-e [nRec:%s]" % self.notas[chave]["nRec"],
                    "", digval)
        outra = self.numeros.get(num)
        if outra:
            return (chave, 539, "Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso "
                    "[chNFe:%s][nRec:%s]" % (outra, self.notas[outra]["nRec"]), "", digval)
        for (cnpj, mod, serie, ini, fim, _p) in self.inut:
            if (cnpj, mod, serie) == num[:3] and ini <= num[3] <= fim:
                return (chave, 206, "Rejeicao: NF-e ja esta inutilizada na Base de dados da SEFAZ",
                        "", digval)
        cstat, xmotivo = 100, "Autorizado o uso da NF-e"
        for r in self.regras:
            if r.get("contem") and r["contem"] in nfe:
                cstat, xmotivo = int(r["cStat"]), r.get("xMotivo", "Rejeicao")
                break
        if cstat not in (100, 110, 301, 302):
            return (chave, cstat, xmotivo, "", digval)
        nprot = self.protocolo()
        self.notas[chave] = {"cStat": cstat, "xMotivo": xmotivo, "nProt": nprot, "digVal": digval,
                             "nRec": nrec, "atraso": self.atraso, "cancelada": False}
        self.numeros[num] = chave
        return (chave, cstat, xmotivo, nprot, digval)

    def envi_nfe(self, msg):
        nrec = self.recibo()
        res = [self.recebe_nota(n, nrec) for n in elementos(msg, "NFe")]
        self.lotes[nrec] = res
        sinc = texto_de(msg, "indSinc") == "1"
        if sinc and len(res) == 1 and not any(self.notas.get(r[0], {}).get("atraso") for r in res):
            r = res[0]
            return ('<retEnviNFe xmlns="%s" versao="4.00"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE'
                    '</verAplic><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>'
                    '<dhRecbto>%s</dhRecbto>%s</retEnviNFe>' % (NS_NFE, DH, self.prot_nfe(*r)))
        return ('<retEnviNFe xmlns="%s" versao="4.00"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE'
                '</verAplic><cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo>'
                '<cUF>35</cUF><dhRecbto>%s</dhRecbto><infRec><nRec>%s</nRec><tMed>1</tMed>'
                '</infRec></retEnviNFe>' % (NS_NFE, DH, nrec))

    def cons_reci(self, msg):
        nrec = texto_de(msg, "nRec")
        cab = ('<retConsReciNFe xmlns="%s" versao="4.00"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE'
               '</verAplic><nRec>%s</nRec>' % (NS_NFE, nrec))
        fim = '<cUF>35</cUF><dhRecbto>%s</dhRecbto>' % DH
        if nrec not in self.lotes:
            return cab + '<cStat>106</cStat><xMotivo>Lote nao localizado</xMotivo>' + fim + \
                '</retConsReciNFe>'
        res = self.lotes[nrec]
        atrasadas = [self.atrasada(r[0]) for r in res]
        if any(atrasadas):
            return cab + '<cStat>105</cStat><xMotivo>Lote em processamento</xMotivo>' + fim + \
                '</retConsReciNFe>'
        return cab + '<cStat>104</cStat><xMotivo>Lote processado</xMotivo>' + fim + \
            "".join(self.prot_nfe(*r) for r in res) + '</retConsReciNFe>'

    def cons_sit(self, msg):
        chave = texto_de(msg, "chNFe")
        n = self.notas.get(chave)

        def ret(cstat, xmotivo, resto=""):
            return ('<retConsSitNFe xmlns="%s" versao="4.00"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE'
                    '</verAplic><cStat>%d</cStat><xMotivo>%s</xMotivo><cUF>35</cUF><dhRecbto>%s'
                    '</dhRecbto><chNFe>%s</chNFe>%s</retConsSitNFe>' % (
                        NS_NFE, cstat, xmotivo, DH, chave, resto))
        if not n or self.atrasada(chave):
            return ret(217, REJ_217)
        prot = self.prot_nfe(chave, n["cStat"], n["xMotivo"], n["nProt"], n["digVal"])
        evs = "".join(e[4] for e in self.eventos if e[0] == chave)
        if n["cancelada"]:
            return ret(101, "Cancelamento de NF-e homologado", prot + evs)
        return ret(n["cStat"], n["xMotivo"], prot + evs)

    def env_evento(self, msg):
        lote = texto_de(msg, "idLote")
        rets = []
        for ev in elementos(msg, "evento"):
            chave = texto_de(ev, "chNFe")
            tp = texto_de(ev, "tpEvento")
            seq = texto_de(ev, "nSeqEvento") or "1"
            n = self.notas.get(chave)
            nprot = ""
            if not n or n["cStat"] != 100:
                cstat, xmotivo = 494, "Rejeicao: Chave de Acesso inexistente"
            elif tp == "110111" and n["cancelada"]:
                cstat, xmotivo = 573, "Rejeicao: Duplicidade de evento"
            elif tp == "110111" and texto_de(ev, "nProt") != n["nProt"]:
                cstat, xmotivo = 222, ("Rejeicao: Protocolo de Autorizacao de Uso difere do "
                                       "cadastrado")
            else:
                cstat, xmotivo, nprot = 135, "Evento registrado e vinculado a NF-e", self.protocolo()
            desc = "Cancelamento" if tp == "110111" else "Evento"
            ret = ('<retEvento versao="1.00"><infEvento><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE'
                   '</verAplic><cOrgao>35</cOrgao><cStat>%d</cStat><xMotivo>%s</xMotivo>'
                   '<chNFe>%s</chNFe><tpEvento>%s</tpEvento><xEvento>%s</xEvento>'
                   '<nSeqEvento>%s</nSeqEvento><dhRegEvento>2026-12-15T10:21:00-03:00'
                   '</dhRegEvento>%s</infEvento></retEvento>' % (
                       cstat, xmotivo, chave, tp, desc, seq,
                       "<nProt>%s</nProt>" % nprot if nprot else ""))
            rets.append(ret)
            if cstat == 135:
                if tp == "110111":
                    n["cancelada"] = True
                proc = ('<procEventoNFe versao="1.00" xmlns="%s">%s%s</procEventoNFe>' % (
                    NS_NFE, re.sub(r'\sxmlns="[^"]*"', "", ev, count=1), ret))
                self.eventos.append((chave, tp, cstat, nprot, proc))
        return ('<retEnvEvento xmlns="%s" versao="1.00"><idLote>%s</idLote><tpAmb>2</tpAmb>'
                '<verAplic>SEFAZ-TESTE</verAplic><cOrgao>35</cOrgao><cStat>128</cStat>'
                '<xMotivo>Lote de Evento Processado</xMotivo>%s</retEnvEvento>' % (
                    NS_NFE, lote, "".join(rets)))

    def inut_nfe(self, msg):
        cnpj, mod = texto_de(msg, "CNPJ"), texto_de(msg, "mod")
        serie, ano = int(texto_de(msg, "serie") or 0), texto_de(msg, "ano")
        ini, fim = int(texto_de(msg, "nNFIni") or 0), int(texto_de(msg, "nNFFin") or 0)
        nprot = ""
        usados = [k for (c, m, s, n), k in self.numeros.items()
                  if (c, m, s) == (cnpj, mod, serie) and ini <= n <= fim]
        faixas = [f for f in self.inut if f[:3] == (cnpj, mod, serie)]
        if usados:
            cstat, xmotivo = 241, "Rejeicao: Um numero da faixa ja foi utilizado"
        elif any(f[3] == ini and f[4] == fim for f in faixas):
            cstat, xmotivo = 563, ("Rejeicao: Ja existe pedido de Inutilizacao com a mesma faixa "
                                   "de inutilizacao")
        elif any(f[3] <= fim and ini <= f[4] for f in faixas):
            cstat, xmotivo = 256, ("Rejeicao: Uma NF-e da faixa ja esta inutilizada na Base de "
                                   "dados da SEFAZ")
        else:
            cstat, xmotivo, nprot = 102, "Inutilizacao de numero homologado", self.protocolo()
            self.inut.append((cnpj, mod, serie, ini, fim, nprot))
        return ('<retInutNFe xmlns="%s" versao="4.00"><infInut><tpAmb>2</tpAmb><verAplic>'
                'SEFAZ-TESTE</verAplic><cStat>%d</cStat><xMotivo>%s</xMotivo><cUF>35</cUF>'
                '<ano>%s</ano><CNPJ>%s</CNPJ><mod>%s</mod><serie>%d</serie><nNFIni>%d</nNFIni>'
                '<nNFFin>%d</nNFFin><dhRecbto>2026-12-15T10:30:00-03:00</dhRecbto>%s</infInut>'
                '</retInutNFe>' % (NS_NFE, cstat, xmotivo, ano, cnpj, mod, serie, ini, fim,
                                   "<nProt>%s</nProt>" % nprot if nprot else ""))

    def responde(self, servico, body):
        msg = dados_msg(body)
        tratar = {"enviNFe": self.envi_nfe, "consReciNFe": self.cons_reci,
                  "consSitNFe": self.cons_sit, "envEvento": self.env_evento,
                  "inutNFe": self.inut_nfe}.get(servico)
        if servico == "consStatServ":
            return {"corpo": STATUS_107}
        if not tratar:
            return {"status": 500, "envelope": "sem memoria para " + servico}
        corpo = tratar(msg)
        self.grava()
        return {"corpo": corpo}

    def grava(self):
        linhas = []
        for k, n in sorted(self.notas.items()):
            linhas.append("nota %s %d %s %s %d %d" % (k, n["cStat"], n["nProt"] or "-",
                                                      n["digVal"] or "-", self.recebidas.get(k, 0),
                                                      1 if n["cancelada"] else 0))
        for k, v in sorted(self.recebidas.items()):
            linhas.append("recebida %s %d" % (k, v))
        for (k, tp, cstat, nprot, _x) in self.eventos:
            linhas.append("evento %s %s %d %s" % (k, tp, cstat, nprot or "-"))
        for (_c, _m, serie, ini, fim, nprot) in self.inut:
            linhas.append("inut %d %d %d %s" % (serie, ini, fim, nprot))
        tmp = os.path.join(args.dir, ".estado.tmp")
        with open(tmp, "w", encoding="utf-8") as f:
            f.write("\n".join(linhas) + ("\n" if linhas else ""))
        os.replace(tmp, os.path.join(args.dir, "estado.txt"))


memoria = Memoria()


# --- DF-e distribution by NSU (NF-e and CT-e) ----------------------------------------------
# A resposta {"distribuicao": {"cStat": 138, "xMotivo": "...", "ultNSU": "...", "maxNSU": "...",
# "docs": [{"NSU": "...", "schema": "resNFe_v1.01.xsd", "xml": "<resNFe ...>"}]}} answers a
# retDistDFeInt whose docZip items this server gzips and Base64-encodes. The CT-e distribution
# request (distDFeInt inside cteDadosMsg) is served as "cte:distDFeInt", apart from the NF-e's
# message of the same name, in the CT-e namespace, inside
# cteDistDFeInteresseResponse/cteDistDFeInteresseResult.
RE_DADOS_CTE = re.compile(rb'<(?:[\w.-]+:)?cteDadosMsg\b[^>]*>\s*<(?:[\w.-]+:)?([A-Za-z_][\w.-]*)')
RE_NS_CTE = re.compile(rb'<(?:[\w.-]+:)?cteDadosMsg\b[^>]*\bxmlns="([^"]*)"')
NS_CTE = "http://www.portalfiscal.inf.br/cte"
RE_NS_DIST_CTE = re.compile(rb'<(?:[\w.-]+:)?cteDadosMsg\b[^>]*>\s*<(?:[\w.-]+:)?distDFeInt\b[^>]*\bxmlns="([^"]*)"')


def servico_cte(body, servico, ns):
    m = RE_DADOS_CTE.search(body)
    if not m:
        return servico, ns
    n = RE_NS_CTE.search(body)
    if m.group(1) != b"distDFeInt":
        return servico, ns
    if not n:
        # the CT-e message declares its namespace on distDFeInt itself
        n = RE_NS_DIST_CTE.search(body)
    return "cte:distDFeInt", (n.group(1).decode() if n else "")


# A document asked again is gzipped and encoded once (the same bytes each time: mtime=0).
doczips = {}


def doczip(xml):
    z = doczips.get(xml)
    if z is None:
        if len(doczips) > 50000:
            doczips.clear()
        z = doczips[xml] = base64.b64encode(gzip.compress(xml.encode("utf-8"), mtime=0)).decode()
    return z


def resposta_distribuicao(ns, d):
    cte = ns.startswith(NS_CTE)
    docs = "".join('<docZip NSU="%s" schema="%s">%s</docZip>' % (x["NSU"], x["schema"], doczip(x["xml"]))
                   for x in d.get("docs", []))
    ret = ('<retDistDFeInt xmlns="%s" versao="1.00"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE'
           '</verAplic><cStat>%d</cStat><xMotivo>%s</xMotivo><dhResp>2026-12-15T10:00:00-03:00'
           '</dhResp><ultNSU>%s</ultNSU><maxNSU>%s</maxNSU>%s</retDistDFeInt>') % (
        NS_CTE if cte else "http://www.portalfiscal.inf.br/nfe", int(d.get("cStat", 138)),
        d.get("xMotivo", "Documento(s) localizado(s)"), d.get("ultNSU", "000000000000000"),
        d.get("maxNSU", "000000000000000"),
        "<loteDistDFeInt>%s</loteDistDFeInt>" % docs if docs else "")
    if not cte:
        return envelope(ns, ret)
    return ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope '
            'xmlns:soap="http://www.w3.org/2003/05/soap-envelope"><soap:Body>'
            '<cteDistDFeInteresseResponse xmlns="%s/wsdl/CTeDistribuicaoDFe">'
            '<cteDistDFeInteresseResult>%s</cteDistDFeInteresseResult>'
            '</cteDistDFeInteresseResponse></soap:Body></soap:Envelope>' % (NS_CTE, ret))


# --- CT-e reception, receipt polling and number voiding ------------------------------------
# The CT-e reception services are served by the root of their message: "enviCTe" (a batch),
# "CTe", "CTeOS" and "GTVe" (one document; a message that came gzipped and Base64-encoded inside
# cteDadosMsg is read unzipped), "consReciCTe", "inutCTe", and "consSitCTe" for the memory's
# consultation. The SEFAZ that remembers answers them as SEFAZ does:
#   enviCTe      each CT-e is authorised (100, protocol, the digest it arrived with) unless a
#                rule matches its text; a key already held gets 204. Answers 103 with a receipt.
#   CTe/CTeOS/GTVe  the same for the one document, answered at once (retCTe, retCTeOS, retGTVe).
#   consReciCTe  105 while a document of the batch is late ("atraso"), then 104 with protCTe.
#   consSitCTe   100 with the protocol of a key it holds, 217 for one it does not.
#   inutCTe      102 for a new range, 682 (with the first protocol) for the same range again,
#                241 when a number of the range is used.
RESULTADO_CTE.update({"enviCTe": "cteRecepcaoLoteResult", "CTe": "cteRecepcaoResult",
                      "CTeOS": "cteRecepcaoOSResult", "GTVe": "CTeRecepcaoGTVeResult",
                      "consReciCTe": "cteRetRecepcaoResult", "inutCTe": "cteInutilizacaoCTResult",
                      "consSitCTe": "cteConsultaCTResult"})
SERVICOS_CTE_ENVIO = ("enviCTe", "CTe", "CTeOS", "GTVe", "consReciCTe", "consSitCTe", "inutCTe")
RE_ZIP_CTE = re.compile(rb'<(?:[\w.-]+:)?cteDadosMsg\b[^>]*>\s*([A-Za-z0-9+/=\s]+?)\s*'
                        rb'</(?:[\w.-]+:)?cteDadosMsg>')


def msg_cte(body):
    """The message inside cteDadosMsg, unzipped when it came gzipped and Base64-encoded."""
    m = RE_ZIP_CTE.search(body)
    if m:
        try:
            return gzip.decompress(base64.b64decode(m.group(1))).decode("utf-8", "replace")
        except (ValueError, OSError, EOFError):
            return ""
    txt = body.decode("utf-8", "replace")
    m = re.search(r"<(?:[\w.-]+:)?cteDadosMsg\b[^>]*>(.*)</(?:[\w.-]+:)?cteDadosMsg>", txt, re.S)
    return m.group(1) if m else ""


def servico_cte_envio(body, servico, ns):
    if not RE_ZIP_CTE.search(body):
        return servico, ns
    m = re.match(r"\s*(?:<\?xml[^>]*\?>)?\s*<([A-Za-z_][\w.-]*)", msg_cte(body))
    return (m.group(1) if m else servico), ns


class MemoriaCTe(Memoria):
    """The NF-e memory's life (generation, delay, rules, protocol numbers), for CT-e documents."""
    CAB = '<tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>'

    def zera(self):
        super().zera()
        self.faixas_cte = []

    def prot(self, r):
        chave, cstat, xmotivo, nprot, digval = r
        return ('<protCTe versao="4.00"><infProt>%s<chCTe>%s</chCTe><dhRecbto>%s</dhRecbto>%s%s'
                '<cStat>%d</cStat><xMotivo>%s</xMotivo></infProt></protCTe>' % (
                    self.CAB, chave, DH, "<nProt>%s</nProt>" % nprot if nprot else "",
                    "<digVal>%s</digVal>" % digval if digval else "", cstat, xmotivo))

    def recebe(self, doc):
        ide = re.search(r'<infCte\b[^>]*\bId="CTe(\d{44})"', doc)
        chave = ide.group(1) if ide else ""
        digval = texto_de(doc, "DigestValue")
        if chave in self.notas:
            return (chave, 204, "Rejeicao: Duplicidade de CT-e", "", digval)
        cstat, xmotivo = 100, "Autorizado o uso do CT-e"
        for r in self.regras:
            if r.get("contem") and r["contem"] in doc:
                cstat, xmotivo = int(r["cStat"]), r.get("xMotivo", "Rejeicao")
                break
        if cstat not in (100, 110, 301, 302):
            return (chave, cstat, xmotivo, "", digval)
        nprot = self.protocolo()
        self.notas[chave] = {"r": (chave, cstat, xmotivo, nprot, digval), "atraso": self.atraso,
                            "numero": (chave[6:20], chave[20:22], int(chave[22:25] or 0),
                                       int(chave[25:34] or 0))}
        return self.notas[chave]["r"]

    def envi_cte(self, msg):
        nrec = self.recibo()
        self.lotes[nrec] = [self.recebe(d) for d in elementos(msg, "CTe")]
        return ('<retEnviCte xmlns="%s" versao="4.00">%s<cUF>35</cUF><cStat>103</cStat>'
                '<xMotivo>Lote recebido com sucesso</xMotivo><infRec><nRec>%s</nRec>'
                '<dhRecbto>%s</dhRecbto><tMed>1</tMed></infRec></retEnviCte>' % (
                    NS_CTE, self.CAB, nrec, DH))

    def sincrono(self, raiz, msg):
        r = self.recebe(msg)
        nome = {"CTe": "retCTe", "CTeOS": "retCTeOS", "GTVe": "retGTVe"}[raiz]
        return ('<%s xmlns="%s" versao="4.00">%s<cUF>35</cUF><cStat>%d</cStat><xMotivo>%s'
                '</xMotivo>%s</%s>' % (nome, NS_CTE, self.CAB, 100 if r[3] else r[1],
                                       "Autorizado o uso do CT-e" if r[3] else r[2],
                                       self.prot(r), nome))

    def cons_reci(self, msg):
        nrec = texto_de(msg, "nRec")
        cab = ('<retConsReciCTe xmlns="%s" versao="4.00">%s<nRec>%s</nRec>' % (
            NS_CTE, self.CAB, nrec))
        if nrec not in self.lotes:
            return cab + '<cStat>106</cStat><xMotivo>Lote nao localizado</xMotivo><cUF>35</cUF>' \
                '</retConsReciCTe>'
        res = self.lotes[nrec]
        tarde = False
        for r in res:
            d = self.notas.get(r[0])
            if d and d["atraso"] > 0:
                d["atraso"] -= 1
                tarde = True
        if tarde:
            return cab + '<cStat>105</cStat><xMotivo>Lote em processamento</xMotivo><cUF>35</cUF>' \
                '</retConsReciCTe>'
        return cab + '<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>' + \
            "".join(self.prot(r) for r in res) + '</retConsReciCTe>'

    def cons_sit(self, msg):
        chave = texto_de(msg, "chCTe")
        d = self.notas.get(chave)
        corpo = ("<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo><cUF>35</cUF>" +
                 self.prot(d["r"])) if d else \
            "<cStat>217</cStat><xMotivo>Rejeicao: CT-e nao consta na base de dados da SEFAZ" \
            "</xMotivo><cUF>35</cUF>"
        return '<retConsSitCTe xmlns="%s" versao="4.00">%s%s</retConsSitCTe>' % (
            NS_CTE, self.CAB, corpo)

    def inut_cte(self, msg):
        cnpj, mod, ano = texto_de(msg, "CNPJ"), texto_de(msg, "mod"), texto_de(msg, "ano")
        serie = int(texto_de(msg, "serie") or 0)
        ini, fim = int(texto_de(msg, "nCTIni") or 0), int(texto_de(msg, "nCTFin") or 0)
        faixa = [f for f in self.faixas_cte if f[:5] == (cnpj, mod, serie, ini, fim)]
        usados = [d for d in self.notas.values()
                  if d["numero"][:3] == (cnpj, mod, serie) and ini <= d["numero"][3] <= fim]
        if faixa:
            cstat, nprot = 682, faixa[0][5]
            xmotivo = ("Rejeicao: Ja existe pedido de Inutilizacao com a mesma faixa de "
                       "inutilizacao [nProt:%s]" % nprot)
        elif usados:
            cstat, nprot, xmotivo = 241, "", "Rejeicao: Um numero da faixa ja foi utilizado"
        else:
            cstat, nprot, xmotivo = 102, self.protocolo(), "Inutilizacao de numero homologado"
            self.faixas_cte.append((cnpj, mod, serie, ini, fim, nprot))
        faixa_xml = ('<ano>%s</ano><CNPJ>%s</CNPJ><mod>%s</mod><serie>%d</serie><nCTIni>%d'
                     '</nCTIni><nCTFin>%d</nCTFin><dhRecbto>2026-12-15T10:30:00-03:00</dhRecbto>'
                     '<nProt>%s</nProt>' % (ano, cnpj, mod, serie, ini, fim, nprot)) if nprot else ""
        return ('<retInutCTe xmlns="%s" versao="4.00"><infInut>%s<cStat>%d</cStat><xMotivo>%s'
                '</xMotivo><cUF>35</cUF>%s</infInut></retInutCTe>' % (
                    NS_CTE, self.CAB, cstat, xmotivo, faixa_xml))

    def responde(self, servico, body):
        msg = msg_cte(body)
        if servico in ("CTe", "CTeOS", "GTVe"):
            return {"corpo": self.sincrono(servico, msg)}
        tratar = {"enviCTe": self.envi_cte, "consReciCTe": self.cons_reci,
                  "consSitCTe": self.cons_sit, "inutCTe": self.inut_cte}[servico]
        return {"corpo": tratar(msg)}


memoria_cte = MemoriaCTe()


# --- CT-e events and consultation by key -------------------------------------------------
# eventoCTe (event reception) and consSitCTe (query by key) inside cteDadosMsg are answered from
# the script like any service, inside the result element of their CT-e service.
RESULTADO_CTE.update({"eventoCTe": "cteRecepcaoEventoResult",
                      "consSitCTe": "cteConsultaCTResult"})


class H(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def handle_any(self):
        n = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(n) if n else b""
        m = RE_DADOS.search(body)
        servico = m.group(1).decode() if m else self.path.rstrip("/").split("/")[-1]
        m = RE_NS.search(body)
        ns = m.group(1).decode() if m else ""
        servico, ns = servico_cte(body, servico, ns)
        servico, ns = servico_cte_envio(body, servico, ns)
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
        linhas = ["Metodo: " + self.command, "Caminho: " + self.path, "Servico: " + servico,
                  "Chamada: %d" % chamada, "Sujeito: " + sujeito,
                  "Porta: %d" % self.client_address[1]]
        linhas += ["H: %s: %s" % (k, v) for k, v in self.headers.items()]
        tmp = os.path.join(args.dir, ".req-%06d.tmp" % seq)
        with open(tmp, "wb") as f:
            f.write(("\n".join(linhas) + "\n\n").encode("utf-8") + body)
        os.replace(tmp, os.path.join(args.dir, "req-%06d.txt" % seq))

        servicos = r.get("servicos", {})
        lista = servicos.get(servico) or servicos.get("*")
        cfg = r.get("memoria")
        if lista:
            resp = lista[min(chamada, len(lista)) - 1]
        elif cfg is not None:
            resp = {"memoria": True}
        elif servico == "consStatServ":
            resp = {"corpo": STATUS_107}
        elif servico == "consStatServCTe":
            resp = {"corpo": STATUS_CTE_107}
        else:
            resp = {"status": 500, "envelope": "sem roteiro para " + servico}
        if resp.get("memoria"):
            # the work is done before a late answer or a dropped connection, as SEFAZ does it
            with lock:
                if servico in SERVICOS_CTE_ENVIO:
                    memoria_cte.configura(cfg or {})
                    feito = memoria_cte.responde(servico, body)
                else:
                    memoria.configura(cfg or {})
                    feito = memoria.responde(servico, body)
            resp = dict(resp, **{k: v for k, v in feito.items()})

        if resp.get("atraso_ms"):
            time.sleep(resp["atraso_ms"] / 1000.0)
        if resp.get("derrubar"):
            servidor_tls.derrubar(self)
        if "distribuicao" in resp:
            data = resposta_distribuicao(ns, resp["distribuicao"])
        elif "envelope" in resp:
            data = resp["envelope"]
        else:
            data = envelope(ns, resp.get("corpo", ""), RESULTADO_CTE.get(servico, "nfeResultMsg"))
        data = data.encode("utf-8")
        self.send_response(int(resp.get("status", 200)))
        self.send_header("Content-Type", resp.get("content_type", "application/soap+xml; charset=utf-8"))
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = do_POST = handle_any


servidor_tls.servir(H, ctx)
