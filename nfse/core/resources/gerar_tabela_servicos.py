#!/usr/bin/env python3
"""Writes the NFS-e services table (DEZiDOVuDAdudirad.ini, beside this script) from the
repository's reference data. The table is committed; the build embeds it and never runs this.

Input (data/ of the repository, see its README.md):
  ibge/municipios.csv               every municipality: one section each, name and state as IBGE
                                    spells them
  nfse/municipios_nfse.csv          adhesion to the national NFS-e and the provider label
  nfse/provedores_rotulos.csv       provider label -> value of the system's provider enumeration
  nfse/provedores_enderecos.csv     addresses and layout versions of the files read per city
                                    (and of the shared files of Betha and Ginfes)
  nfse/enderecos_outras_fontes.csv  addresses and city codes of the older per-provider tables
and nfse/tables/TnfseProvedor.h for the provider names the table may use.

Which provider a municipality gets (the data README's doubts decide the order):
  1. a label of a current source (the client library's Config.xml or the Uninfe list, both
     2026) that names a provider of the system: that provider, with the version and addresses
     the data gives;
  2. else, a municipality that issues through the national emitter: PadraoNacional;
  3. else, a label that only a 2018-2020 table gives: that provider (marked in a comment);
  4. else nothing: the lookup then says that the municipality has no provider.
A label that names no provider of the system stays out and is named in a comment.

Usage: gerar_tabela_servicos.py [--verificar]
  --verificar  writes nothing; exits 1 when the committed table differs from what the data gives
"""
import collections
import csv
import os
import re
import sys
import unicodedata

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.normpath(os.path.join(AQUI, "..", "..", ".."))
DADOS = os.path.join(RAIZ, "data")
SAIDA = os.path.join(AQUI, "DEZiDOVuDAdudirad.ini")
ENUMERACAO = os.path.join(RAIZ, "nfse", "tables", "TnfseProvedor.h")

MUNICIPIOS = 5571
FONTES_ATUAIS = {"dfe_config", "uninfe_ws"}
VERSOES = ["1.00", "1.01", "1.02", "1.03", "2.00", "2.01", "2.02", "2.03", "2.04"]

# Service keys of the table, in the order the lookup reads them.
SERVICOS = ["Recepcionar", "ConsultarSituacao", "ConsultarLote", "ConsultarNFSeRps",
            "ConsultarNFSe", "CancelarNFSe", "GerarNFSe", "RecepcionarSincrono", "SubstituirNFSe",
            "AbrirSessao", "FecharSessao", "GerarToken", "EnviarEvento", "ConsultarEvento",
            "ConsultarDFe", "ConsultarParam", "ConsultarNFSePorFaixa",
            "ConsultarNFSeServicoPrestado", "ConsultarNFSeServicoTomado"]
# Service names of the data -> key of the table; names not here have no key (PDF, sequence and
# availability queries of some providers).
SERVICO_DA_FONTE = {
    "RecepcionarLoteRps": "Recepcionar", "RecepcionarLoteRpsSincrono": "RecepcionarSincrono",
    "GerarNfse": "GerarNFSe", "CancelarNfse": "CancelarNFSe", "SubstituirNfse": "SubstituirNFSe",
    "ConsultarLoteRps": "ConsultarLote", "ConsultarSituacaoLoteRps": "ConsultarSituacao",
    "ConsultarNfsePorRps": "ConsultarNFSeRps", "ConsultarNfse": "ConsultarNFSe",
    "ConsultarNfseFaixa": "ConsultarNFSePorFaixa",
    "ConsultarNfseServicoPrestado": "ConsultarNFSeServicoPrestado",
    "ConsultarNfseServicoTomado": "ConsultarNFSeServicoTomado",
    "ConsultarEvento": "ConsultarEvento",
    # São Paulo's own service names
    "EnvioLoteRps": "Recepcionar", "EnvioRps": "GerarNFSe", "CancelamentoNfe": "CancelarNFSe",
    "ConsultaLote": "ConsultarLote", "ConsultaInformacoesLote": "ConsultarSituacao",
    "ConsultaNFeEmitidas": "ConsultarNFSeServicoPrestado",
    "ConsultaNFeRecebidas": "ConsultarNFSeServicoTomado",
    # older tables
    "assincrono": "Recepcionar", "sincrono": "RecepcionarSincrono",
}

