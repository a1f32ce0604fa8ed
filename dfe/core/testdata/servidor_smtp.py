#!/usr/bin/env python3
"""SMTP server for the e-mail tests, on 127.0.0.1 (one line of stdout: the port).

Offers STARTTLS (or implicit TLS with --implicito) and AUTH PLAIN/LOGIN only once the connection
is secured. Behaviour switches for the failure cases:
  --recusar-login N   the first N authentications fail (535)
  --recusar-rcpt A    RCPT TO:<A> is always refused (550)
  --derrubar-data N   the first N DATA commands drop the connection
  --derrubar CMD=N    the first N commands starting with CMD (case ignored: "MAIL", "RCPT
                      TO:<a@b", "QUIT") drop the connection without a reply; repeatable
  --dsn               announce DSN
Each message received is written to DIR/msg-N.eml and its envelope to DIR/msg-N.env
(MAIL FROM, then one RCPT TO per line); every command (AUTH masked) goes to DIR/comandos.log.
"""
import argparse, base64, os, socket, ssl, threading

ap = argparse.ArgumentParser()
ap.add_argument("--cert", required=True)
ap.add_argument("--key", required=True)
ap.add_argument("--dir", required=True)
ap.add_argument("--user", default="usuario")
ap.add_argument("--senha", default="segredo")
ap.add_argument("--implicito", action="store_true")
ap.add_argument("--recusar-login", type=int, default=0)
ap.add_argument("--recusar-rcpt", default="")
ap.add_argument("--derrubar-data", type=int, default=0)
ap.add_argument("--derrubar", action="append", default=[])
ap.add_argument("--dsn", action="store_true")
args = ap.parse_args()
derrubar = {}
for d in args.derrubar:
    cmd, n = d.rsplit("=", 1)
    derrubar[cmd.upper()] = int(n)
if args.derrubar_data:
    derrubar["DATA"] = args.derrubar_data


def derruba(up):
    """Whether this command drops the connection (and counts it)."""
    with lock:
        for cmd, n in derrubar.items():
            if n > 0 and up.startswith(cmd):
                derrubar[cmd] = n - 1
                return True
    return False


ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.minimum_version = ssl.TLSVersion.TLSv1_2
ctx.load_cert_chain(args.cert, args.key)
lock = threading.Lock()
estado = {"login": args.recusar_login, "n": 0}


def log(linha):
    with lock, open(os.path.join(args.dir, "comandos.log"), "a") as f:
        f.write(linha + "\n")


class Sessao:
    def __init__(self, sock, tls):
        self.sock, self.tls = sock, tls
        self.buf = b""
        self.autenticado = False
        self.reset()

    def reset(self):
        self.de, self.para = None, []

    def send(self, s):
        self.sock.sendall((s + "\r\n").encode())

    def linha(self):
        while b"\r\n" not in self.buf:
            d = self.sock.recv(65536)
            if not d:
                raise EOFError
            self.buf += d
        l, self.buf = self.buf.split(b"\r\n", 1)
        return l.decode("utf-8", "replace")

    def ehlo(self):
        caps = ["250-localhost"]
        if not self.tls:
            caps.append("250-STARTTLS")
        else:
            caps.append("250-AUTH PLAIN LOGIN")
        if args.dsn:
            caps.append("250-DSN")
        caps.append("250 8BITMIME")
        for c in caps:
            self.send(c)

    def autenticar(self, user, senha):
        with lock:
            falhar = estado["login"] > 0
            if falhar:
                estado["login"] -= 1
        if falhar or user != args.user or senha != args.senha:
            self.send("535 5.7.8 Autenticacao recusada")
        else:
            self.autenticado = True
            self.send("235 2.7.0 Autenticado")

    def rodar(self):
        self.send("220 localhost ESMTP teste")
        while True:
            l = self.linha()
            up = l.upper()
            log("AUTH ***" if up.startswith("AUTH") else l)
            if derruba(up):
                self.sock.close()
                return
            if up.startswith("EHLO") or up.startswith("HELO"):
                self.ehlo()
            elif up == "STARTTLS" and not self.tls:
                self.send("220 2.0.0 Pronto para TLS")
                self.sock = ctx.wrap_socket(self.sock, server_side=True)
                self.tls, self.buf = True, b""
            elif up.startswith("AUTH PLAIN"):
                if not self.tls:
                    self.send("538 5.7.11 Exige TLS"); continue
                parts = l.split(" ")
                b = parts[2] if len(parts) > 2 else (self.send("334 "), self.linha())[1]
                _, user, senha = base64.b64decode(b).decode().split("\0")
                self.autenticar(user, senha)
            elif up.startswith("AUTH LOGIN"):
                if not self.tls:
                    self.send("538 5.7.11 Exige TLS"); continue
                self.send("334 VXNlcm5hbWU6")
                user = base64.b64decode(self.linha()).decode()
                self.send("334 UGFzc3dvcmQ6")
                senha = base64.b64decode(self.linha()).decode()
                self.autenticar(user, senha)
            elif up.startswith("MAIL FROM:"):
                if not self.autenticado:
                    self.send("530 5.7.0 Autenticacao exigida"); continue
                self.reset()
                self.de = l[10:].strip()
                self.send("250 2.1.0 Ok")
            elif up.startswith("RCPT TO:"):
                a = l[8:].strip()
                if args.recusar_rcpt and a.strip("<>") == args.recusar_rcpt:
                    self.send("550 5.1.1 Usuario desconhecido")
                else:
                    self.para.append(a)
                    self.send("250 2.1.5 Ok")
            elif up == "DATA":
                self.send("354 Envie os dados")
                dados = []
                while True:
                    d = self.linha()
                    if d == ".":
                        break
                    dados.append(d[1:] if d.startswith("..") else d)
                with lock:
                    estado["n"] += 1
                    n = estado["n"]
                base = os.path.join(args.dir, "msg-%d" % n)
                with open(base + ".eml", "wb") as f:
                    f.write(("\r\n".join(dados) + "\r\n").encode("utf-8", "surrogateescape"))
                with open(base + ".env", "w") as f:
                    f.write("\n".join([self.de] + self.para) + "\n")
                self.send("250 2.0.0 Aceito")
            elif up == "RSET":
                self.reset()
                self.send("250 Ok")
            elif up == "NOOP":
                self.send("250 Ok")
            elif up == "QUIT":
                self.send("221 Tchau")
                return
            else:
                self.send("502 Comando desconhecido")


def atender(c):
    try:
        c.settimeout(20)
        if args.implicito:
            c = ctx.wrap_socket(c, server_side=True)
        Sessao(c, args.implicito).rodar()
    except (EOFError, OSError, ssl.SSLError, ValueError):
        pass
    finally:
        try:
            c.close()
        except OSError:
            pass


s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 0))
s.listen(16)
print(s.getsockname()[1], flush=True)
while True:
    c, _ = s.accept()
    threading.Thread(target=atender, args=(c,), daemon=True).start()
