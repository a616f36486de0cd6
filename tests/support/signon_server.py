"""Windows sign-on at real servers on loopback: a private MIT Kerberos realm (krb5kdc) and Apache
httpd with mod_auth_gssapi (Kerberos, and NTLM through gss-ntlmssp with a user file), behind a
small relay. Everything is made in FOLDER and run in the foreground as children of this process;
it prints the relay's port, then serves until it is stopped (SIGTERM) or LIFETIME seconds have
passed, and stops its children by their pids.

The realm TEST.LOOP holds the user alice (password alicepw) and HTTP/localhost, whose keytab
Apache reads; FOLDER/krb5.conf is the client's configuration and FOLDER/ticket.cc a ticket cache
holding alice's ticket. The NTLM user file holds TESTDOM\\bob with the password bobpw.

Sites (paths) at http://localhost:PORT:
  /nego/  Negotiate and NTLM offered, as IIS does by default
  /krb/   Negotiate alone
  /ntlm/  NTLM alone
  /deny/  Negotiate alone, and no user of the realm may pass
Each answers a GET of "...?wsdl" with the recorded WSDL document of the ASP.NET service (its
addresses moved to the site), another GET with <ok user="NAME"/> naming the signed-on user, and
a POST with the recorded answer of the sample person.

The relay passes requests to Apache on a connection of their own (NTLM is bound to the
connection). In an NTLM message of libcurl it inserts the 8-byte version field, empty, that gss-ntlmssp 1.2
requires (without it: "Invalid token was supplied"); a wrong password is still refused. For /krb/
and /ntlm/ it drops the challenge line of the other scheme.

With CLIENT_CONFIG and CLIENT_CACHE the client's configuration is also written to CLIENT_CONFIG
and alice's ticket put in CLIENT_CACHE: for a client whose Kerberos library reads its
environment only when it starts (a Windows test under Wine, whose KRB5_CONFIG and KRB5CCNAME
name those files). FOLDER/alice.keytab gets her a ticket again (kinit -k -t).

usage: signon_server.py FOLDER LIFETIME [CLIENT_CONFIG CLIENT_CACHE]"""
import base64
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import threading

folder, lifetime = os.path.abspath(sys.argv[1]), float(sys.argv[2])
client_config, client_cache = (sys.argv[3:5] + [None, None])[:2]
CAPTURED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peer", "captured")
REALM = "TEST.LOOP"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write(name, text, mode=0o644):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, mode)
    return path


kdc_port, apache_port = free_port(), free_port()
env = dict(os.environ, KRB5_CONFIG=os.path.join(folder, "krb5.conf"),
           KRB5_KDC_PROFILE=os.path.join(folder, "kdc.conf"),
           KRB5CCNAME="FILE:" + (client_cache or os.path.join(folder, "ticket.cc")),
           NTLM_USER_FILE=os.path.join(folder, "ntlm.users"),
           KRB5_KTNAME="FILE:" + os.path.join(folder, "http.keytab"))
write("krb5.conf", f"""[libdefaults]
 default_realm = {REALM}
 dns_lookup_kdc = false
 dns_lookup_realm = false
 rdns = false
 udp_preference_limit = 1
[realms]
 {REALM} = {{
  kdc = 127.0.0.1:{kdc_port}
 }}
[domain_realm]
 localhost = {REALM}
""")
write("kdc.conf", f"""[kdcdefaults]
 kdc_listen = 127.0.0.1:{kdc_port}
 kdc_tcp_listen = 127.0.0.1:{kdc_port}
[realms]
 {REALM} = {{
  database_name = {folder}/principal
  key_stash_file = {folder}/stash
  acl_file = {folder}/kadm5.acl
 }}
[logging]
 kdc = FILE:{folder}/kdc.log
""")
write("ntlm.users", "TESTDOM:bob:bobpw\n")
quiet = {"env": env, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "check": True}
subprocess.run(["kdb5_util", "create", "-s", "-r", REALM, "-P", "master-of-test"], **quiet)
for query in ("addprinc -pw alicepw alice", "addprinc -randkey HTTP/localhost",
              f"ktadd -k {folder}/http.keytab HTTP/localhost",
              f"ktadd -k {folder}/alice.keytab -norandkey alice"):
    subprocess.run(["kadmin.local", "-q", query], **quiet)
