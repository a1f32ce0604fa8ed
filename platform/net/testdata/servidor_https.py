#!/usr/bin/env python3
"""HTTPS server for the transport tests, on 127.0.0.1.

Prints the port it listens on as the first line of stdout, then serves until killed.
--client-ca makes a client certificate mandatory (signed by that CA).

Routes:
  /eco            200, JSON of what was received (method, path, headers, body, client subject,
                  the client's port: one port, one connection); ?fechar=1 closes the connection
                  after the reply without saying so
  /status/N       status N, body "corpo N"
  /lento/MS       waits MS milliseconds, then 200 "lento"
  /redir/N?para=U status N with Location U
  /dir/...        the same routes one folder down
  /r302?para=U    302 with Location U
  /loop           302 to itself (relative location)
  /sefaz          200, SOAP 1.2 status reply (testdata file given by --soap)
  /fault          500, SOAP 1.2 fault
  /fault200       the same fault with status 200
  /grande/N       200 declaring a body of N bytes, streamed until the client leaves
  /fluxo/N        200 with N bytes in chunks, no size declared, until the client leaves
"""
import argparse, base64, json, socket, ssl, sys, threading, time, urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ap = argparse.ArgumentParser()
ap.add_argument("--cert", required=True)
ap.add_argument("--key", required=True)
ap.add_argument("--client-ca")
ap.add_argument("--soap")
ap.add_argument("--log")
args = ap.parse_args()

ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.minimum_version = ssl.TLSVersion.TLSv1_2
ctx.load_cert_chain(args.cert, args.key)
if args.client_ca:
    ctx.verify_mode = ssl.CERT_REQUIRED
    ctx.load_verify_locations(args.client_ca)

FAULT = ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope">'
         '<soap:Body><soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>'
         '<soap:Reason><soap:Text xml:lang="pt">Falha no servidor</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>')


class H(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def reply(self, code, body, ctype="text/plain", extra=None):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        for k, v in (extra or {}).items():
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(data)

    def transmitir(self, total, declarado):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        if declarado:
            self.send_header("Content-Length", str(total))
        else:
            self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        bloco = b"x" * 65536
        enviados = 0
        try:
            while enviados < total:
                n = min(len(bloco), total - enviados)
                if declarado:
                    self.wfile.write(bloco[:n])
                else:
                    self.wfile.write(b"%x\r\n" % n + bloco[:n] + b"\r\n")
                enviados += n
            if not declarado:
                self.wfile.write(b"0\r\n\r\n")
        except OSError:
            pass  # the client stopped reading
        self.close_connection = True

    def handle_any(self):
        n = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(n) if n else b""
        u = urllib.parse.urlparse(self.path)
        q = urllib.parse.parse_qs(u.query)
        peer = self.connection.getpeercert() if hasattr(self.connection, "getpeercert") else None
        subject = ""
        if peer:
            subject = ",".join("%s=%s" % kv for rdn in peer.get("subject", ()) for kv in rdn)
        info = {"method": self.command, "path": self.path,
                "headers": [[k, v] for k, v in self.headers.items()],
                "body": base64.b64encode(body).decode(), "subject": subject,
                "retomada": bool(getattr(self.connection, "session_reused", False)),
                "porta": self.client_address[1]}
        if args.log:
            with open(args.log, "a") as f:
                f.write(json.dumps(info) + "\n")
        parts = u.path.strip("/").split("/")
        if parts[0] == "dir":  # a folder level, for relative redirects
            parts = parts[1:]
        if parts[0] == "eco":
            self.reply(200, json.dumps(info), "application/json")
            if "fechar" in q:
                self.close_connection = True
        elif parts[0] == "status":
            self.reply(int(parts[1]), "corpo " + parts[1])
        elif parts[0] == "lento":
            time.sleep(int(parts[1]) / 1000.0)
            self.reply(200, "lento")
        elif parts[0] == "redir":
            self.reply(int(parts[1]), "", extra={"Location": q["para"][0]})
        elif parts[0] == "r302":
            self.reply(302, "", extra={"Location": q["para"][0]})
        elif parts[0] == "loop":
            self.reply(302, "", extra={"Location": "loop"})
        elif parts[0] == "sefaz":
            with open(args.soap, "rb") as f:
                self.reply(200, f.read(), "application/soap+xml; charset=utf-8")
        elif parts[0] == "fault200":
            self.reply(200, FAULT, "application/soap+xml; charset=utf-8")
        elif parts[0] in ("grande", "fluxo"):
            self.transmitir(int(parts[1]), parts[0] == "grande")
        elif parts[0] == "fault":
            self.reply(500, FAULT, "application/soap+xml; charset=utf-8")
        else:
            self.reply(404, "nada")

    do_GET = do_POST = do_PUT = handle_any


class S(ThreadingHTTPServer):
    daemon_threads = True

    def finish_request(self, request, client_address):
        # The handshake runs in the connection's own thread, so a client that fails it (no
        # certificate, untrusted server) never blocks the others.
        try:
            request.settimeout(10)
            tls = ctx.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        try:
            self.RequestHandlerClass(tls, client_address, self)
        except (ssl.SSLError, OSError):
            pass


srv = S(("127.0.0.1", 0), H)
print(srv.server_address[1], flush=True)
srv.serve_forever()