# Providers with one class per layout version (any other version gives no provider).
VERSOES_COM_CLASSE = {
    "Abaco": {"1.00", "1.01", "2.04"}, "Actcon": {"2.01", "2.02"}, "Betha": {"1.00", "2.02"},
    "DBSeller": {"1.00", "2.04"}, "DSF": {"1.00", "2.00", "2.03"}, "EL": {"1.00", "2.04"},
    "Etherium": {"2.03", "2.04"}, "fintelISS": {"2.00", "2.02"},
    "Infisc": {"1.00", "1.01", "2.01", "2.03"}, "IPM": {"1.00", "1.01", "2.04"},
    "ISSNet": {"1.00", "2.04"}, "Pronim": {"1.00", "2.02", "2.03"}, "RLZ": {"1.00", "2.03"},
    "SigCorp": {"2.03", "2.04"}, "SigISS": {"1.00", "1.03"}, "SilTecnologia": {"1.00", "2.03"},
    "SimplISS": {"1.00", "2.03"}, "SmarAPD": {"1.00", "2.03", "2.04"},
    "Tinus": {"1.00", "1.01", "1.02"}, "Tiplan": {"1.00", "2.03"},
    "VersaTecnologia": {"2.00", "2.01", "2.02"}, "WebISS": {"1.00", "2.02"},
}
# The layout a single-class provider's class speaks, where its name says it.
VERSAO_DA_CLASSE = {
    "ABase": "2.01", "Adm": "2.01", "ADPM": "2.03", "AEG": "2.02", "Asten": "2.02",
    "Centi": "2.02", "Citta": "2.03", "Coplan": "2.01", "CTA": "2.00", "DataSmart": "2.02",
    "DeISS": "2.03", "Desenvolve": "2.03", "Digifred": "2.00", "EloTech": "2.03",
    "eReceita": "2.02", "Fiorilli": "2.00", "Fisco": "2.03", "Futurize": "2.02",
    "GestaoISS": "2.02", "Giss": "2.04", "GovDigital": "2.00", "iiBrasil": "2.04",
    "ISSCamacari": "2.01", "ISSDigital": "2.00", "ISSe": "2.01", "ISSGoiania": "2.00",
    "ISSJoinville": "2.04", "ISSPortoVelho": "2.00", "ISSVitoria": "2.00", "Libre": "2.04",
    "Link3": "2.00", "MegaSoft": "2.00", "Mitra": "2.00", "ModernizacaoPublica": "2.02",
    "NEAInformatica": "2.00", "NotaInteligente": "2.00", "Prodata": "2.01",
    "PublicSoft": "2.03", "Saatri": "2.01", "SafeWeb": "2.00", "SH3": "2.00", "Siam": "2.00",
    "SiapNet": "2.00", "SiapSistemas": "2.03", "Sigep": "2.00", "Sintese": "2.04",
    "SisPMJP": "2.02", "Sistemas4R": "2.00", "SSInformatica": "2.03", "Sudoeste": "2.02",
    "SysISS": "2.02", "SystemPro": "2.01", "TcheInfo": "2.04", "Tecnos": "2.01",
    "Tributus": "2.04", "Virtual": "2.02",
}

# Cities whose version has no class, and whose nearest version with a class speaks another layout
# than theirs: left without a provider (the lookup then says so), for the reason given.
SEM_CLASSE_PROXIMA = {
    "3506003": "SmarAPD 1.01 is the national DPS layout on SmarAPD's own service, which no class "
               "of SmarAPD speaks",
}