os.chmod(os.path.join(folder, "http.keytab"), 0o644)  # Apache's children run as nobody
if client_config:
    shutil.copyfile(os.path.join(folder, "krb5.conf"), client_config)
os.chmod(folder, 0o755)

children = [subprocess.Popen(["krb5kdc", "-n"], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)]


def stop(*_):
    for child in children:
        child.terminate()
    for child in children:
        try:
            child.wait(timeout=5)
        except subprocess.TimeoutExpired:
            child.kill()
    shutil.rmtree(folder, ignore_errors=True)
    os._exit(0)


signal.signal(signal.SIGTERM, stop)
# A failure while setting up stops what was started too.
sys.excepthook = lambda kind, value, trace: (sys.__excepthook__(kind, value, trace), stop())
for attempt in range(100):  # the KDC takes a moment to listen
    if subprocess.run(["kinit", "alice"], input=b"alicepw\n", env=env, stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL).returncode == 0:
        break
    threading.Event().wait(0.05)
else:
    stop()

with open(os.path.join(CAPTURED, "wsdl.xml"), "rb") as f:
    wsdl = f.read()
with open(os.path.join(CAPTURED, "person.xml"), "rb") as f:
    person = f.read()
os.makedirs(os.path.join(folder, "www"), exist_ok=True)
for site in ("nego", "krb", "ntlm", "deny"):
    with open(os.path.join(folder, "www", site + ".wsdl"), "wb") as f:
        f.write(wsdl.replace(b"http://127.0.0.1:39681/", b"http://localhost:%d/%s/"
                             % (0, site.encode())))
with open(os.path.join(folder, "www", "person.xml"), "wb") as f:
    f.write(person)
write("answer.cgi", f"""#!/bin/sh
site=${{SCRIPT_NAME#/}}; site=${{site%%/*}}
if [ "$REQUEST_METHOD" = POST ]; then body=$(cat {folder}/www/person.xml)
elif [ "$QUERY_STRING" = wsdl ]; then
  body=$(sed "s|localhost:0/|localhost:$HTTP_X_RELAY_PORT/|" {folder}/www/$site.wsdl)
else body="<ok user=\\"$REMOTE_USER\\"/>"; fi
printf 'Content-Type: text/xml; charset=utf-8\\r\\nContent-Length: %d\\r\\n\\r\\n%s' \\
  "$(printf %s "$body" | wc -c)" "$body"
""", 0o755)
modules = "/usr/lib/apache2/modules"
sites = ""
for site, users in (("nego", "valid-user"), ("krb", "valid-user"), ("ntlm", "valid-user"),
                    ("deny", "user nobody@TEST.LOOP")):
    sites += f"""<Location /{site}/>
  AuthType GSSAPI
  AuthName "{site}"
  GssapiAllowedMech krb5
  GssapiAllowedMech ntlmssp
  GssapiConnectionBound On
  Require {users}
</Location>
"""
write("httpd.conf", f"""ServerRoot {folder}
ServerName localhost
Listen 127.0.0.1:{apache_port}
PidFile {folder}/httpd.pid
ErrorLog {folder}/error.log
LogLevel warn
LoadModule mpm_prefork_module {modules}/mod_mpm_prefork.so
LoadModule authz_core_module {modules}/mod_authz_core.so
LoadModule authn_core_module {modules}/mod_authn_core.so
LoadModule authz_user_module {modules}/mod_authz_user.so
LoadModule auth_gssapi_module {modules}/mod_auth_gssapi.so
LoadModule alias_module {modules}/mod_alias.so
LoadModule cgi_module {modules}/mod_cgi.so
User nobody
Group nogroup
StartServers 2
MinSpareServers 1
MaxSpareServers 4
KeepAliveTimeout 10
ScriptAliasMatch ^/(nego|krb|ntlm|deny)/ {folder}/answer.cgi
{sites}""")
children.append(subprocess.Popen(["apache2", "-f", os.path.join(folder, "httpd.conf"),
                                  "-DFOREGROUND"], env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, start_new_session=True))


