#!/usr/bin/env bash
# Tests of the set-up commands themselves, run by the test command before it builds anything:
# the install step's package detection, the check that nothing reads outside the repository, the
# companion programs put beside the main one, the check that no layer stands on one it may not
# (nor a provider folder on another provider's) and the check of the screens' texts. With
# --programa BUILD (after the build), the program folder that tools/run.sh makes: a database
# removed from it is made whole again by the program started on its own.
set -euo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-ferramentas-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
falhas=0
falha() { echo "FALHOU: $*"; falhas=$((falhas + 1)); }

# --- after the build: the program folder of tools/run.sh, its database removed --------------
if [ "${1:-}" = "--programa" ]; then
  construcao=$(realpath "$2")
  pasta="$tmp/TessalyNFe"
  mkdir -p "$pasta"
  cp "$construcao/programs/tessalynfe/TessalyNFe" "$pasta/"
  export XDG_CONFIG_HOME="$tmp/config" QT_QPA_PLATFORM=offscreen
  # Starts the program from its folder, as a user does, until its login window is painted;
  # its terminal goes to $1.
  inicia() {
    (cd "$pasta" && TESSALY_TEMPO_LOGIN=1 exec ./TessalyNFe >"$1" 2>&1) &
    local pid=$! i
    for i in $(seq 600); do
      grep -q "login pintado" "$1" 2>/dev/null && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.5
    done
    kill -TERM $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    grep -q "login pintado" "$1" || falha "o programa não mostrou o login: $(tail -5 "$1")"
  }
  bash "$aqui/base-programa.sh" "$construcao/programs/script/script" "$pasta" >"$tmp/script.log" 2>&1 ||
    falha "a base do programa não foi feita: $(tail -5 "$tmp/script.log")"
  [ -z "$(ls -A "$pasta/Script")" ] || falha "o atualizador deixou scripts: $(ls "$pasta/Script")"
  inicia "$tmp/primeira.log"  # the first start names the default database in the settings
  rm -f "$pasta/Base/TessalyNFe.fdb"
  inicia "$tmp/segunda.log"
  [ -f "$pasta/Base/TessalyNFe.fdb" ] || falha "o banco de dados removido não foi refeito"
  grep -q "Usuário ADMIN criado" "$tmp/segunda.log" ||
    falha "o banco refeito não tem a tabela de usuários: $(tail -5 "$tmp/segunda.log")"
  if grep -qi "SQL error\|Table unknown" "$tmp/segunda.log"; then
    falha "um erro de SQL na partida: $(grep -i "SQL error\|Table unknown" "$tmp/segunda.log")"
  fi
  if [ $falhas -ne 0 ]; then
    echo "$falhas falha(s) no teste da pasta do programa"
    exit 1
  fi
  echo "pasta do programa: ok"
  exit 0
fi

# --- install-deps.sh on a machine that lacks some packages -----------------------------------
# Stand-ins on PATH: dpkg-query knows the packages of $conhecidos (installed) and $removidos
# (removed, configuration kept) and, like the real one, exits 1 naming any other; apt-get and
# sudo record what they were asked.
falsos="$tmp/bin"
mkdir -p "$falsos"
cat >"$falsos/dpkg-query" <<'STUB'
#!/usr/bin/env bash
fmt_seen=0; rc=0
for a in "$@"; do
  case "$a" in -W|-f=*) continue ;; esac
  if grep -qx -- "$a" "$FALSO_DIR/conhecidos"; then echo "$a install ok installed"
  elif grep -qx -- "$a" "$FALSO_DIR/removidos"; then echo "$a deinstall ok config-files"
  else echo "dpkg-query: no packages found matching $a" >&2; rc=1; fi
