"""The TLS side of the loopback servers of the tests, for their Python scripts to import.

contexto() makes the server context (TLS 1.2 at least; with a client CA, a client certificate
of that authority is demanded); servir() serves a handler class on 127.0.0.1 with it, printing
the port as the first line of stdout; derrubar() closes a handler's connection abruptly (no
answer, not even a TLS close notification).
"""
import socket, ssl, struct
from http.server import ThreadingHTTPServer


def contexto(cert, key, client_ca=None):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_cert_chain(cert, key)
    if client_ca:
        ctx.verify_mode = ssl.CERT_REQUIRED
        ctx.load_verify_locations(client_ca)
    return ctx


class ServidorTLS(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, endereco, handler, ctx):
        super().__init__(endereco, handler)
        self.ctx = ctx

    def finish_request(self, request, client_address):
        # Handshakes run in the connection's own thread: a client refused there blocks no other.
        try:
            # Headers and body leave in separate writes: without this, Nagle's algorithm and the
            # client's delayed ACK add some 40 ms to every answer.
            request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            request.settimeout(30)
            tls = self.ctx.wrap_socket(request, server_side=True)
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


def sujeito(handler):
    """The client certificate's subject as "name=value,..." (empty without one)."""
    peer = handler.connection.getpeercert() if hasattr(handler.connection, "getpeercert") else None
    if not peer:
        return ""
    return ",".join("%s=%s" % kv for rdn in peer.get("subject", ()) for kv in rdn)


def derrubar(handler):
    handler.close_connection = True
    try:
        handler.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    except OSError:
        pass
    raise ConnectionAbortedError()


def servir(handler, ctx):
    srv = ServidorTLS(("127.0.0.1", 0), handler, ctx)
    print(srv.server_address[1], flush=True)
    srv.serve_forever()
