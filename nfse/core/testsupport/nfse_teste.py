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

Every request is recorded in --dir as req-NNNNNN.json: metodo, caminho, servico, chamada, sujeito
(the client certificate's subject), cabecalhos (pairs), corpo_b64 (the body bytes), and, as
Python's own parsers read the body: json (a JSON body, or null) and partes (a multipart form:
name, filename, content type and the content's bytes in Base64).
"""
import argparse, base64, gzip, json, os, re, subprocess, sys, tempfile, threading, time
from email.parser import BytesParser
from email.policy import HTTP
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
        resp = lista[min(chamada, len(lista)) - 1] if lista else {
            "status": 500, "envelope": "sem roteiro para " + servico}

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
