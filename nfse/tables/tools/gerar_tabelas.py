#!/usr/bin/env python3
"""Builds the constant tables of the NFS-e code tables from the repository's reference data.

Input (data/ of the repository, see its README.md):
  siafi/municipios_tom.csv, siafi/municipios_tom_ajustes.csv  IBGE <-> TOM municipality codes
  lc116/servicos.csv, lc116/servicos_nfse.csv                 service items of the LC 116 list
  bacen/paises.csv, bacen/paises_iso.csv                      BACEN <-> ISO 3166 country codes
Output: one C++ source with the arrays that nfse/tables/internal/TabelasGeradas.h declares.

Before writing anything the tables are checked (counts, ranges, uniqueness, the IBGE check digit
and the rows that the conversions are known by); any failure stops the build with the reason and
leaves no output behind.

Usage: gerar_tabelas.py <data folder> <output.cpp>
"""
import csv
import os
import re
import sys

# --- What the tables must hold ----------------------------------------------------------------

# State code: (smallest IBGE code, largest IBGE code, municipalities).
PARTES_UF = {
    11: (1100015, 1101807, 52), 12: (1200013, 1200807, 22), 13: (1300029, 1304401, 62),
    14: (1400027, 1400704, 15), 15: (1500107, 1508407, 144), 16: (1600055, 1600808, 16),
    17: (1700251, 1722107, 139), 21: (2100055, 2114007, 217), 22: (2200053, 2211704, 224),
    23: (2300101, 2314102, 184), 24: (2400109, 2415008, 167), 25: (2500106, 2517407, 223),
    26: (2600054, 2616506, 185), 27: (2700102, 2709400, 102), 28: (2800100, 2807600, 75),
    29: (2900108, 2933604, 417), 31: (3100104, 3172202, 853), 32: (3200102, 3205309, 78),
    33: (3300100, 3306305, 92), 35: (3500105, 3557303, 645), 41: (4100103, 4128807, 399),
    42: (4200051, 4220000, 295), 43: (4300034, 4323804, 497), 50: (5000203, 5008404, 79),
    51: (5100102, 5108956, 141), 52: (5200050, 5222302, 246), 53: (5300108, 5300108, 1),
}
QUANTIDADE_MUNICIPIOS = 5570
MAIOR_TOM = 9997
# Codes that IBGE issued with a check digit off its own rule.
FORA_DO_DIGITO = {2201919, 2201988, 2202251, 2611533, 3117836, 3152131, 4305871, 5203939,
                  5203962}
MUNICIPIOS_FIXOS = {
    1100015: 33, 1100106: 1, 5003157: 9997, 5300108: 9701, 3550308: 7107, 3304557: 6001,
    4220000: 1192, 1504752: 1190, 4212650: 1194, 4314548: 1160, 5006275: 1196, 4300034: 1118,
    2201919: 2287, 2201988: 284, 2202251: 2247, 2611533: 2637, 3117836: 590, 3152131: 692,
    4305871: 6055, 5203939: 63, 5203962: 61, 3146909: 4937, 3205309: 5705, 4106902: 7535,
    4205407: 8105, 4314902: 8801, 5002704: 9051, 5103403: 9067, 5208707: 9373, 5204557: 31,
}
TOM_LIVRES = {0, 319, 1106, 1110, 1182, 1198}

QUANTIDADE_ITENS = 208
ITENS_FORA_DA_LISTA = {1520, 2798, 4030, 6491}
ITENS_FIXOS = {
    101: "Analise e desenvolvimento de sistemas.",
    401: "Medicina e biomedicina.",
    1711: "Organizacao de festas e recepcoes; bufe (exceto o fornecimento de alimentacao e "
          "bebidas, que fica sujeito ao ICMS).",
    4030: "Medicina e biomedicina",
    1520: "Engenharia, agronomia, arquitetura, urbanismo e congêneres.",
}
# The legal note that the published list puts after an amended or added sub-item.
NOTA_LEGAL = re.compile(r"\s*\((Redação dada|Incluído|Incluída)[^()]*\)\s*$")
SEM_ACENTO = str.maketrans("áàâãéêíóôõúüçÁÀÂÃÉÊÍÓÔÕÚÜÇ", "aaaaeeiooouucAAAAEEIOOOUUC")

