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
consReciNFe, consSitNFe, envEvento, inutNFe, ConsCad, admCscNFCe, distDFeInt, ...). Call k of a
service takes its k-th answer, the last one repeating; "*" serves services without a list.
A resposta: {"status": 200, "corpo": "<retConsStatServ ...>" (wrapped in the SOAP 1.2 envelope
and nfeResultMsg of the request's namespace), "envelope": "<whole body sent as it is>",
"content_type": "...", "atraso_ms": 0, "derrubar": false (close without answering)}.
A new "geracao" starts the call counts again.
"""
import argparse, json, os, re, socket, ssl, struct, threading, time
import base64, gzip
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ap = argparse.ArgumentParser()
ap.add_argument("--cert", required=True)
ap.add_argument("--key", required=True)
ap.add_argument("--client-ca", required=True)
ap.add_argument("--dir", required=True)
args = ap.parse_args()

ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.minimum_version = ssl.TLSVersion.TLSv1_2
ctx.load_cert_chain(args.cert, args.key)
ctx.verify_mode = ssl.CERT_REQUIRED
ctx.load_verify_locations(args.client_ca)

lock = threading.Lock()
estado = {"seq": 0, "geracao": None, "chamadas": {}}

RE_DADOS = re.compile(rb'<(?:[\w.-]+:)?nfeDadosMsg(?:Zip)?\b[^>]*>\s*<(?:[\w.-]+:)?([A-Za-z_][\w.-]*)')
RE_NS = re.compile(rb'<(?:[\w.-]+:)?nfeDadosMsg(?:Zip)?\b[^>]*\bxmlns="([^"]*)"')

STATUS_107 = ('<retConsStatServ xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">'
              '<tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>107</cStat>'
              '<xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF>'
              '<dhRecbto>2026-12-15T10:00:00-03:00</dhRecbto><tMed>1</tMed></retConsStatServ>')


def envelope(ns, corpo):
    return ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope '
            'xmlns:soap="http://www.w3.org/2003/05/soap-envelope" '
            'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
            'xmlns:xsd="http://www.w3.org/2001/XMLSchema"><soap:Body>'
            '<nfeResultMsg xmlns="%s">%s</nfeResultMsg></soap:Body></soap:Envelope>' % (ns, corpo))


def roteiro():
    try:
        with open(os.path.join(args.dir, "roteiro.json"), encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


# --- DF-e distribution by NSU (NF-e and CT-e) ----------------------------------------------
# A resposta {"distribuicao": {"cStat": 138, "xMotivo": "...", "ultNSU": "...", "maxNSU": "...",
# "docs": [{"NSU": "...", "schema": "resNFe_v1.01.xsd", "xml": "<resNFe ...>"}]}} answers a
# retDistDFeInt whose docZip items this server gzips and Base64-encodes. A CT-e request
# (cteDadosMsg) is served as "cte:" + the name of its message ("cte:distDFeInt"), in the CT-e
# namespace, inside cteDistDFeInteresseResponse/cteDistDFeInteresseResult.
RE_DADOS_CTE = re.compile(rb'<(?:[\w.-]+:)?cteDadosMsg\b[^>]*>\s*<(?:[\w.-]+:)?([A-Za-z_][\w.-]*)')
RE_NS_CTE = re.compile(rb'<(?:[\w.-]+:)?cteDadosMsg\b[^>]*\bxmlns="([^"]*)"')
NS_CTE = "http://www.portalfiscal.inf.br/cte"


def servico_cte(body, servico, ns):
    m = RE_DADOS_CTE.search(body)
    if not m:
        return servico, ns
    n = RE_NS_CTE.search(body)
    return "cte:" + m.group(1).decode(), (n.group(1).decode() if n else "")


def resposta_distribuicao(ns, d):
    cte = ns.startswith(NS_CTE)
    docs = "".join('<docZip NSU="%s" schema="%s">%s</docZip>' % (
        x["NSU"], x["schema"],
        base64.b64encode(gzip.compress(x["xml"].encode("utf-8"), mtime=0)).decode())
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
        peer = self.connection.getpeercert() if hasattr(self.connection, "getpeercert") else None
        sujeito = ""
        if peer:
            sujeito = ",".join("%s=%s" % kv for rdn in peer.get("subject", ()) for kv in rdn)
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
                  "Chamada: %d" % chamada, "Sujeito: " + sujeito]
        linhas += ["H: %s: %s" % (k, v) for k, v in self.headers.items()]
        tmp = os.path.join(args.dir, ".req-%06d.tmp" % seq)
        with open(tmp, "wb") as f:
            f.write(("\n".join(linhas) + "\n\n").encode("utf-8") + body)
        os.replace(tmp, os.path.join(args.dir, "req-%06d.txt" % seq))

        servicos = r.get("servicos", {})
        lista = servicos.get(servico) or servicos.get("*")
        if lista:
            resp = lista[min(chamada, len(lista)) - 1]
        elif servico == "consStatServ":
            resp = {"corpo": STATUS_107}
        else:
            resp = {"status": 500, "envelope": "sem roteiro para " + servico}

        if resp.get("atraso_ms"):
            time.sleep(resp["atraso_ms"] / 1000.0)
        if resp.get("derrubar"):
            # An abrupt close: no answer, not even a TLS close notification.
            self.close_connection = True
            raw = self.connection
            try:
                raw.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            except OSError:
                pass
            raise ConnectionAbortedError()
        if "distribuicao" in resp:
            data = resposta_distribuicao(ns, resp["distribuicao"])
        elif "envelope" in resp:
            data = resp["envelope"]
        else:
            data = envelope(ns, resp.get("corpo", ""))
        data = data.encode("utf-8")
        self.send_response(int(resp.get("status", 200)))
        self.send_header("Content-Type", resp.get("content_type", "application/soap+xml; charset=utf-8"))
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = do_POST = handle_any


class S(ThreadingHTTPServer):
    daemon_threads = True

    def finish_request(self, request, client_address):
        # Handshakes run in the connection's own thread: a client refused there blocks no other.
        try:
            # Headers and body leave in separate writes: without this, Nagle's algorithm and the
            # client's delayed ACK add some 40 ms to every answer.
            request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            request.settimeout(30)
            tls = ctx.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        try:
            self.RequestHandlerClass(tls, client_address, self)
        except (ssl.SSLError, OSError):
            pass
        finally:
            try:
                tls.close()
            except OSError:
                pass

    def handle_error(self, request, client_address):
        pass


srv = S(("127.0.0.1", 0), H)
print(srv.server_address[1], flush=True)
srv.serve_forever()
