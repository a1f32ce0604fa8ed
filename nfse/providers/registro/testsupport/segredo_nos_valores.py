"""The places of a folder's files where a secret stands as a value, in any of its forms: the
referee of the masking of the saved copies, written apart from it. Arguments: the folder, the
user and the secret (each in Base64). The forms are those of nfse/core/testdata/formas_segredo.py.
A value is the text of an element, of an attribute, of a JSON string, of a CDATA section, of a
header (with or without its scheme), of a form field, or a whole line, as written and with its
XML escapes undone once (a message carried escaped inside an envelope); a secret of 6
characters or more counts also as a word of any text. Prints one line per place found
("file: form"), nothing when there is none."""
import base64, html, json, os, re, subprocess, sys

pasta, usuario64, segredo64 = sys.argv[1:4]
segredo = base64.b64decode(segredo64).decode()
aqui = os.path.dirname(os.path.abspath(__file__))
formas_py = os.path.join(aqui, "..", "..", "..", "core", "testdata", "formas_segredo.py")
saida = subprocess.run([sys.executable, formas_py, usuario64, segredo64], check=True,
                       capture_output=True).stdout.decode()
formas = {base64.b64decode(l).decode("utf-8", "surrogateescape") for l in saida.split()}
formas.discard("")
longo = len(segredo.strip()) >= 6


def valores(texto):
    for m in re.finditer(r">([^<>]*)<", texto):
        yield m.group(1)
    for m in re.finditer(r"=\s*\"([^\"]*)\"", texto):
        yield m.group(1)
    for m in re.finditer(r"=\s*'([^']*)'", texto):
        yield m.group(1)
    for m in re.finditer(r"<!\[CDATA\[(.*?)\]\]>", texto, re.S):
        yield m.group(1)
    for m in re.finditer(r"\"((?:[^\"\\\n]|\\.)*)\"", texto):
        yield m.group(1)
        try:
            yield json.loads('"' + m.group(1) + '"')
        except ValueError:
            pass
    for linha in re.split(r"\r\n|\n|\r", texto):
        yield linha
        m = re.match(r"^[A-Za-z][A-Za-z0-9-]*:\s*(.*)$", linha)
        if m:
            yield m.group(1)
            yield m.group(1).split(" ", 1)[-1]
        for campo in re.split(r"[&?;]", linha):
            if "=" in campo:
                yield campo.split("=", 1)[1]


def achados(texto):
    vistos = set()
    for camada in (texto, html.unescape(texto)):
        for v in valores(camada):
            v = v.strip()
            if v in formas and v not in vistos:
                vistos.add(v)
                yield v
        if longo:
            for f in formas:
                if f not in vistos and re.search(r"(?<![A-Za-z0-9])" + re.escape(f) +
                                                 r"(?![A-Za-z0-9])", camada):
                    vistos.add(f)
                    yield f


for raiz, _, arquivos in os.walk(pasta):
    for nome in sorted(arquivos):
        caminho = os.path.join(raiz, nome)
        with open(caminho, "rb") as a:
            texto = a.read().decode("utf-8", "surrogateescape")
        for f in achados(texto):
            print("%s: %r" % (os.path.relpath(caminho, pasta), f))
