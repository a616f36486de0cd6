#!/bin/bash
# Hosts tests/peer/service (the Authenticate web service) on loopback, behind nginx on a free
# 127.0.0.1 port, with Mono's ASP.NET (System.Web) in one of two hosts:
#   fastcgi   Mono's FastCGI server on a unix socket (Debian 12's mono-fastcgi-server4)
#   listener  tests/peer/host/ListenerHost.cs, compiled here with mcs: System.Web's runtime fed by
#             an HttpListener on another free loopback port (for a Mono without the FastCGI
#             server, as on Debian 13)
# DEMO_SERVICE_HOST picks one; by default the FastCGI server where it is installed.
#
#   demo-service.sh start [DIR]   start both servers; print the WSDL URL once it answers
#   demo-service.sh stop [DIR]    end exactly the processes that start left in DIR
#
# DIR holds the generated nginx config, the socket, pid files, logs and Mono's temp files;
# it defaults to /tmp/authenticate-demo-$UID. Both servers run as processes of the caller.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
service_dir=$(cd "$here/../tests/peer/service" && pwd)
host_source=$(cd "$here/../tests/peer/host" && pwd)/ListenerHost.cs
state_dir=${2:-/tmp/authenticate-demo-$(id -u)}
ready_timeout=${DEMO_SERVICE_TIMEOUT:-60}
if [[ -n ${DEMO_SERVICE_HOST:-} ]]; then
  host_kind=$DEMO_SERVICE_HOST
elif command -v fastcgi-mono-server4 >/dev/null; then
  host_kind=fastcgi
else
  host_kind=listener
fi

die() {
  echo "demo-service: $*" >&2
  exit 1
}

# True while process $1 runs; a zombie waiting for its reaper counts as ended.
running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}

alive() {
  [[ -f $1 ]] && running "$(cat "$1")"
}

# Ends the process whose id is in file $1: TERM, then KILL after 10 s.
end_process() {
  local pid_file=$1 pid
  [[ -f $pid_file ]] || return 0
  pid=$(cat "$pid_file")
  if kill -TERM "$pid" 2>/dev/null; then
    for _ in $(seq 100); do
      running "$pid" || break
      sleep 0.1
    done
    if running "$pid"; then
      kill -KILL "$pid" 2>/dev/null || true # it may have ended since
    fi
  fi
  rm -f "$pid_file"
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The nginx location that hands every request to the ASP.NET host: its FastCGI socket, or the
# listener's port $1 with the client's host and nginx's own port, which the WSDL's addresses name.
location_block() {
  if [[ $host_kind == listener ]]; then
    cat <<CONF
    location / {
      proxy_pass http://127.0.0.1:$1;
      proxy_set_header Host \$host:\$server_port;
    }
CONF
    return 0
  fi
  cat <<CONF
    location / {
      fastcgi_pass unix:$state_dir/fastcgi.sock;
      fastcgi_param GATEWAY_INTERFACE CGI/1.1;
      fastcgi_param SERVER_SOFTWARE nginx;
      fastcgi_param SERVER_PROTOCOL \$server_protocol;
      fastcgi_param SERVER_NAME \$host;
      fastcgi_param SERVER_ADDR \$server_addr;
      fastcgi_param SERVER_PORT \$server_port;
      fastcgi_param REMOTE_ADDR \$remote_addr;
      fastcgi_param REMOTE_PORT \$remote_port;
      fastcgi_param REQUEST_METHOD \$request_method;
      fastcgi_param REQUEST_URI \$request_uri;
      fastcgi_param QUERY_STRING \$query_string;
      fastcgi_param CONTENT_TYPE \$content_type;
      fastcgi_param CONTENT_LENGTH \$content_length;
      fastcgi_param DOCUMENT_URI \$document_uri;
      fastcgi_param DOCUMENT_ROOT $service_dir;
      fastcgi_param SCRIPT_NAME \$fastcgi_script_name;
      fastcgi_param SCRIPT_FILENAME $service_dir\$fastcgi_script_name;
      fastcgi_param PATH_INFO "";
    }
CONF
}

write_nginx_conf() {
  local port=$1 user_line=""
  # As root, nginx would hand its workers to an unprivileged user that may not reach DIR.
  (($(id -u) == 0)) && user_line="user $(id -un) $(id -gn);"
  cat >"$state_dir/nginx.conf" <<CONF
$user_line
worker_processes 1;
daemon off;
pid $state_dir/nginx.pid;
error_log $state_dir/nginx-error.log;
events { worker_connections 64; }
http {
  log_format calls '\$connection \$request_method \$request_uri \$status "\$http_user_agent"';
  access_log $state_dir/nginx-access.log calls;
  keepalive_timeout ${DEMO_KEEPALIVE_TIMEOUT:-75s};
  client_body_temp_path $state_dir/nginx-body;
  fastcgi_temp_path $state_dir/nginx-fastcgi;
  proxy_temp_path $state_dir/nginx-proxy;
  scgi_temp_path $state_dir/nginx-scgi;
  uwsgi_temp_path $state_dir/nginx-uwsgi;
  server {
    listen 127.0.0.1:$port;
    server_name 127.0.0.1;
$(location_block "$2")
  }
}
CONF
}

print_logs() {
  for log in "$state_dir"/{nginx-error,mono,mono-server}.log; do
    [[ -s $log ]] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }
  done
  return 0
}

