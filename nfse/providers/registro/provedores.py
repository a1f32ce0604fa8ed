#!/usr/bin/env python3
"""Writes nfse/providers/PROVEDORES.md, the table of the NFS-e providers: one row per registered
provider (per layout version where the registry registers one per version) with its layout, the
services it offers, the schema package its requests are checked against, the published messages
a test compares them with, the municipalities the shipped services table gives it and the
credentials the operator types for it.

  provedores.py --programa <nfse_providers_test> [--verificar]
  provedores.py --dados <file> [--verificar]

The registry's side (layout, packages, services, credentials) comes from the providers' test
program, whose test TheProviderTableNamesWhatEachProvidersRequestsAreCheckedAgainst writes it when
TESSALY_DADOS_PROVEDORES names a file (--programa runs it; --dados reads a file it wrote). The
municipalities come from nfse/core/resources/DEZiDOVuDAdudirad.ini. With --verificar the table is
compared with the committed one instead of written: any difference fails, with the lines that
differ."""
import argparse
import configparser
import difflib
import os
import subprocess
import sys
import tempfile

RAIZ = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
TABELA = os.path.join(RAIZ, "nfse", "providers", "PROVEDORES.md")
SERVICOS = os.path.join(RAIZ, "nfse", "core", "resources", "DEZiDOVuDAdudirad.ini")
TESTE = "ProvedoresRegistrados.TheProviderTableNamesWhatEachProvidersRequestsAreCheckedAgainst"

# The messages a municipality or its provider published that a test compares our requests and
# replies with (after C14N, but for Ids and signatures): the row, what they are and their folder.
PUBLICADAS = {
    "BHISS": ("a reply of its service to a query by period",
              "nfse/providers/abrasfv1soap/testdata/amostras"),
    "Giss": ("GISS's own example of a 2.04 batch", "nfse/providers/abrasf2descricao/testdata/amostras"),
    "ISSRio": ("the 14 examples of its manual", "nfse/providers/abrasfv1unitario/testdata/amostras/rio"),
    "ISSSaoPaulo": ("nine replies its service sent", "nfse/providers/isssaopaulo/testdata/amostras"),
}

# What a row does not do that the other columns do not show.
NOTAS = {
    "Actcon 2.01": "its package is kept per municipality",
    "Actcon 2.02": "its package is kept per municipality",
    "Agili": "its published schema does not compile, so nothing is checked",
    "Bauhaus": "the services table gives its municipalities no addresses",
    "CTAConsult": "its schema takes one of CPF or CNPJ for an intermediary as both: a note with "
                  "an intermediary is refused before it goes",
    "fintelISS 2.00": "the services table gives its municipalities no version (taken as 1.00, "
                      "which it does not have)",
    "fintelISS 2.02": "the services table gives its municipalities no version (taken as 1.00, "
                      "which it does not have)",
    "ISSGoiania": "note emission and query by RPS only",
    "ISSJoinville": "its package is kept per municipality",
    "ISSSaoPaulo": "no note query by range beyond its first note",
    "PadraoNacional": "the query by RPS is the query by DPS (ConsultarDPSPorChave); a note is "
                      "cancelled by its event",
    "Prescon": "its municipalities issue through the national standard",
    "SigISS 1.00": "the services table gives no SOAP actions",
    "SigISS 1.03": "the services table gives no SOAP actions",
    "SilTecnologia 2.03": "its signed queries are not checked",
    "SmarAPD 1.00": "its package describes another nfd than its service takes",
    "Sudoeste": "its cancellation (with its reason) is not checked",
    "TcheInfo": "one note at a time",
}

CABECALHO = """# The NFS-e providers

Written by `nfse/providers/registro/provedores.py` from the providers' registry and the shipped
services table (`nfse/core/resources/DEZiDOVuDAdudirad.ini`); the test
`Provedores.TheTableIsTheOneCommitted` fails when this file differs from what the script writes.
Run `python3 nfse/providers/registro/provedores.py --programa
build/test/nfse/providers/nfse_providers_test` after changing a provider.

- **layout**: ABRASF 1 or 2 (the version is the row's, or any the services table gives), the
  national standard, or the provider's own.
- **services**: what the provider does when asked; any other service says "Serviço não
  implementado para este provedor.".
- **schema package**: the folder under `Schemas/NFSe/` its requests are checked against before
  they go; "—" where none is published or shipped for it, or none describes what its service
  takes.
- **published messages**: where the municipality or its provider published messages, a test
  compares our requests for the same data with them (after C14N, but for Ids and signatures) and
  reads their replies whole.
- **municipalities**: how many the shipped services table gives the row; with none, or with no
  addresses, its calls say "Não informado a URL de ..." until a services table of the user's own
  gives them.
- **credentials**: what the operator types in the configuration for the provider's requests (as
  the configuration labels it), with the services it is needed for where not every one; a
  service that needs one left empty sends nothing.

"""


