#!/usr/bin/env python3
"""HTTPS server of the browser tests' fixture pages, on 127.0.0.1.

Prints its port as the first line of stdout, then serves the files of --pasta (GET and POST
alike; the query string is ignored for the file) until killed. Each request's path, query
included, goes to --log, one a line (the engine's own favicon requests left out).
"""
import argparse, os, ssl, urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ap = argparse.ArgumentParser()
ap.add_argument("--cert", required=True)
ap.add_argument("--key", required=True)
ap.add_argument("--pasta", required=True)
ap.add_argument("--log", required=True)
args = ap.parse_args()

ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.minimum_version = ssl.TLSVersion.TLSv1_2
ctx.load_cert_chain(args.cert, args.key)
raiz = os.path.realpath(args.pasta)


class H(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def serve(self):
        n = int(self.headers.get("Content-Length") or 0)
        if n:
            self.rfile.read(n)
        if not self.path.startswith("/favicon.ico"):  # the engine's own request
            with open(args.log, "a", encoding="utf-8") as f:
                f.write(self.path + "\n")
        caminho = urllib.parse.unquote(urllib.parse.urlparse(self.path).path).lstrip("/")
        arquivo = os.path.realpath(os.path.join(raiz, caminho))
        if not arquivo.startswith(raiz + os.sep) or not os.path.isfile(arquivo):
            corpo, codigo, tipo = b"nao encontrado", 404, "text/plain"
        else:
            with open(arquivo, "rb") as f:
                corpo = f.read()
            codigo, tipo = 200, "text/html; charset=utf-8"
        self.send_response(codigo)
        self.send_header("Content-Type", tipo)
        self.send_header("Content-Length", str(len(corpo)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(corpo)

    do_GET = serve
    do_POST = serve


srv = ThreadingHTTPServer(("127.0.0.1", 0), H)
srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
print(srv.server_address[1], flush=True)
srv.serve_forever()
