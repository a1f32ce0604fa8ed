#!/usr/bin/env bash
# A Firebird 3 server of one test run, beside any server of the machine: its own configuration,
# security database, data folder, lock folder and port on 127.0.0.1, and accounts whose passwords
# are drawn for the run.
#
#   eval "$(bash tools/servidor-firebird.sh iniciar PASTA)"   starts it; prints the variables
#                                                           the tests read
#   bash tools/servidor-firebird.sh parar PASTA               stops it and removes PASTA
#
# Accounts: SYSDBA (the administrator, for the tests that set a server up) and TESSALY, the
# suite's own account, which may create databases and owns what it creates; nothing else.
set -euo pipefail

acao=${1:-}
pasta=${2:-}
if [ -z "$acao" ] || [ -z "$pasta" ]; then
  echo "uso: $0 iniciar|parar PASTA" >&2
  exit 2
fi

parar() {
  local pid
  if [ -f "$pasta/servidor.pid" ]; then
    pid=$(cat "$pasta/servidor.pid")
    if kill -0 "$pid" 2>/dev/null; then
      kill -TERM "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
      done
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  # only a folder this script made: it holds the marker
  if [ -f "$pasta/.servidor-firebird" ]; then rm -rf "$pasta"; fi
}

if [ "$acao" = parar ]; then
  parar
  exit 0
fi
[ "$acao" = iniciar ] || { echo "ação desconhecida: $acao" >&2; exit 2; }

servidor=/usr/sbin/firebird
raiz_sistema=""
for d in /usr/lib/x86_64-linux-gnu/firebird/3.0 /usr/lib/aarch64-linux-gnu/firebird/3.0; do
  if [ -f "$d/intl/fbintl.conf" ]; then raiz_sistema=$d; fi
done
if [ ! -x "$servidor" ] || [ -z "$raiz_sistema" ] || ! command -v isql-fb >/dev/null; then
  echo "servidor Firebird 3 não instalado (firebird3.0-server)" >&2
  exit 1
fi

mkdir -p "$pasta"
pasta=$(cd "$pasta" && pwd)
touch "$pasta/.servidor-firebird"
motor="$pasta/motor"
mkdir -p "$motor/intl" "$pasta/dados" "$pasta/trava"
chmod 700 "$pasta"
cp "$raiz_sistema/intl/fbintl.conf" "$raiz_sistema/intl/libfbintl.so" "$motor/intl/"
ln -sf "$raiz_sistema/firebird.msg" "$motor/firebird.msg"
ln -sf "$raiz_sistema/plugins.conf" "$motor/plugins.conf"

# a free port (not the standard one, which another server may take later)
porta=$(python3 -c '
import socket
while True:
    s = socket.socket(); s.bind(("127.0.0.1", 0)); p = s.getsockname()[1]; s.close()
    if p != 3050: print(p); break')

cat >"$motor/firebird.conf" <<EOF
# Test server of one run (tools/servidor-firebird.sh).
ServerMode = Super
RemoteServicePort = $porta
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $motor/security3.fdb
AuthServer = Srp
AuthClient = Srp
UserManager = Srp
WireCrypt = Enabled
DatabaseAccess = Restrict $pasta/dados
EOF
cat >"$motor/databases.conf" <<EOF
security.db = $motor/security3.fdb
{
  RemoteAccess = false
}
EOF

senha_admin=$(openssl rand -hex 16)
senha_app=$(openssl rand -hex 16)
# The security database and its accounts, made by the engine embedded in isql before the
# server holds the file.
FIREBIRD="$motor" FIREBIRD_LOCK="$pasta/trava" isql-fb -q -user SYSDBA >"$pasta/seguranca.log" 2>&1 <<EOF
CREATE DATABASE '$motor/security3.fdb';
CREATE USER SYSDBA PASSWORD '$senha_admin';
CREATE USER TESSALY PASSWORD '$senha_app';
GRANT CREATE DATABASE TO USER TESSALY;
COMMIT;
EOF
if grep -q "Statement failed" "$pasta/seguranca.log"; then
  cat "$pasta/seguranca.log" >&2
  exit 1
fi

FIREBIRD="$motor" FIREBIRD_LOCK="$pasta/trava" setsid "$servidor" >"$pasta/servidor.log" 2>&1 </dev/null &
echo $! >"$pasta/servidor.pid"

for _ in $(seq 1 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$porta") 2>/dev/null; then
    cat <<EOF
export TESSALY_TESTE_SERVIDOR='127.0.0.1/$porta'
export TESSALY_TESTE_SERVIDOR_PASTA='$pasta/dados'
export TESSALY_TESTE_SERVIDOR_ADMIN_SENHA='$senha_admin'
export TESSALY_TESTE_SERVIDOR_SENHA='$senha_app'
EOF
    exit 0
  fi
  if ! kill -0 "$(cat "$pasta/servidor.pid")" 2>/dev/null; then break; fi
  sleep 0.1
done
echo "o servidor Firebird de teste não iniciou:" >&2
cat "$pasta/servidor.log" >&2 || true
parar
exit 1