def ler_dados(arquivo):
    linhas = []
    with open(arquivo, encoding="utf-8") as f:
        for linha in f:
            partes = linha.rstrip("\n").split("\t")
            if len(partes) >= 5:
                linhas.append(partes)
    return linhas


# the program runs in as many parts side by side (each writes the rows of every PARTES-th line
# of the registry), which the rows' credentials take most of the time of
PARTES = 4


def dados_do_programa(programa):
    with tempfile.TemporaryDirectory() as pasta:
        execucoes = []
        for i in range(PARTES):
            arquivo = os.path.join(pasta, f"provedores{i}.tsv")
            ambiente = dict(os.environ, TESSALY_DADOS_PROVEDORES=arquivo,
                            TESSALY_DADOS_PROVEDORES_PARTE=f"{i}/{PARTES}")
            # the providers' tests run from their folder (their test data is found from there)
            execucoes.append((arquivo, subprocess.Popen(
                [programa, f"--gtest_filter={TESTE}"], env=ambiente,
                cwd=os.path.join(RAIZ, "nfse", "providers", "registro"),
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)))
        linhas = []
        for arquivo, p in execucoes:
            saida = p.communicate()[0]
            if p.returncode != 0 or not os.path.exists(arquivo):
                sys.stderr.write(saida)
                raise SystemExit(f"{programa} falhou ({p.returncode})")
            linhas += ler_dados(arquivo)
        # back in the registry's order (each row after its line's number)
        linhas.sort(key=lambda partes: int(partes[0]))
        return [partes[1:] for partes in linhas]


def municipios():
    """(provider, version) -> municipalities of the shipped services table."""
    ini = configparser.ConfigParser(interpolation=None, strict=False)
    ini.optionxform = str
    with open(SERVICOS, encoding="utf-8") as f:
        ini.read_file(f)
    contagem = {}
    for secao in ini.sections():
        if not secao.isdigit():
            continue
        provedor = ini.get(secao, "Provedor", fallback="").strip()
        if not provedor:
            continue
        versao = ini.get(secao, "Versao", fallback="").strip() or "1.00"
        contagem[(provedor, versao)] = contagem.get((provedor, versao), 0) + 1
    return contagem


def tabela(dados):
    contagem = municipios()
    saida = [CABECALHO,
             "| provider | layout | services | schema package | published messages | "
             "municipalities | credentials | notes |\n",
             "| --- | --- | --- | --- | --- | ---: | --- | --- |\n"]
    for nome, layout, pacotes, servicos, credenciais in sorted(dados, key=lambda d: d[0].lower()):
        provedor, _, versao = nome.partition(" ")
        n = sum(q for (p, v), q in contagem.items() if p == provedor and (not versao or v == versao))
        if layout not in ("national", "own"):
            layout += " " + versao if versao else " (any version)"
        elif versao:
            layout += " " + versao
        pacote = "—" if pacotes == "—" else ", ".join(f"`{p}`" for p in pacotes.split(", "))
        publicadas = "—"
        if provedor in PUBLICADAS or nome in PUBLICADAS:
            texto, pasta = PUBLICADAS.get(nome) or PUBLICADAS[provedor]
            publicadas = f"{texto}: `{pasta}`"
        nota = NOTAS.get(nome, "")
        saida.append(f"| {nome} | {layout} | {servicos} | {pacote} | {publicadas} | {n} | {credenciais} "
                     f"| {nota} |\n")
    return "".join(saida)


def main(args):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    fonte = p.add_mutually_exclusive_group(required=True)
    fonte.add_argument("--programa")
    fonte.add_argument("--dados")
    p.add_argument("--verificar", action="store_true")
    a = p.parse_args(args)
    dados = dados_do_programa(os.path.abspath(a.programa)) if a.programa else ler_dados(a.dados)
    if not dados:
        raise SystemExit("nenhum provedor registrado nos dados")
    nova = tabela(dados)
    if not a.verificar:
        with open(TABELA, "w", encoding="utf-8") as f:
            f.write(nova)
        return 0
    with open(TABELA, encoding="utf-8") as f:
        atual = f.read()
    if atual == nova:
        return 0
    sys.stdout.writelines(difflib.unified_diff(atual.splitlines(True), nova.splitlines(True),
                                               "PROVEDORES.md", "PROVEDORES.md (gerado)"))
    print("nfse/providers/PROVEDORES.md difere do que provedores.py escreve: rode-o com --programa")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
