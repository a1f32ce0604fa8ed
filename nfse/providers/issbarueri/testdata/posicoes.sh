#!/bin/bash
# Reads a remittance file by positions with cut, apart from the writer: every line ends in CR
# LF, each record has its width, there is one header first and one trailer last, the trailer's
# line count and totals match the records. Then prints each field asked for ("2:458-463") as
# "2:458-463=<text>" from the first record of that type. Exit status 1 on the first mismatch.
set -eu
f=$1
shift
falha() { echo "FALHA: $*"; exit 1; }
linhas=$(wc -l < "$f")
[ "$(grep -c $'\r$' "$f")" -eq "$linhas" ] || falha "linha sem CR LF"
tr -d '\r' < "$f" > "$f.lf"
declare -A largura=([1]=25 [2]=1970 [3]=18 [9]=38)
n=0
while IFS= read -r l; do
  n=$((n + 1))
  t=$(printf '%s' "$l" | cut -c1)
  [ -n "${largura[$t]:-}" ] || falha "linha $n: tipo $t"
  [ "${#l}" -eq "${largura[$t]}" ] || falha "linha $n: tipo $t com ${#l} caracteres"
done < "$f.lf"
[ "$(head -1 "$f.lf" | cut -c1)" = 1 ] || falha "sem cabeçalho"
[ "$(head -1 "$f.lf" | cut -c9-14)" = PMB002 ] || falha "layout"
fim=$(tail -1 "$f.lf")
[ "$(printf '%s' "$fim" | cut -c1)" = 9 ] || falha "sem trailer"
[ "$(printf '%s' "$fim" | cut -c2-8 | tr -d ' ')" -eq "$n" ] || falha "contagem de linhas"
servicos=$(grep '^2' "$f.lf" | cut -c464-478)
[ "$(printf '%s' "$fim" | cut -c9-23)" = "$servicos" ] || falha "total de serviços"
retencoes=0
while IFS= read -r v; do retencoes=$((retencoes + 10#$v)); done < <(grep '^3' "$f.lf" | cut -c4-18)
[ $((10#$(printf '%s' "$fim" | cut -c24-38))) -eq "$retencoes" ] || falha "total das retenções"
[ $((10#$(grep '^2' "$f.lf" | cut -c484-498))) -eq "$retencoes" ] || falha "retenções do RPS"
for campo in "$@"; do
  t=${campo%%:*}
  printf '%s=%s\n' "$campo" "$(grep "^$t" "$f.lf" | head -1 | cut -c"${campo#*:}")"
done
rm -f "$f.lf"