done
exit $rc
STUB
cat >"$falsos/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$FALSO_DIR/apt-get.log"
STUB
cat >"$falsos/sudo" <<'STUB'
#!/usr/bin/env bash
exec "$@"
STUB
chmod +x "$falsos"/*
export FALSO_DIR="$tmp"

# every package the script lists, as it lists them
mapfile -t todos < <(sed -n '/^packages=(/,/^)/p' "$aqui/install-deps.sh" | sed '1d;$d' | tr ' ' '\n' | sed '/^$/d')
[ ${#todos[@]} -gt 10 ] || falha "a lista de pacotes não foi lida do script (${#todos[@]})"

caso() { # name, installed list, removed list, expected missing (space separated) or ""
  local nome=$1
  printf '%s\n' $2 >"$tmp/conhecidos"
  printf '%s\n' $3 >"$tmp/removidos"
  rm -f "$tmp/apt-get.log"
  local saida rc=0
  saida=$(PATH="$falsos:$PATH" bash "$aqui/install-deps.sh" 2>&1) || rc=$?
  [ $rc -eq 0 ] || falha "$nome: saiu com $rc: $saida"
  if [ -z "$4" ]; then
    [ ! -e "$tmp/apt-get.log" ] || falha "$nome: instalou sem precisar: $(cat "$tmp/apt-get.log")"
    [ -z "$saida" ] || falha "$nome: escreveu '$saida' sem instalar nada"
    return
  fi
  local esperado="install -y -qq --no-install-recommends $4"
  grep -qxF -- "$esperado" "$tmp/apt-get.log" 2>/dev/null ||
    falha "$nome: apt-get foi chamado com '$(cat "$tmp/apt-get.log" 2>/dev/null)', esperado '$esperado'"
  grep -qxF -- "update -qq" "$tmp/apt-get.log" 2>/dev/null || falha "$nome: sem apt-get update"
  [ "$saida" = "Installing: $4" ] || falha "$nome: mensagem '$saida'"
}
sem() { # the list without the named packages
  local fora=" $* " p r=()
  for p in "${todos[@]}"; do case "$fora" in *" $p "*) ;; *) r+=("$p") ;; esac; done
  echo "${r[*]}"
}
caso "tudo instalado" "${todos[*]}" "" ""
caso "um pacote de que o dpkg nunca ouviu falar" "$(sem qt6-base-dev)" "" "qt6-base-dev"
caso "dois ausentes e um removido" "$(sem cmake xvfb libzint-dev)" "libzint-dev" "cmake libzint-dev xvfb"
caso "máquina nova" "" "" "${todos[*]}"

# --- the outside-folder check on a scratch copy ----------------------------------------------
copia="$tmp/copia"
mkdir -p "$copia/tools" "$copia/app"
cp "$aqui/fora-do-repositorio.sh" "$copia/tools/"
echo 'int main() {}' >"$copia/app/limpo.cpp"
bash "$copia/tools/fora-do-repositorio.sh" "$copia" >/dev/null || falha "cópia limpa recusada"
vizinha="../sha""red"  # split, so this file itself reads no neighbouring folder
echo "const char* p = \"$vizinha/data/x.csv\";" >"$copia/app/lido.cpp"
if saida=$(bash "$copia/tools/fora-do-repositorio.sh" "$copia"); then
  falha "uma leitura da pasta vizinha passou"
else
  case "$saida" in *"./app/lido.cpp:1:"*) ;; *) falha "a leitura não foi nomeada: $saida" ;; esac
fi

# --- the clock check on a scratch copy ------------------------------------------------------
relogio="$tmp/relogio"
mkdir -p "$relogio/tools" "$relogio/app/testsupport"
cp "$aqui/relogio.sh" "$relogio/tools/"
agora='TDateTime::Now()'
printf '// machine clock: a folder name\nTDateTime d = %s;\nTDateTime e = %s;  // machine clock: a file name\n' \
  "$agora" "$agora" >"$relogio/app/pasta.cpp"
echo "TDateTime t = $agora;" >"$relogio/app/testsupport/Relogio.cpp"
echo "TDateTime t = $agora;" >"$relogio/app/pasta_test.cpp"
bash "$relogio/tools/relogio.sh" "$relogio" >/dev/null || falha "usos justificados recusados"
printf 'int x;\nev.dhEvento = %s;\n' "$agora" >"$relogio/app/evento.cpp"
if saida=$(bash "$relogio/tools/relogio.sh" "$relogio"); then
  falha "um documento com o relógio da máquina passou"
else
  case "$saida" in *"./app/evento.cpp:2:"*) ;; *) falha "o uso não foi nomeado: $saida" ;; esac
  case "$saida" in *pasta*) falha "um uso justificado foi nomeado: $saida" ;; esac
fi

# --- the companion programs beside the main one -----------------------------------------------
build="$tmp/build"
prog="$tmp/programa"
mkdir -p "$build/programs/lumeport" "$build/programs/pirelmo" "$prog"
printf '#!/bin/sh\necho lumeport\n' >"$build/programs/lumeport/Lumeport"
chmod +x "$build/programs/lumeport/Lumeport"
# Pirelmo was not built: Lumeport is installed and Pirelmo named as missing
saida=$(bash "$aqui/companheiros.sh" "$build" "$prog" 2>&1) || falha "companheiros: saiu com $?"
cmp -s "$build/programs/lumeport/Lumeport" "$prog/Lumeport" || falha "Lumeport não foi instalado"
[ -x "$prog/Lumeport" ] || falha "Lumeport instalado sem permissão de execução"
[ ! -e "$prog/Pirelmo" ] || falha "um Pirelmo apareceu sem ter sido compilado"
case "$saida" in
  "Companion programs not built, missing beside the main program: Pirelmo"*) ;;
  *) falha "a falta do Pirelmo não foi dita: '$saida'" ;;
esac
# both built: both installed, and nothing said
cp "$build/programs/lumeport/Lumeport" "$build/programs/pirelmo/Pirelmo"
saida=$(bash "$aqui/companheiros.sh" "$build" "$prog" 2>&1) || falha "companheiros: saiu com $?"
[ -z "$saida" ] || falha "companheiros falou sem faltar nada: '$saida'"
[ -x "$prog/Pirelmo" ] || falha "Pirelmo não foi instalado"

# --- the check that no document family stands on another, on a scratch tree ------------------
arvore="$tmp/camadas"
# camadas_recusa <what was planted> <pattern of the output> <arguments>: camadas.py refuses the
# tree and names what was planted
camadas_recusa() {
  local plantado=$1 padrao=$2
  shift 2
  if saida=$(python3 "$aqui/camadas.py" "$@"); then
    falha "camadas: $plantado passaram"
  else
    # shellcheck disable=SC2254  # the pattern is a pattern
    case "$saida" in
      $padrao) ;;
      *) falha "camadas: $plantado não foram nomeados: $saida" ;;
    esac
  fi
}
mkdir -p "$arvore/cte/component/testdata" "$arvore/nfse/core" "$arvore/dfe/core" "$arvore/app/nfe"
printf '#include "cte/model/pcteCTe.h"\n#include "dfe/core/ZEVaVAr.h"\n' >"$arvore/cte/component/a.cpp"
printf '#include "dfe/core/testsupport/SefazTeste.h"\n' >"$arvore/nfse/core/b_test.cpp"
printf '#include "nfe/model/pcnNFe.h"\n#include "cte/model/pcteCTe.h"\n' >"$arvore/app/nfe/c.cpp"
printf '#include "nfe/model/pcnNFe.h"\n' >"$arvore/cte/component/testdata/d.cpp"
ligacoes="$tmp/ligacoes.txt"
printf 'cte/component\tcte_component\tcte_model;dfe_core;Qt6::Core\ncte/model\tcte_model\tdfe_xml\ndfe/xml\tdfe_xml\tplatform\nnfe/model\tnfe_model\tdfe_xml\nframework\tframework\tapp_nfe\napp/nfe\tapp_nfe\tnfe_model;$<LINK_ONLY:cte_model>\n' >"$ligacoes"
python3 "$aqui/camadas.py" "$arvore" "$ligacoes" >/dev/null || falha "camadas: árvore limpa recusada"
# a test of the CT-e that includes an NF-e helper, a DF-e unit that includes the NFS-e
printf '#include "dfe/core/ZEVaVAr.h"\n#include "nfe/component/testsupport/SefazFixture.h"\n' \
  >"$arvore/cte/component/e_test.cpp"
printf '# include <nfse/core/TNotasFiscais.h>\n' >"$arvore/dfe/core/f.cpp"
camadas_recusa "os includes plantados" \
  '*cte/component/e_test.cpp:2: includes "nfe/component/testsupport/SefazFixture.h"*dfe/core/f.cpp:1: includes "nfse/core/TNotasFiscais.h"*2 dependencies*' \
  "$arvore"
rm "$arvore/cte/component/e_test.cpp" "$arvore/dfe/core/f.cpp"
# the CT-e linking the NF-e through a target of another folder, the NF-e the NFS-e (link only)
printf 'cte/component\tcte_component_test\tcte_component;framework\nnfe/model\tnfe_model_test\tnfe_model;$<LINK_ONLY:nfse_core>\nnfse/core\tnfse_core\tdfe_core\n' >>"$ligacoes"
camadas_recusa "as ligações plantadas" \
  '*cte/component: cte_component_test -> framework -> app_nfe -> nfe_model*nfe/model: nfe_model_test -> nfse_core*2 dependencies*' \
  "$arvore" "$ligacoes"

# the NFS-e road and the received documents stand on app/core, not on the NF-e screens; their
# tests and test helpers may use the NF-e road's test helpers
rm -rf "$arvore"
mkdir -p "$arvore/app/nfse/internal" "$arvore/app/nfse/testsupport" "$arvore/app/received" \
  "$arvore/app/nfe" "$arvore/app/core"
printf '#include "app/core/TReservaNFe.h"\n#include "app/nfseextra/x.h"\n' >"$arvore/app/nfse/a.cpp"
printf '#include "app/nfe/testsupport/Roteiro.h"\n' >"$arvore/app/nfse/a_test.cpp"
printf '#include "app/nfe/testsupport/ZuzaSefaz.h"\n' >"$arvore/app/nfse/testsupport/b.cpp"
printf '#include "app/nfe/testsupport/NFeBanco.h"\n' >"$arvore/app/received/c_test.cpp"
printf '#include "app/core/udm.h"\n' >"$arvore/app/nfe/d.cpp"
telas="$tmp/ligacoes-telas.txt"
printf 'app/core\tapp_core\tplatform\napp/nfe\tapp_nfe\tapp_core\napp/nfe\tapp_nfe_testsupport\tapp_nfe\napp/nfse\tapp_nfse\tapp_core\napp/nfse\tapp_nfse_testsupport\tapp_nfse;app_nfe_testsupport\napp/nfse\tapp_nfse_test\tapp_nfse;app_nfse_testsupport\napp/received\tapp_received\tapp_core\napp/received\tapp_received_test\tapp_received;app_nfe_testsupport\nframework\tframework\tapp_core\n' >"$telas"
python3 "$aqui/camadas.py" "$arvore" "$telas" >/dev/null || falha "camadas: telas limpas recusadas"
# an NFS-e source and a received-documents header that include the NF-e screens
printf '#include "app/core/udm.h"\n#include "app/nfe/TEmissaoNFe.h"\n' >"$arvore/app/nfse/internal/e.cpp"
printf '#include <app/nfe/udmnfe.h>\n' >"$arvore/app/received/f.h"
camadas_recusa "os includes das telas da NF-e" \
  '*app/nfse/internal/e.cpp:2: includes "app/nfe/TEmissaoNFe.h"*app/received/f.h:1: includes "app/nfe/udmnfe.h"*2 dependencies*' \
  "$arvore"
rm "$arvore/app/nfse/internal/e.cpp" "$arvore/app/received/f.h"
# the NFS-e library linking the NF-e screens (link only), the received documents' through another
# folder's target
printf 'app/nfse\tapp_nfse_lote\tapp_core;$<LINK_ONLY:app_nfe>\napp/received\tapp_received_ferramentas\tframework;app_nfe_x\nframework\tframework\tapp_nfe\n' >>"$telas"
camadas_recusa "as ligações às telas da NF-e" \
  '*app/nfse: app_nfse_lote -> app_nfe*app/received: app_received_ferramentas -> framework -> app_nfe*2 dependencies*' \
  "$arvore" "$telas"

# --- testes_do_relogio.py --custos: the clock's tests dealt into parts by what they cost ------
rpartes="$tmp/relogio-partes"
mkdir -p "$rpartes"
printf 'TEST(A, Um) { RelogioUnixMs(); }\nTEST(A, Dois) { RelogioUnixMs(); }\nTEST(B, Tres) { TDateTime::Now(); }\nTEST(B, Quatro) {}\n' \
  >"$rpartes/a_test.cpp"
# a suite named whole counts its share a test (B: 30 s over 2 tests)
printf '# ms\nA.Um 40000\nA.Dois 20000\nB 30000\n' >"$rpartes/custos.txt"
rel() { python3 "$aqui/testes_do_relogio.py" --custos "$rpartes/custos.txt" "$@" "$rpartes"; }
[ "$(rel)" = "$(printf '*A.Um*:*A.Dois*:*B.Tres*\n3')" ] || falha "relógio: partes erradas: $(rel)"
[ "$(rel --parte 0/3)" = "*A.Um*" ] && [ "$(rel --parte 2/3)" = "*B.Tres*" ] ||
  falha "relógio: parte errada: $(rel --parte 2/3)"
# a part count the configure took from another file runs every test in its first part
[ "$(rel --parte 0/2)" = '*A.Um*:*A.Dois*:*B.Tres*' ] && [ -z "$(rel --parte 1/2)" ] ||
  falha "relógio: partes de outra contagem: $(rel --parte 0/2)"

# --- the table of test costs, rewritten from a build's record of its runs -------------------
custos="$tmp/custos"
mkdir -p "$custos/fonte" "$custos/build/Testing/Temporary"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(c NONE)\nenable_testing()\nforeach(t curto longo novo prog.parte0 prog.parte1 pc.parte0 pc.resto)\n  add_test(NAME ${t} COMMAND true)\nendforeach()\n' \
  >"$custos/fonte/CMakeLists.txt"
cmake -S "$custos/fonte" -B "$custos/build" >/dev/null || falha "custos: o projeto de teste não configurou"
# a test the build no longer has and the failed list after "---" are no costs; a program's
# shards are also one line, but for the parts of a program made by cost (its ".resto")
printf 'curto 3 2.5\nprog.parte1 2 20.25\nremovido 2 50\nlongo 1 394.25\nprog.parte0 2 10\npc.parte0 1 30\npc.resto 1 1\n---\ncurto\n' \
  >"$custos/build/Testing/Temporary/CTestCostData.txt"
python3 "$aqui/custos_dos_testes.py" "$custos/build" "$custos/tabela.txt" >"$custos/saida.txt" ||
  falha "custos: saiu com $?"
[ "$(cat "$custos/tabela.txt")" = "$(printf 'longo 1 394.2\nprog.parte* 1 30.2\npc.parte0 1 30.0\nprog.parte1 1 20.2\nprog.parte0 1 10.0\ncurto 1 2.5\npc.resto 1 1.0')" ] ||
  falha "custos: tabela errada: $(cat "$custos/tabela.txt")"
grep -q 'not measured (they count as short): novo' "$custos/saida.txt" ||
  falha "custos: o teste sem medida não foi nomeado: $(cat "$custos/saida.txt")"

# --- the check that a provider folder includes only its bases, on a scratch tree -------------
prov="$tmp/provedores/nfse/providers"
mkdir -p "$prov/frame" "$prov/abrasfv2" "$prov/ginfes" "$prov/betha/testsupport" "$prov/registro" \
  "$prov/el/testdata"
printf '#include "nfse/providers/frame/ABRASF.Comum.h"\n#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"\n#include "nfse/providers/ginfes/Ginfes.LerXml.h"\n' \
  >"$prov/ginfes/Ginfes.Provider.cpp"
printf '#include "nfse/core/TRAZeROVaZ.h"\n' >"$prov/frame/ABRASF.Comum.h"
printf '#include "nfse/providers/ginfes/Ginfes.Provider.h"\n' >"$prov/registro/Registro.h"
printf '#include "nfse/providers/ginfes/Ginfes.Provider.h"\n' >"$prov/el/testdata/amostra.cpp"
python3 "$aqui/camadas.py" "$tmp/provedores" >/dev/null || falha "camadas: provedores limpos recusados"
# a provider's test support that includes another provider, the frame that includes a base
printf '#include "nfse/providers/frame/ABRASF.Comum.h"\n#include "nfse/providers/ginfes/Ginfes.Provider.h"\n' \
  >"$prov/betha/testsupport/BethaTeste.h"
printf '#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"\n' >"$prov/frame/Classes.h"
# and the core's test support that includes a base's
mkdir -p "$tmp/provedores/nfse/core/testsupport"
printf '#include "nfse/providers/abrasfv2/testsupport/ABRASFv2Teste.h"\n' \
  >"$tmp/provedores/nfse/core/testsupport/SoapTeste.h"
if saida=$(python3 "$aqui/camadas.py" "$tmp/provedores"); then
  falha "camadas: um include entre provedores passou"
else
  case "$saida" in
    *'nfse/core/testsupport/SoapTeste.h:1: includes "nfse/providers/abrasfv2/testsupport/ABRASFv2Teste.h"'*'nfse/providers/betha/testsupport/BethaTeste.h:2: includes "nfse/providers/ginfes/Ginfes.Provider.h"'*'nfse/providers/frame/Classes.h:1: includes "nfse/providers/abrasfv2/ABRASFv2.Provider.h"'*'3 includes of a provider folder into another'*) ;;
    *) falha "camadas: os includes entre provedores não foram nomeados: $saida" ;;
  esac
fi

# --- textos_telas.py: the screens' texts hold none of the known misspellings ------------------
# a misspelling in a literal is named; the same word in a comment, a test, a character literal
# or an identifier is not
textos="$tmp/textos"
mkdir -p "$textos/app/nfe" "$textos/programs/x/testsupport"
cat >"$textos/app/nfe/a.cpp" <<'FONTE'
// "Motivo da Carreção" in a comment
int EnivarXML = 1'000; char c = '"';
const char* t = "Último Número"; /* "Ultimo" */
FONTE
printf 'const char* m = "Carreção";\n' >"$textos/programs/x/testsupport/b.cpp"
printf 'const char* m = "Carreção";\n' >"$textos/app/nfe/c_test.cpp"
python3 "$aqui/textos_telas.py" "$textos" >/dev/null || falha "textos_telas: textos limpos recusados"
printf 'auto* l = new QLabel("Motivo da Carreção");\nconst char* r = R"(faixa númerica\nNF-e enviado)";\n' \
  >"$textos/app/nfe/d.cpp"
if saida=$(python3 "$aqui/textos_telas.py" "$textos"); then
  falha "textos_telas: um erro plantado passou"
else
  case "$saida" in
    *'app/nfe/d.cpp:1: "Carreção"'*'app/nfe/d.cpp:2: "númerica"'*'app/nfe/d.cpp:2: "NF-e enviado"'*'3 erro(s)'*) ;;
    *) falha "textos_telas: os erros plantados não foram nomeados: $saida" ;;
  esac
fi

if [ $falhas -ne 0 ]; then
  echo "$falhas falha(s) nos testes das ferramentas"
  exit 1
fi
echo "ferramentas: ok"