# Labels whose data says another provider than their name: every address the data gives for
# SIGCORP is a sigiss_ws.php service (the protocol of SigISS, which has classes for the version
# tags 0.00 and 1.03 found; SigCorp has classes for 2.03 and 2.04 only).
PROVEDOR_DO_ROTULO = {"SIGCORP": "SigISS"}
# Cities labelled with a provider family whose own file points at the city's own host, which
# the system serves with a provider made for that city.
PROVEDOR_DA_CIDADE = {
    "2304400": "ISSFortaleza",  # GINFES layout on iss.fortaleza.ce.gov.br
    "2611606": "ISSRecife",  # TIPLAN label; nfse.recife.pe.gov.br/WSNacional
}
# Files shared by every city of a label (the cities are not named in them).
ARQUIVO_COMPARTILHADO = {"BETHA": "Betha.xml", "GINFES": "Ginfes.xml"}
# Placeholders of the REST services of the DPS layout that some files carry beside their own
# layout; such a block is taken only when the file has no other.
MARCAS_DPS = ("{chave}", "{chnfse}", "/sefinnacional/")

CABECALHO = """\
; Services table of the NFS-e: which provider serves each municipality, in which layout version,
; at which addresses, with which special parameters.
;
; Generated by gerar_tabela_servicos.py (beside this file) from data/ibge/municipios.csv and
; data/nfse/*.csv; do not edit by hand: change the data or the script and run it again. A table
; file beside the program (the configuration's IniServicos) replaces this one as a whole.
;
; [<IBGE code of the municipality>]  Nome, UF, Provedor (name without "pro"), Versao ("1.00" when
;     absent) and, when the city has addresses of its own, the service keys below.
; [<provider name>]  the addresses shared by the cities of that provider.
;
; Service keys: "Pro" (production) or "Hom" (homologation) + Recepcionar, ConsultarSituacao,
; ConsultarLote, ConsultarNFSeRps, ConsultarNFSe, CancelarNFSe, GerarNFSe, RecepcionarSincrono,
; SubstituirNFSe, AbrirSessao, FecharSessao, GerarToken, EnviarEvento, ConsultarEvento,
; ConsultarDFe, ConsultarParam, ConsultarNFSePorFaixa, ConsultarNFSeServicoPrestado,
; ConsultarNFSeServicoTomado (an absent key takes the address of Recepcionar); LinkURL, NameSpace,
; XMLNameSpace, SoapAction. A city section without its own Recepcionar of an environment takes
; that environment's addresses from its provider's section.
;
; LinkURL placeholders: %NumeroNFSe%, %CodVerif%, %CodVerifSoAlfanum%, %Cnpj%, %InscMunic%,
; %ChaveAcesso%, %ValorServico%, %xMunicipio%, %DataEmissao:<format>%.
;
; Params: key:value pairs separated by "|", several values separated by ",", a flag written as
; "key:" with no value. Keys in use: ResponseTag, AliasCidade, CodigoCidade,
; NomeTagAtividadeEconomica, NaoGerarTag, GerarTag, NaoDividir100, Dividir100, Assinar (AssRps,
; AssLoteRps, AssConsultarSituacao, AssConsultarLote, AssConsultarNFSeRps, AssConsultarNFSe,
; AssCancelarNFSe, AssRpsGerarNFSe, AssLoteGerarNFSe, AssRpsSubstituirNFSe, AssSubstituirNFSe,
; AssAbrirSessao, AssFecharSessao), VersaoArquivo, VersaoImpressao, NaoFormatarItemServico,
; FormatarItemServico, NaoGerarGrupoRps, GerarGrupoRps, URLProducao, URLHomologacao, DataEmissao,
; SolicitarCancelamento, Aliquota4Casas, FormatoData (NFSeDDMMAAAA, NFSeMMDDAAAA, RpsDDMMAAAA,
; RpsMMDDAAAA, CompDDMMAAAA, CompMMDDAAAA, CancDDMMAAAA, CancMMDDAAAA; dates default to year,
; month, day).
;
; Where the provider comes from: a label of the client library's Config.xml or of the Uninfe list
; (both 2026) that names a provider of the system; else PadraoNacional for a municipality that
; issues through the national emitter (Receita Federal's adhesion list of 2026-11-10); else a
; label that only a table of 2018-2020 gives (marked in the section); else none. The addresses
; are those the libraries configure, not checked against the providers.
"""


def falhar(msg):
    sys.stderr.write("gerar_tabela_servicos: " + msg + "\n")
    sys.exit(2)


