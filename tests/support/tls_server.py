"""A TLS HTTP server on 127.0.0.1 for tests: prints its port, then answers every request with the
bytes of ANSWER_FILE. The n-th connection is served with the n-th certificate and key of the
command line (the last pair serves all later ones). Ends by itself after LIFETIME seconds.

usage: tls_server.py LIFETIME ANSWER_FILE CERT KEY [CERT KEY ...]"""
import socket
import ssl
import sys
import time

lifetime, answer_file = float(sys.argv[1]), sys.argv[2]
pairs = list(zip(sys.argv[3::2], sys.argv[4::2]))
with open(answer_file, "rb") as f:
    ANSWER = f.read()

contexts = []
for certificate, key in pairs:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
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