def with_version(token):
    """An NTLM NEGOTIATE or AUTHENTICATE message with the empty version field inserted."""
    if not token.startswith(b"NTLMSSP\0") or len(token) < 12:
        return token
    kind = struct.unpack_from("<I", token, 8)[0]
    at, fields = {1: (32, (16, 24)), 3: (64, (12, 20, 28, 36, 44, 52))}.get(kind, (0, ()))
    if not at or len(token) < at:
        return token
    message = bytearray(token)
    for field in fields:
        offset = struct.unpack_from("<I", message, field + 4)[0]
        if offset >= at:
            struct.pack_into("<I", message, field + 4, offset + 8)
    return bytes(message[:at]) + bytes(8) + bytes(message[at:])


def read_head(stream):
    lines = []
    while True:
        line = stream.readline(65536)
        if not line:
            return None
        lines.append(line)
        if line in (b"\r\n", b"\n"):
            return lines


def content_length(head):
    for line in head:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            return int(value.strip())
    return 0


def read_body(stream, head):
    """The body of a message as it stands on the wire: by its Content-Length, or its chunks."""
    if not any(re.match(rb"(?i)transfer-encoding:\s*chunked", line) for line in head):
        return stream.read(content_length(head))
    raw = b""
    while True:
        size_line = stream.readline(65536)
        raw += size_line
        size = int(size_line.split(b";")[0].strip() or b"0", 16)
        if size == 0:
            while True:  # the trailer, up to its blank line
                line = stream.readline(65536)
                raw += line
                if line in (b"\r\n", b"\n", b""):
                    return raw
        raw += stream.read(size + 2)


def relay(client, port):
    """Passes each request to Apache and its answer back, in turn. An NTLM negotiate message
    starts a new Apache connection: mod_auth_gssapi keeps a failed NTLM context on its
    connection and refuses every later message there, where a Windows server starts anew."""
    source = client.makefile("rb")
    server = answers = None
    while True:
        head = read_head(source)
        if head is None:
            break
        body = read_body(source, head)
        parts = head[0].split(b" ")
        path = parts[1] if len(parts) > 1 else b"/"
        site = path.split(b"/")[1] if path.count(b"/") > 1 else b""
        out = [head[0], b"X-Relay-Port: %d\r\n" % port]
        restart = False
        for line in head[1:]:
            match = re.match(rb"(?i)((?:proxy-)?authorization:\s*NTLM\s+)(\S+)", line)
            if match:
                token = base64.b64decode(match.group(2))
                restart = token[8:12] == b"\x01\0\0\0"
                line = match.group(1) + base64.b64encode(with_version(token)) + b"\r\n"
            out.append(line)
        if server is None or restart:
            if server is not None:
                server.close()
            server = socket.create_connection(("127.0.0.1", apache_port), timeout=15)
            answers = server.makefile("rb")
        server.sendall(b"".join(out) + body)
        answer = read_head(answers)
        if answer is None:
            break
        answer_body = read_body(answers, answer)
        dropped = {b"krb": b"ntlm", b"deny": b"ntlm", b"ntlm": b"negotiate"}.get(site)
        kept = [line for line in answer
                if not (dropped and re.match(rb"(?i)www-authenticate:\s*" + dropped, line))]
        client.sendall(b"".join(kept) + answer_body)
        if any(re.match(rb"(?i)connection:\s*close", line) for line in answer):
            server.close()
            server = None
    if server is not None:
        server.close()


def serve(client, port):
    try:
        client.settimeout(15)
        relay(client, port)
    except OSError:
        pass
    finally:
        client.close()


def apache_up():
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", apache_port), timeout=1).close()
            return True
        except OSError:
            threading.Event().wait(0.05)
    return False


if not apache_up():
    stop()
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(16)
relay_port = listener.getsockname()[1]
print(relay_port, flush=True)
threading.Timer(lifetime, stop).start()
while True:
    connection, _ = listener.accept()
    threading.Thread(target=serve, args=(connection, relay_port), daemon=True).start()
