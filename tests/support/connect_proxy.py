"""A proxy on 127.0.0.1 for tests that demands a Basic login (realm "office proxy") before it
opens a tunnel: every CONNECT without the right Proxy-Authorization gets 407 on the same
connection, the right one a tunnel to the address asked for. Prints its port; ends by itself
after LIFETIME seconds.

usage: connect_proxy.py USER PASSWORD LIFETIME"""
import base64
import socket
import sys
import threading
import time

user, password, lifetime = sys.argv[1], sys.argv[2], float(sys.argv[3])
EXPECTED = "Basic " + base64.b64encode(f"{user}:{password}".encode()).decode()
REFUSAL = (b"HTTP/1.1 407 Proxy Authentication Required\r\n"
           b'Proxy-Authenticate: Basic realm="office proxy"\r\nContent-Length: 0\r\n\r\n')


def pipe(source, sink):
    try:
        while chunk := source.recv(65536):
            sink.sendall(chunk)
    except OSError:
        pass
    finally:
        for end in (source, sink):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def read_head(client):
    head = b""
    while b"\r\n\r\n" not in head:
        chunk = client.recv(65536)
        if not chunk:
            return None
        head += chunk
    return head.decode("latin-1").split("\r\n")


def serve(client):
    client.settimeout(10)
    try:
        while (lines := read_head(client)) is not None:
            method, target, _ = lines[0].split(" ", 2)
            given = [line.split(":", 1)[1].strip() for line in lines[1:]
                     if line.lower().startswith("proxy-authorization:")]
            if method == "CONNECT" and given == [EXPECTED]:
                host, port = target.rsplit(":", 1)
                upstream = socket.create_connection((host, int(port)), timeout=10)
                client.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
                threading.Thread(target=pipe, args=(upstream, client), daemon=True).start()
                pipe(client, upstream)
                return
            client.sendall(REFUSAL)
    except OSError:
        pass
    client.close()


listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(8)
listener.settimeout(0.2)
print(listener.getsockname()[1], flush=True)
deadline = time.monotonic() + lifetime
while time.monotonic() < deadline:
    try:
        connection, _ = listener.accept()
    except socket.timeout:
        continue
    threading.Thread(target=serve, args=(connection,), daemon=True).start()