QUANTIDADE_PAISES = 248
PAISES_FIXOS = {1058: "BR", 981: "BA", 990: "BQ", 6971: "SM", 6980: "SX", 8702: "FJ",
                8753: "WF", 200: "CW", 6289: "GB"}


class Falha(Exception):
    pass


def exigir(condicao, mensagem):
    if not condicao:
        raise Falha(mensagem)


def ler_csv(caminho, colunas, quantidade=None):
    with open(caminho, encoding="utf-8", newline="") as f:
        leitor = csv.DictReader(f)
        exigir(leitor.fieldnames == colunas,
               f"{caminho}: colunas {leitor.fieldnames}, esperadas {colunas}")
        linhas = list(leitor)
    exigir(quantidade is None or len(linhas) == quantidade,
           f"{caminho}: {len(linhas)} linhas, esperadas {quantidade}")
    return linhas


def digito_ibge_confere(codigo):
    soma = 0
    for i, d in enumerate(str(codigo)[:6]):
        p = int(d) * (1 if i % 2 == 0 else 2)
        soma += p // 10 + p % 10
    return (10 - soma % 10) % 10 == codigo % 10


# --- Municipalities ---------------------------------------------------------------------------

def municipios(pasta):
    origem = os.path.join(pasta, "siafi", "municipios_tom.csv")
    linhas = ler_csv(origem, ["codigo_ibge", "codigo_tom", "nome", "uf"], 5571)
    pares = {}
    for ln in linhas:
        exigir(re.fullmatch(r"[1-5][0-9]{6}", ln["codigo_ibge"]),
               f"{origem}: código IBGE inválido {ln['codigo_ibge']!r}")
        exigir(re.fullmatch(r"[0-9]{4}", ln["codigo_tom"]),
               f"{origem}: código TOM inválido {ln['codigo_tom']!r}")
        ibge = int(ln["codigo_ibge"])
        exigir(ibge not in pares, f"{origem}: código IBGE repetido {ibge}")
        pares[ibge] = int(ln["codigo_tom"])

    ajustes = os.path.join(pasta, "siafi", "municipios_tom_ajustes.csv")
    for ln in ler_csv(ajustes, ["codigo_ibge", "codigo_tom"]):
        ibge = int(ln["codigo_ibge"])
        exigir(ibge in pares, f"{ajustes}: {ibge} não está em {origem}")
        if ln["codigo_tom"]:
            exigir(re.fullmatch(r"[0-9]{4}", ln["codigo_tom"]),
                   f"{ajustes}: código TOM inválido {ln['codigo_tom']!r}")
            pares[ibge] = int(ln["codigo_tom"])
        else:
            del pares[ibge]

    exigir(len(pares) == QUANTIDADE_MUNICIPIOS,
           f"{len(pares)} municípios, esperados {QUANTIDADE_MUNICIPIOS}")
    por_tom = {}
    for ibge, tom in pares.items():
        exigir(1 <= tom <= MAIOR_TOM, f"código TOM {tom:04d} de {ibge} fora de 0001..{MAIOR_TOM}")
        exigir(tom not in por_tom, f"código TOM {tom:04d} de {por_tom.get(tom)} e de {ibge}")
        por_tom[tom] = ibge
        exigir(ibge // 100000 in PARTES_UF, f"{ibge}: estado {ibge // 100000} desconhecido")
        confere = digito_ibge_confere(ibge)
        exigir(confere != (ibge in FORA_DO_DIGITO),
               f"{ibge}: dígito verificador {'fora' if not confere else 'dentro'} da regra")
    for uf, (de, ate, quantidade) in PARTES_UF.items():
        codigos = [c for c in pares if c // 100000 == uf]
        exigir(len(codigos) == quantidade, f"UF {uf}: {len(codigos)} municípios, esperados "
               f"{quantidade}")
        exigir(min(codigos) == de and max(codigos) == ate,
               f"UF {uf}: de {min(codigos)} a {max(codigos)}, esperado de {de} a {ate}")
    for ibge, tom in MUNICIPIOS_FIXOS.items():
        exigir(pares.get(ibge) == tom, f"{ibge}: TOM {pares.get(ibge)}, esperado {tom:04d}")
    for tom in TOM_LIVRES:
        exigir(tom not in por_tom, f"código TOM {tom:04d} deveria estar livre")
    return sorted(pares.items())


# --- Service items ----------------------------------------------------------------------------

def codigo_item(texto, origem):
    exigir(re.fullmatch(r"[0-9]{2}\.[0-9]{2}", texto), f"{origem}: código inválido {texto!r}")
    return int(texto[:2]) * 100 + int(texto[3:])


def itens_servico(pasta):
    origem = os.path.join(pasta, "lc116", "servicos.csv")
    linhas = ler_csv(origem, ["codigo", "item", "subitem", "descricao"], 204)
    itens = {}
    for ln in linhas:
        codigo = codigo_item(ln["codigo"], origem)
        exigir(codigo not in itens, f"{origem}: código repetido {ln['codigo']}")
        itens[codigo] = NOTA_LEGAL.sub("", ln["descricao"]).strip().translate(SEM_ACENTO)

    proprias = os.path.join(pasta, "lc116", "servicos_nfse.csv")
    fixados = set()
    for ln in ler_csv(proprias, ["codigo", "descricao"]):
        codigo = codigo_item(ln["codigo"], proprias)
        exigir(codigo not in fixados, f"{proprias}: código repetido {ln['codigo']}")
        exigir((codigo in itens) != (codigo in ITENS_FORA_DA_LISTA),
               f"{proprias}: {ln['codigo']} {'está' if codigo in itens else 'não está'} na lista")
        fixados.add(codigo)
        itens[codigo] = ln["descricao"]

    exigir(len(itens) == QUANTIDADE_ITENS, f"{len(itens)} itens, esperados {QUANTIDADE_ITENS}")
    for codigo, texto in itens.items():
        exigir(texto and texto == texto.strip(), f"item {codigo}: descrição vazia ou com brancos")
        if codigo not in ITENS_FORA_DA_LISTA:
            exigir(texto.isascii(), f"item {codigo}: caractere fora do ASCII em {texto!r}")
            exigir(texto.endswith(".") or texto == "(VETADO)",
                   f"item {codigo}: descrição sem ponto final")
    for codigo, texto in ITENS_FIXOS.items():
        exigir(itens.get(codigo) == texto, f"item {codigo}: {itens.get(codigo)!r}")
    return sorted(itens.items())


# --- Countries --------------------------------------------------------------------------------

def paises(pasta):
    origem = os.path.join(pasta, "bacen", "paises.csv")
    linhas = ler_csv(origem, ["codigo_bacen", "nome", "data_inicio", "iso_alpha2"], 255)
    tabela = {}
    nomes = {}
    for ln in linhas:
        exigir(re.fullmatch(r"[0-9]{4}", ln["codigo_bacen"]),
               f"{origem}: código BACEN inválido {ln['codigo_bacen']!r}")
        codigo = int(ln["codigo_bacen"])
        exigir(codigo not in nomes, f"{origem}: código BACEN repetido {codigo}")
        nomes[codigo] = ln["nome"]
        if ln["iso_alpha2"]:
            tabela[codigo] = ln["iso_alpha2"]

    complemento = os.path.join(pasta, "bacen", "paises_iso.csv")
    for ln in ler_csv(complemento, ["codigo_bacen", "nome", "iso_alpha2"]):
        codigo = int(ln["codigo_bacen"])
        exigir(codigo not in nomes or nomes[codigo] == ln["nome"],
               f"{complemento}: {codigo} é {nomes.get(codigo)!r} em {origem}")
        tabela[codigo] = ln["iso_alpha2"]

    exigir(len(tabela) == QUANTIDADE_PAISES,
           f"{len(tabela)} países, esperados {QUANTIDADE_PAISES}")
    vistos = {}
    for codigo, iso in tabela.items():
        exigir(1 <= codigo <= 9999, f"código BACEN {codigo} fora de 1..9999")
        exigir(re.fullmatch(r"[A-Z]{2}", iso), f"{codigo}: código ISO inválido {iso!r}")
        exigir(iso not in ("ZZ", "AX"), f"{codigo}: código ISO {iso} não pode estar na tabela")
        exigir(iso not in vistos, f"código ISO {iso} de {vistos.get(iso)} e de {codigo}")
        vistos[iso] = codigo
    for codigo, iso in PAISES_FIXOS.items():
        exigir(tabela.get(codigo) == iso, f"país {codigo}: {tabela.get(codigo)!r}, esperado {iso}")
    return sorted(tabela.items())


# --- Output -----------------------------------------------------------------------------------

def literal(texto):
    return '"' + texto.replace("\\", "\\\\").replace('"', '\\"') + '"'


def fonte(pares, itens, tabela):
    por_tom = [0] * (MAIOR_TOM + 1)
    for ibge, tom in pares:
        por_tom[tom] = ibge
    partes = []
    for i, (ibge, _) in enumerate(pares):
        uf = ibge // 100000
        if not partes or partes[-1][0] != uf:
            partes.append([uf, ibge, ibge, i, 0])
        partes[-1][2] = ibge
        partes[-1][4] += 1

    s = ["// Generated at build time by nfse/tables/tools/gerar_tabelas.py from data/; do not edit.",
         '#include "nfse/tables/internal/TabelasGeradas.h"', "",
         "namespace nfse_tabelas {", ""]
    s.append(f"const TMunicipioTOM kMunicipios[{len(pares)}] = {{")
    for k in range(0, len(pares), 6):
        s.append("    " + " ".join(f"{{{i}, {t}}}," for i, t in pares[k:k + 6]))
    s.append("};")
    s.append(f"const TParteUF kPartesUF[{len(partes)}] = {{")
    for uf, de, ate, inicio, n in partes:
        s.append(f"    {{{uf}, {de}, {ate}, {inicio}, {n}}},")
    s.append("};")
    s.append(f"const std::int32_t kIBGEPorTOM[{len(por_tom)}] = {{")
    for k in range(0, len(por_tom), 10):
        s.append("    " + " ".join(f"{v}," for v in por_tom[k:k + 10]))
    s.append("};")
    s.append(f"const TItemServico kItensServico[{len(itens)}] = {{")
    for codigo, texto in itens:
        s.append(f"    {{{codigo}, {literal(texto)}}},")
    s.append("};")
    s.append(f"const TPais kPaises[{len(tabela)}] = {{")
    for k in range(0, len(tabela), 8):
        s.append("    " + " ".join(f'{{{c}, "{i}"}},' for c, i in tabela[k:k + 8]))
    s.append("};")
    s += ["", "}  // namespace nfse_tabelas", ""]
    return "\n".join(s)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    pasta, saida = sys.argv[1], sys.argv[2]
    try:
        texto = fonte(municipios(pasta), itens_servico(pasta), paises(pasta))
    except (Falha, OSError, ValueError) as e:
        sys.exit(f"gerar_tabelas.py: {e}")
    temporario = saida + ".tmp"
    with open(temporario, "w", encoding="utf-8", newline="\n") as f:
        f.write(texto)
    os.replace(temporario, saida)


if __name__ == "__main__":
    main()