def ler_csv(*partes):
    with open(os.path.join(DADOS, *partes), encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


def nome_de_arquivo(texto):
    """The name a configuration file gives a municipality: no accents, blanks or punctuation."""
    texto = unicodedata.normalize("NFKD", texto)
    texto = "".join(c for c in texto if not unicodedata.combining(c))
    return re.sub(r"[^A-Za-z]", "", texto).lower()


def valores_da_enumeracao():
    with open(ENUMERACAO, encoding="utf-8") as f:
        corpo = re.search(r"enum class TnfseProvedor[^{]*\{([^}]*)\}", f.read())
    if not corpo:
        falhar("enumeração TnfseProvedor não encontrada em " + ENUMERACAO)
    nomes = re.findall(r"\bpro(\w+)", corpo.group(1))
    return {n.lower(): n for n in nomes if n != "Nenhum"}


def versao_da_tabela(provedor, bruta):
    """The table's version text for a version tag of the data, or None when it has none."""
    v = bruta.strip()
    if re.fullmatch(r"\d", v):
        v += ".00"  # the older tables write "1" for 1.00
    if v == "0.00":
        v = "1.00"  # the library's tag of the sigiss_ws services
    if provedor == "IPM" and v in ("1.20", "2.80"):
        v = "1.01"  # the REST upload with HTTP Basic authentication of the atende.net hosts
    return v if v in VERSOES else None


def tem_classe(provedor, versao):
    if provedor in VERSOES_COM_CLASSE:
        return versao in VERSOES_COM_CLASSE[provedor]
    return True


def versao_mais_proxima(provedor, versao):
    """The version with a class of a versioned provider nearest to versao in the list of
    versions; of two as near, the lower (the layout whose elements the other one extends)."""
    i = VERSOES.index(versao)
    return min(VERSOES_COM_CLASSE[provedor], key=lambda v: (abs(VERSOES.index(v) - i), v))


def enderecos(linhas):
    """{'Pro'|'Hom': {key: url}} of rows (servico, ambiente, url); keys equal to Recepcionar
    are left out, as the lookup gives them that address."""
    resultado = {}
    for prefixo, ambiente in (("Pro", "producao"), ("Hom", "homologacao")):
        por_chave = collections.OrderedDict()
        todos = None
        for servico, amb, url in linhas:
            if amb != ambiente or not url:
                continue
            for nome in servico.split(";"):
                if nome == "*":
                    todos = todos or url
                elif nome in SERVICO_DA_FONTE:
                    por_chave.setdefault(SERVICO_DA_FONTE[nome], url)
        if todos is None and not por_chave:
            continue
        if todos is not None:
            recepcionar = por_chave.get("Recepcionar", todos)
        elif "Recepcionar" in por_chave:
            recepcionar = por_chave["Recepcionar"]
        else:
            contagem = collections.Counter(por_chave.values())
            recepcionar = max(por_chave.values(), key=lambda u: contagem[u])
        chaves = {"Recepcionar": recepcionar}
        for chave in SERVICOS[1:]:
            url = por_chave.get(chave, todos if todos is not None else recepcionar)
            if url != recepcionar:
                chaves[chave] = url
        resultado[prefixo] = chaves
    return resultado


def escolher_bloco(provedor, blocos):
    """The version block of a configuration file to use: {tag: rows} -> tag."""
    tags = list(blocos)
    if len(tags) > 1:
        proprios = [t for t in tags
                    if not any(m in url.lower() for _, _, url in blocos[t] for m in MARCAS_DPS)]
        tags = proprios or tags
    preferida = VERSAO_DA_CLASSE.get(provedor, "1.00")

    def ordem(tag):
        v = versao_da_tabela(provedor, tag)
        com_producao = any(amb == "producao" for _, amb, _ in blocos[tag])
        if provedor in VERSOES_COM_CLASSE:
            fala = v is not None and tem_classe(provedor, v)
        else:
            fala = v == preferida
        return (fala, com_producao, tag)

    return max(tags, key=ordem)


class Municipio:
    def __init__(self, codigo, nome, uf):
        self.codigo, self.nome, self.uf = codigo, nome, uf
        self.provedor = ""
        self.versao = None
        self.enderecos = {}
        self.params = ""
        self.comentario = ""


def main():
    verificar = "--verificar" in sys.argv[1:]
    enum = valores_da_enumeracao()

    def valor(nome):
        if nome.lower() not in enum:
            falhar("provedor sem valor em TnfseProvedor: " + nome)
        return enum[nome.lower()]

    ibge = ler_csv("ibge", "municipios.csv")
    if len(ibge) != MUNICIPIOS or len({r["codigo_ibge"] for r in ibge}) != MUNICIPIOS:
        falhar("data/ibge/municipios.csv não tem os %d municípios" % MUNICIPIOS)
    adesao = {r["codigo_ibge"]: r for r in ler_csv("nfse", "municipios_nfse.csv")}
    if set(adesao) != {r["codigo_ibge"] for r in ibge}:
        falhar("data/nfse/municipios_nfse.csv não cobre a lista do IBGE")
    rotulos = {r["rotulo"]: r for r in ler_csv("nfse", "provedores_rotulos.csv")}

    def provedor_do_rotulo(rotulo):
        if rotulo in PROVEDOR_DO_ROTULO:
            return valor(PROVEDOR_DO_ROTULO[rotulo])
        nome = rotulos[rotulo]["nome_padrao"]
        return valor(nome[3:]) if nome else ""

    # Configuration files read: {file: (label, {tag: [(servico, ambiente, url)]})}.
    arquivos = collections.OrderedDict()
    for r in ler_csv("nfse", "provedores_enderecos.csv"):
        rotulo, blocos = arquivos.setdefault(r["arq_config"], (r["rotulo"], {}))
        blocos.setdefault(r["versao"], []).append((r["servico"], r["ambiente"], r["url"]))
    por_nome = {nome_de_arquivo(r["nome"]) + r["uf"].lower(): r["codigo_ibge"] for r in ibge}
    arquivo_da_cidade = {}
    for arquivo, (rotulo, _) in arquivos.items():
        codigo = por_nome.get(nome_de_arquivo(arquivo[:-4]))
        if codigo:
            arquivo_da_cidade[codigo] = arquivo
        elif rotulo not in ARQUIVO_COMPARTILHADO and rotulo != "NACIONAL":
            falhar("arquivo sem município: " + arquivo)

    # Older tables: {(code, label): (version tag, rows, extra)}.
    outras = {}
    for r in ler_csv("nfse", "enderecos_outras_fontes.csv"):
        tag, linhas, extra = outras.setdefault((r["codigo_ibge"], r["rotulo"]), (r["versao"], [], {}))
        if r["ambiente"]:
            linhas.append((r["servico"], r["ambiente"], r["url"]))
        for par in filter(None, r["extra"].split(";")):
            chave, _, v = par.partition("=")
            extra[chave] = v

    municipios = [Municipio(r["codigo_ibge"], r["nome"], r["uf"])
                  for r in sorted(ibge, key=lambda r: r["codigo_ibge"])]
    versoes_vistas = collections.defaultdict(collections.Counter)
    sem_valor = collections.Counter()
    for m in municipios:
        a = adesao[m.codigo]
        rotulo = a["provedor"]
        nacional = a["adesao_nacional"] == "2"
        atual = bool(FONTES_ATUAIS & set(a["fonte"].split(";")))
        prov = ""
        if rotulo:
            prov = PROVEDOR_DA_CIDADE.get(m.codigo) or provedor_do_rotulo(rotulo)
            if not prov:
                sem_valor[rotulo] += 1
                m.comentario = "; Provider label %s: no provider of the system bears it" % rotulo
            elif not atual:
                if nacional:
                    m.comentario = ("; A table of 2018-2020 names %s; the municipality now "
                                    "issues through the national emitter" % rotulo)
                    prov = ""
                else:
                    m.comentario = "; Provider %s named only by a table of 2018-2020" % rotulo
        if not prov:
            m.provedor = "PadraoNacional" if nacional else ""
            continue
        m.provedor = prov

        # Addresses and version: the city's own file, else the label's shared file, else the
        # older table of that label.
        arquivo = arquivo_da_cidade.get(m.codigo)
        if arquivo and arquivos[arquivo][0] != rotulo:
            arquivo = None
        if not arquivo and rotulo in ARQUIVO_COMPARTILHADO:
            arquivo = ARQUIVO_COMPARTILHADO[rotulo]
        fonte = outras.get((m.codigo, rotulo))
        if arquivo:
            blocos = arquivos[arquivo][1]
            # the version an older table gives the city, when the file has that block
            preferida = versao_da_tabela(prov, fonte[0]) if fonte else None
            tags = [t for t in blocos if preferida and versao_da_tabela(prov, t) == preferida]
            tag = tags[0] if tags else escolher_bloco(prov, blocos)
            m.versao = versao_da_tabela(prov, tag)
            m.enderecos = enderecos(blocos[tag])
        elif fonte:
            m.versao = versao_da_tabela(prov, fonte[0])
            m.enderecos = enderecos(fonte[1])
        if m.codigo in PROVEDOR_DA_CIDADE:
            m.versao = None  # the label's version tag, not that of the city's provider
        if fonte and prov == "Equiplano" and fonte[2].get("entidade"):
            m.params = "CodigoCidade:" + fonte[2]["entidade"]
        if m.versao:
            versoes_vistas[prov][m.versao] += 1

    # Provider sections: per environment, the addresses most of a provider's cities share.
    secoes = collections.OrderedDict()
    secoes["PadraoNacional"] = collections.OrderedDict([
        ("ProRecepcionar", "https://sefin.nfse.gov.br/SefinNacional"),
        ("ProConsultarParam", "https://adn.nfse.gov.br"),
        ("ProConsultarDFe", "https://adn.nfse.gov.br"),
        ("ProLinkURL", "https://www.nfse.gov.br/ConsultaPublica/?tpc=1&chave=%ChaveAcesso%"),
        ("HomRecepcionar", "https://sefin.producaorestrita.nfse.gov.br/SefinNacional"),
        ("HomConsultarParam", "https://adn.producaorestrita.nfse.gov.br"),
        ("HomConsultarDFe", "https://adn.producaorestrita.nfse.gov.br"),
        ("HomLinkURL",
         "https://www.producaorestrita.nfse.gov.br/ConsultaPublica/?tpc=1&chave=%ChaveAcesso%"),
    ])
    da_secao = {}
    por_provedor = collections.defaultdict(list)
    for m in municipios:
        if m.provedor and m.provedor != "PadraoNacional":
            por_provedor[m.provedor].append(m)
    for prov in sorted(por_provedor, key=str.lower):
        cidades = por_provedor[prov]
        secao = collections.OrderedDict()
        for prefixo in ("Pro", "Hom"):
            grupos = collections.Counter(
                (m.versao, tuple(sorted(m.enderecos[prefixo].items())))
                for m in cidades if prefixo in m.enderecos)
            if not grupos:
                continue
            (versao, itens), vezes = max(grupos.items(), key=lambda g: (g[1], g[0][0] or ""))
            # A city without addresses of its own would take these: not when it speaks another
            # version (no address is better than one of another layout).
            alheias = [m for m in cidades if prefixo not in m.enderecos and m.versao
                       and m.versao != versao]
            if vezes < 2 or alheias:
                continue
            for m in cidades:
                if m.enderecos.get(prefixo) and tuple(sorted(m.enderecos[prefixo].items())) == itens:
                    del m.enderecos[prefixo]
            ordem = {c: i for i, c in enumerate(SERVICOS)}
            for chave, url in sorted(itens, key=lambda kv: ordem[kv[0]]):
                secao[prefixo + chave] = url
            da_secao.setdefault(prov, versao)
        if secao:
            secoes[prov] = secao

    # A city without a version of its own takes the one of its provider's section, else the one
    # most of its provider's cities have (a layout with a class for that provider), else the
    # layout of the provider's class.
    for prov, cidades in por_provedor.items():
        vistas = [v for v, _ in versoes_vistas[prov].most_common() if tem_classe(prov, v)]
        padrao = da_secao.get(prov) or (vistas[0] if vistas else VERSAO_DA_CLASSE.get(prov))
        for m in cidades:
            if not m.versao:
                m.versao = padrao
            # a version without a class would select no provider at all
            versao = m.versao or "1.00"
            if tem_classe(prov, versao):
                continue
            if m.codigo in SEM_CLASSE_PROXIMA:
                m.comentario = ("; %s %s has no class: left without a provider (see the list "
                                "at the top)" % (prov, versao))
                m.provedor, m.versao, m.enderecos, m.params = "", None, {}, ""
                continue
            m.versao = versao_mais_proxima(prov, versao)
            m.comentario = "; %s has no class for version %s: its nearest, %s" % (
                prov, versao, m.versao)

    texto = escrever(municipios, secoes, sem_valor)
    if verificar:
        with open(SAIDA, encoding="utf-8", newline="") as f:
            atual = f.read()
        if atual != texto:
            antes, depois = atual.splitlines(), texto.splitlines()
            for i, (x, y) in enumerate(zip(antes, depois)):
                if x != y:
                    break
            else:
                i = min(len(antes), len(depois))
            sys.stderr.write("A tabela de serviços não é a que os dados dão (linha %d):\n"
                             "  na tabela: %s\n  dos dados: %s\nRode %s.\n" % (
                                 i + 1, antes[i] if i < len(antes) else "(fim)",
                                 depois[i] if i < len(depois) else "(fim)",
                                 os.path.relpath(__file__, RAIZ)))
            sys.exit(1)
        return
    with open(SAIDA + ".tmp", "w", encoding="utf-8", newline="") as f:
        f.write(texto)
    os.replace(SAIDA + ".tmp", SAIDA)


def comentario(texto):
    """A text as comment lines of at most 100 characters."""
    linhas, linha = [], ";"
    for palavra in texto.split(" "):
        if len(linha) + 1 + len(palavra) > 100:
            linhas.append(linha)
            linha = ";"
        linha += " " + palavra.replace("\u00a0", " ")
    return linhas + [linha]


def escrever(municipios, secoes, sem_valor):
    com_provedor = [m for m in municipios if m.provedor]
    nacional = sum(1 for m in com_provedor if m.provedor == "PadraoNacional")
    municipais = {m.provedor for m in com_provedor} - {"PadraoNacional"}
    linhas = [CABECALHO.rstrip("\n"), ";"]
    linhas += comentario(
        "%d municipalities, %d with a provider: %d through the national standard, %d through "
        "%d municipal providers." % (len(municipios), len(com_provedor), nacional,
                                     len(com_provedor) - nacional, len(municipais)))
    if sem_valor:
        linhas += comentario(
            "Labels of the data that name no provider of the system (municipalities): " +
            ", ".join("%s\u00a0%d" % (r, n) for r, n in sorted(sem_valor.items())) + ".")
    fora = [m for m in municipios if m.codigo in SEM_CLASSE_PROXIMA]
    if fora:
        linhas += comentario(
            "Municipalities left without a provider, their version having no class and the "
            "nearest one speaking another layout: " +
            "; ".join("%s %s (%s)" % (m.codigo, m.nome, SEM_CLASSE_PROXIMA[m.codigo])
                      for m in fora) + ".")
    for nome, chaves in secoes.items():
        linhas.append("")
        linhas.append("[%s]" % nome)
        linhas.extend("%s=%s" % kv for kv in chaves.items())
    for m in municipios:
        linhas.append("")
        linhas.append("[%s]" % m.codigo)
        if m.comentario:
            linhas.append(m.comentario)
        linhas.append("Nome=" + m.nome)
        linhas.append("UF=" + m.uf)
        linhas.append("Provedor=" + m.provedor)
        if m.provedor and m.provedor != "PadraoNacional" and m.versao:
            linhas.append("Versao=" + m.versao)
        for prefixo in ("Pro", "Hom"):
            for chave, url in m.enderecos.get(prefixo, {}).items():
                linhas.append("%s%s=%s" % (prefixo, chave, url))
        if m.params:
            linhas.append("Params=" + m.params)
    return "\n".join(linhas) + "\n"


if __name__ == "__main__":
    main()