start_fastcgi() {
  rm -f "$state_dir/fastcgi.sock" # the server leaves it behind and will not bind over it
  TMPDIR=$state_dir/tmp fastcgi-mono-server4 --applications=/:"$service_dir" \
    --socket=unix://666@localhost/"$state_dir/fastcgi.sock" \
    --logfile="$state_dir/mono-server.log" \
    </dev/null >"$state_dir/mono.log" 2>&1 &
  echo $! >"$state_dir/mono.pid"
}

# True once something accepts connections on 127.0.0.1 port $1.
listening() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# ASP.NET's domain loads the host from the application's bin/ folder: the service is copied into
# DIR/site with the host compiled beside it. Sets host_port.
start_listener() {
  local site=$state_dir/site
  rm -rf "$site"
  mkdir -p "$site/bin"
  cp "$service_dir"/* "$site/"
  mcs -nologo -r:System.Web.dll -out:"$site/bin/ListenerHost.exe" "$host_source" \
    >"$state_dir/mono.log" 2>&1 || { print_logs; die "cannot compile $host_source"; }
  for _ in 1 2 3 4 5; do # the free port may be taken between probe and bind
    host_port=$(free_port)
    TMPDIR=$state_dir/tmp mono "$site/bin/ListenerHost.exe" "http://127.0.0.1:$host_port/" "$site" \
      </dev/null >"$state_dir/mono.log" 2>&1 &
    echo $! >"$state_dir/mono.pid"
    local deadline=$((SECONDS + ready_timeout))
    until listening "$host_port" || ! alive "$state_dir/mono.pid" || ((SECONDS >= deadline)); do
      sleep 0.1
    done
    listening "$host_port" && return 0
    end_process "$state_dir/mono.pid"
  done
  print_logs
  die "the ASP.NET host did not start"
}

start() {
  mkdir -p "$state_dir/tmp"
  alive "$state_dir/mono.pid" && die "already running in $state_dir"
  alive "$state_dir/nginx.pid" && die "already running in $state_dir"
  local host_port=""
  case $host_kind in
    fastcgi) start_fastcgi ;;
    listener) start_listener ;;
    *) die "DEMO_SERVICE_HOST must be fastcgi or listener, not '$host_kind'" ;;
  esac

  local port url
  for _ in 1 2 3 4 5; do # the free port may be taken between probe and bind
    port=$(free_port)
    write_nginx_conf "$port" "$host_port"
    nginx -p "$state_dir" -c "$state_dir/nginx.conf" </dev/null >"$state_dir/nginx.log" 2>&1 &
    echo $! >"$state_dir/nginx.pid"
    sleep 0.3
    alive "$state_dir/nginx.pid" && break
    rm -f "$state_dir/nginx.pid"
  done
  alive "$state_dir/nginx.pid" || { print_logs; stop; die "nginx did not start"; }

  url="http://127.0.0.1:$port/Authenticate.asmx?wsdl"
  local deadline=$((SECONDS + ready_timeout))
  until [[ $(curl -s -o /dev/null -m 5 -w '%{http_code}' "$url") == 200 ]]; do
    if ((SECONDS >= deadline)) || ! alive "$state_dir/mono.pid" || ! alive "$state_dir/nginx.pid"; then
      print_logs
      stop
      die "no WSDL answer at $url"
    fi
    sleep 0.2
  done
  echo "$url"
}

stop() {
  end_process "$state_dir/nginx.pid"
  end_process "$state_dir/mono.pid"
  rm -rf "$state_dir/fastcgi.sock" "$state_dir/site" "$state_dir/tmp" "$state_dir"/nginx-{body,fastcgi,proxy,scgi,uwsgi}
}

case ${1:-} in
  start) start ;;
  stop) stop ;;
  *) die "usage: $0 start|stop [DIR]" ;;
esac
