"""An HTTP server on 127.0.0.1 for tests that demands a login by Basic or Digest (RFC 7617,
RFC 7616 with MD5 and qop=auth). Prints its port, then answers every request that carries the
right credentials with 200 and the XML body <ok/>, every other with 401 and a challenge, until
it is stopped or its lifetime ends. With "service" after the lifetime it answers as the ASP.NET
service instead: a GET of "...?wsdl" with the recorded WSDL document, its addresses moved to this
server, and a POST with the recorded answer of the sample person.

usage: auth_server.py SCHEME USER PASSWORD REALM LIFETIME [service]"""
import os
import base64
import hashlib
import http.server
import re
import secrets
import sys
import threading

scheme, user, password, realm, lifetime = sys.argv[1:6]
as_service = sys.argv[6:7] == ["service"]
CAPTURED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peer", "captured")


def captured(name):
    with open(os.path.join(CAPTURED, name + ".xml"), "rb") as f:
        return f.read()
NONCE = secrets.token_hex(16)


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


def digest_accepted(method, fields):
    p = dict(re.findall(r'(\w+)="?([^",]*)"?', fields))
    if p.get("username") != user or p.get("nonce") != NONCE or p.get("qop") != "auth":
        return False
    ha1 = md5(f"{user}:{realm}:{password}")
    ha2 = md5(f"{method}:{p.get('uri', '')}")
    expected = md5(f"{ha1}:{NONCE}:{p.get('nc', '')}:{p.get('cnonce', '')}:auth:{ha2}")
    return p.get("response") == expected


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 5

    def log_message(self, *args):
        pass

    def accepted(self):
        given = self.headers.get("Authorization", "")
        kind, _, fields = given.partition(" ")
        if kind != scheme:
            return False
        if scheme == "Basic":
            return fields == base64.b64encode(f"{user}:{password}".encode()).decode()
        return digest_accepted(self.command, fields)

    def answer(self):
        self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.accepted():
            status, extra, body = 200, [], self.content()
        else:
            if scheme == "Basic":
                challenge = f'Basic realm="{realm}"'
            else:
                challenge = f'Digest realm="{realm}", qop="auth", nonce="{NONCE}", algorithm=MD5'
            status, extra, body = 401, [("WWW-Authenticate", challenge)], b"<denied/>"
        self.send_response(status)
        for name, value in extra + [("Content-Type", "text/xml; charset=utf-8"),
                                    ("Content-Length", str(len(body)))]:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def content(self):
        if not as_service:
            return b"<ok/>"
        if self.command == "POST":
            return captured("person")
        base = f"http://127.0.0.1:{self.server.server_address[1]}/".encode()
        return captured("wsdl").replace(b"http://127.0.0.1:39681/", base)

    do_GET = answer
    do_POST = answer


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
server.handle_error = lambda request, address: None  # a client gone idle is no fault
print(server.server_address[1], flush=True)
threading.Timer(float(lifetime), server.shutdown).start()
server.serve_forever(poll_interval=0.2)
