"""Every form a secret may take in a request, a reply or an RPS, one a line (Base64 of the
UTF-8 line, so that any byte survives): written by Python's own encoders, the referee of the
component's masking. Arguments: the user and the secret, each in Base64."""
import base64, hashlib, json, sys, urllib.parse
from xml.sax.saxutils import escape, quoteattr

usuario, segredo = (base64.b64decode(a).decode() for a in sys.argv[1:3])
b = segredo.encode()
formas = [
    segredo,
    escape(segredo),
    escape(segredo, {'"': "&quot;"}),
    escape(segredo, {'"': "&quot;", "'": "&apos;"}),
    escape(segredo, {'"': "&quot;", "'": "&#39;"}),
    quoteattr(segredo)[1:-1],
    escape(escape(segredo)),
    json.dumps(segredo)[1:-1],
    json.dumps(segredo, ensure_ascii=False)[1:-1],
    json.dumps(escape(segredo))[1:-1],
    urllib.parse.quote(segredo, safe=""),
    urllib.parse.quote_plus(segredo, safe=""),
    base64.b64encode(b).decode(),
    base64.b64encode(b).decode().rstrip("="),
    base64.urlsafe_b64encode(b).decode().rstrip("="),
    base64.b64encode((usuario + ":" + segredo).encode()).decode(),
]
for nome in ("md5", "sha1", "sha256", "sha512"):
    d = hashlib.new(nome, b)
    formas += [d.hexdigest(), d.hexdigest().upper(), base64.b64encode(d.digest()).decode()]
linhas = [f.encode() for f in formas]
try:
    linhas.append(segredo.encode("cp1252"))
except UnicodeEncodeError:
    pass
for l in linhas:
    print(base64.b64encode(l).decode())
