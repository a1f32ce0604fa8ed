#!/usr/bin/env python3
"""HTTP server of the postal-code lookup tests, on 127.0.0.1.

Prints the port it listens on as the first line of stdout, then serves until killed. Answers
come from the recorded files of the folder given as the first argument:
  /ws/<cep>/json/                 viacep_<cep>.json, else {"erro": true}
  /web_cep.php?cep=<cep>&formato=xml
                                  republica_<cep>.xml, else a "resultado 0" answer
  any path with "falha"           500
Each request line is appended to the file given as the second argument, when there is one.
"""
import os, sys, urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

pasta = sys.argv[1]
registro = sys.argv[2] if len(sys.argv) > 2 else None

DESCONHECIDO_RV = ('<?xml version="1.0" encoding="iso-8859-1"?>\n<webservicecep>\n'
                   '<resultado>0</resultado>\n<resultado_txt>servi\xe7o indispon\xedvel/cep '
                   'inv\xe1lido</resultado_txt>\n</webservicecep>\n').encode('latin-1')


def arquivo(nome):
    p = os.path.join(pasta, nome)
    if os.path.exists(p):
        with open(p, 'rb') as f:
            return f.read()
    return None


class H(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def reply(self, code, body, ctype):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if registro:
            with open(registro, 'a') as f:
                f.write(self.path + "\n")
        u = urllib.parse.urlparse(self.path)
        if 'falha' in u.path:
            return self.reply(500, b'erro interno', 'text/plain')
        partes = u.path.strip('/').split('/')
        if len(partes) >= 3 and partes[-1] == 'json' and partes[-3] == 'ws':
            corpo = arquivo('viacep_%s.json' % partes[-2]) or b'{\n  "erro": true\n}'
            return self.reply(200, corpo, 'application/json; charset=utf-8')
        if u.path.endswith('web_cep.php'):
            q = urllib.parse.parse_qs(u.query)
            cep = q.get('cep', [''])[0]
            corpo = arquivo('republica_%s.xml' % cep) or DESCONHECIDO_RV
            return self.reply(200, corpo, 'text/xml; charset=iso-8859-1')
        self.reply(404, b'nao encontrado', 'text/plain')


srv = ThreadingHTTPServer(('127.0.0.1', 0), H)
print(srv.server_address[1], flush=True)
srv.serve_forever()
