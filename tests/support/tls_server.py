"""A TLS HTTP server on 127.0.0.1 for tests: prints its port, then answers every request with the
bytes of ANSWER_FILE. The n-th connection is served with the n-th certificate and key of the
command line (the last pair serves all later ones). With --client-ca, a handshake completes
only with a client that shows a certificate that CA signed. Ends by itself after LIFETIME
seconds.

usage: tls_server.py [--client-ca CA_FILE] LIFETIME ANSWER_FILE CERT KEY [CERT KEY ...]"""
import socket
import ssl
import sys
import time

args = sys.argv[1:]
client_ca = None
if args[0] == "--client-ca":
    client_ca, args = args[1], args[2:]
lifetime, answer_file = float(args[0]), args[1]
pairs = list(zip(args[2::2], args[3::2]))
with open(answer_file, "rb") as f:
    ANSWER = f.read()

contexts = []
for certificate, key in pairs:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    if client_ca:
        context.verify_mode = ssl.CERT_REQUIRED
        context.load_verify_locations(client_ca)
    contexts.append(context)

listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(8)
listener.settimeout(0.2)
print(listener.getsockname()[1], flush=True)


def read_request(tls):
    received = b""
    while b"\r\n\r\n" not in received:
        chunk = tls.recv(65536)
        if not chunk:
            return False
        received += chunk
    head, _, body = received.partition(b"\r\n\r\n")
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":", 1)[1])
            while len(body) < length:
                chunk = tls.recv(65536)
                if not chunk:
                    return False
                body += chunk
    return True


served = 0
deadline = time.monotonic() + lifetime
while time.monotonic() < deadline:
    try:
        plain, _ = listener.accept()
    except socket.timeout:
        continue
    context = contexts[min(served, len(contexts) - 1)]
    served += 1
    plain.settimeout(5)
    try:
        with context.wrap_socket(plain, server_side=True) as tls:
            while read_request(tls):
                tls.sendall(ANSWER)
    except (ssl.SSLError, OSError):
        plain.close()
