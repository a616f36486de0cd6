#!/bin/bash
# Hosts tests/peer/service (the Authenticate web service) on loopback:
# Mono's FastCGI ASP.NET server on a unix socket, behind nginx on a free 127.0.0.1 port.
#
#   demo-service.sh start [DIR]   start both servers; print the WSDL URL once it answers
#   demo-service.sh stop [DIR]    end exactly the processes that start left in DIR
#
# DIR holds the generated nginx config, the socket, pid files, logs and Mono's temp files;
# it defaults to /tmp/authenticate-demo-$UID. Both servers run as processes of the caller.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
service_dir=$(cd "$here/../tests/peer/service" && pwd)
state_dir=${2:-/tmp/authenticate-demo-$(id -u)}
ready_timeout=${DEMO_SERVICE_TIMEOUT:-60}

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

start() {
  mkdir -p "$state_dir/tmp"
  alive "$state_dir/mono.pid" && die "already running in $state_dir"
  alive "$state_dir/nginx.pid" && die "already running in $state_dir"
  rm -f "$state_dir/fastcgi.sock" # the server leaves it behind and will not bind over it

  TMPDIR=$state_dir/tmp fastcgi-mono-server4 --applications=/:"$service_dir" \
    --socket=unix://666@localhost/"$state_dir/fastcgi.sock" \
    --logfile="$state_dir/mono-server.log" \
    </dev/null >"$state_dir/mono.log" 2>&1 &
  echo $! >"$state_dir/mono.pid"

  local port url
  for _ in 1 2 3 4 5; do # the free port may be taken between probe and bind
    port=$(free_port)
    write_nginx_conf "$port"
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
  rm -rf "$state_dir/fastcgi.sock" "$state_dir/tmp" "$state_dir"/nginx-{body,fastcgi,proxy,scgi,uwsgi}
}

case ${1:-} in
  start) start ;;
  stop) stop ;;
  *) die "usage: $0 start|stop [DIR]" ;;
esac
