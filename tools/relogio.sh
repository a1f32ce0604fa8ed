#!/usr/bin/env bash
# No document takes the machine's wall clock: a date-time a document states about now is the
# issuer's (DataHoraAtualNoFusoConfigurado, DataHoraAtualDaSiglaUF), since the machine may run
# in another zone than the company's state. The machine's clock (TDateTime::Now) stays for file
# and folder names, the certificate's validity and the register's own dates; each such use says
# so with the words "machine clock" in a comment on its line or on the line above it. Qt's own
# clock (QDate::currentDate, QDateTime::currentDateTime) is the machine's too, and a screen's
# dates are the suite's clock's (HojeDaMaquina, the issuer's): it is named likewise.
#   tools/relogio.sh [folder]   lists the uses without that comment and fails when there is any
# Tests, test helpers, fuzzing, benchmarks and the clock's own definition are left out.
set -euo pipefail
raiz=${1:-$(dirname "$0")/..}
cd "$raiz"
achados=$(find . \( -path ./build -o -path ./.git -o -path ./fuzz -o -path ./bench \
  -o -name testsupport \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print |
  grep -v -e '_test\.cpp$' -e '^\./platform/DateTime\.cpp$' | sort |
  xargs -r awk '
    FNR == 1 { anterior = "" }
    /TDateTime::Now\(\)|QDate::currentDate\(|QDateTime::currentDateTime\(/ &&
      $0 !~ /machine clock/ && anterior !~ /machine clock/ {
      print FILENAME ":" FNR ": " $0
    }
    { anterior = $0 }')
if [ -n "$achados" ]; then
  echo "The machine's clock is used where the issuer's is due (or say why: \"machine clock\"):"
  echo "$achados"
  exit 1
fi
