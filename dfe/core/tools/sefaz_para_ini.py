#!/usr/bin/env python3
"""Builds the NF-e/NFC-e service address table (INI) from the published SEFAZ endpoint lists.

Input: the folder data/sefaz/nfe of the repository's reference data (wsnfe_4.00_mod55.xml,
wsnfe_4.00_mod65.xml, autorizadores.json, uri_consulta_nfce.json, wsae_nfce.json).
Output: the INI text the DF-e core embeds (dfe/core/resources/ZUZaNFeServicos.ini).

Sections: <model>_<authoriser>_<P|H> with "<service>_<version>=<url>" keys; a state served by a
shared authoriser holds "Usar=<that authoriser's section>" (plus its own NFC-e consultation pages);
"WSDL" and "SoapAction" name the auxiliary sections with each service's namespace and SOAP action.

Usage: sefaz_para_ini.py <sefaz/nfe folder> <output.ini>
"""
import collections
import json
import os
import sys
import xml.etree.ElementTree as ET

UFS = ["AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB",
       "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"]
MODELOS = {"55": ("NFe", "wsnfe_4.00_mod55.xml"), "65": ("NFCe", "wsnfe_4.00_mod65.xml")}
AMBIENTES = {"producao": "P", "homologacao": "H"}
# Authoriser names of the source and of the table.
AUTORIZADOR = {"SVCAN": "SVC-AN", "SVCRS": "SVC-RS"}
# Element names of the source that the table knows under another service name.
SERVICO = {"RecepcaoEPEC": "EventoEPEC", "CscNFCe": "AdministrarCSCNFCe",
           "NfeDistribuicaoDFe": "NFeDistribuicaoDFe"}
NS_WSDL = "http://www.portalfiscal.inf.br/nfe/wsdl/"


def autorizador(nome):
    return AUTORIZADOR.get(nome, nome)


def ler_lista(caminho):
    """{authoriser: {env letter: [(service key, url, namespace, soap action)]}}"""
    raiz = ET.parse(caminho).getroot()
    lista = {}
    for uf in raiz.findall("UF"):
        sigla = autorizador(uf.findtext("sigla").strip())
        por_amb = lista.setdefault(sigla, {})
        for amb, letra in AMBIENTES.items():
            bloco = uf.find(amb)
            itens = por_amb.setdefault(letra, [])
            if bloco is None:
                continue
            for el in bloco:
                url = (el.text or "").strip()
                if not url:
                    continue  # the authoriser does not offer this service
                if el.tag == "NfeConsultaQR":
                    # the public QR-code page: one address, looked up by its bare name
                    itens.append(("URL-QRCode", url, "", ""))
                    continue
                nome = SERVICO.get(el.tag, el.tag)
                versao = "%.2f" % float(el.get("version"))
                ns = NS_WSDL + el.get("operation")
                itens.append((nome + "_" + versao, url, ns, ns + "/" + el.get("method")))
    return lista


def main(pasta, saida):
    with open(os.path.join(pasta, "autorizadores.json"), encoding="utf-8") as f:
        autorizadores = json.load(f)
    with open(os.path.join(pasta, "uri_consulta_nfce.json"), encoding="utf-8") as f:
        consulta_nfce = json.load(f)
    with open(os.path.join(pasta, "wsae_nfce.json"), encoding="utf-8") as f:
        wsae = json.load(f)

    pendentes = []  # (address section, kind, items) resolved once every authoriser is read

    enderecos = collections.OrderedDict()
    for modelo, (prefixo, arquivo) in MODELOS.items():
        lista = ler_lista(os.path.join(pasta, arquivo))
        mapa = autorizadores[modelo]
        for letra in ("P", "H"):
            amb_json = "1" if letra == "P" else "2"
            # the authorisers themselves (shared ones first, then the states with their own)
            proprios = sorted(a for a in lista if a not in UFS or mapa.get(a) == a)
            for aut in proprios:
                itens = lista[aut][letra]
                servicos = [(k, u) for k, u, _, _ in itens]
                wsdl = [(k, ns) for k, _, ns, _ in itens if ns]
                soap = [(k, sa) for k, _, _, sa in itens if sa]
                if aut == "SP" and prefixo == "NFCe":
                    for nome, dados in wsae.get("SP", {}).items():
                        if isinstance(dados, dict) and amb_nome(letra) in dados:
                            k = nome + "_" + "%.2f" % float(wsae["SP"]["versao"])
                            servicos.append((k, dados[amb_nome(letra)]))
                            ns = NS_WSDL + dados["operation"]
                            wsdl.append((k, ns))
                            soap.append((k, ns + "/" + dados["method"]))
                if prefixo == "NFCe" and aut in UFS and aut in consulta_nfce[amb_json]:
                    servicos.append(("URL-ConsultaNFCe", consulta_nfce[amb_json][aut]))
                entradas = list(servicos)
                dono = prefixo + "_" + aut + "_" + letra
                enderecos[dono] = entradas
                if wsdl:
                    pendentes.append((dono, "WSDL", wsdl))
                if soap:
                    pendentes.append((dono, "SoapAction", soap))
            # states served by a shared authoriser
            for uf in UFS:
                aut = mapa.get(uf)
                if aut is None:
                    raise SystemExit("estado sem autorizador para o modelo %s: %s" % (modelo, uf))
                if aut == uf:
                    continue
                entradas = [("Usar", prefixo + "_" + autorizador(aut) + "_" + letra)]
                if prefixo == "NFCe":
                    for k, u, _, _ in lista.get(uf, {}).get(letra, []):
                        if k == "URL-QRCode":
                            entradas.append((k, u))
                    if uf in consulta_nfce[amb_json]:
                        entradas.append(("URL-ConsultaNFCe", consulta_nfce[amb_json][uf]))
                enderecos[prefixo + "_" + uf + "_" + letra] = entradas

    # One shared section per kind with the value most authorisers use for each service; an
    # authoriser that differs in any of its services gets a section of its own (the lookup reads
    # only the section it is pointed to).
    secoes = collections.OrderedDict()
    for tipo, prefixo_secao in (("WSDL", "WSDL_V4"), ("SoapAction", "SOAP_V4")):
        contagem = collections.defaultdict(collections.Counter)
        for _, t, itens in pendentes:
            if t == tipo:
                for k, v in itens:
                    contagem[k.upper()][v] += 1
        comum = {k: c.most_common(1)[0][0] for k, c in contagem.items()}
        secoes[prefixo_secao] = sorted(comum.items())
        proprias = {}
        for dono, t, itens in pendentes:
            if t != tipo:
                continue
            if all(comum[k.upper()] == v for k, v in itens):
                nome = prefixo_secao
            else:
                chave = tuple(sorted(itens))
                if chave not in proprias:
                    proprias[chave] = prefixo_secao + "_" + dono
                    secoes[proprias[chave]] = sorted(itens)
                nome = proprias[chave]
            enderecos[dono].append((tipo, nome))
        # keys of the shared section are written in upper case; the lookup ignores case
    linhas = [
        "; Service address table of the NF-e (model 55) and NFC-e (model 65).",
        "; Generated by dfe/core/tools/sefaz_para_ini.py from the published SEFAZ endpoint lists;",
        "; do not edit by hand: change the script or its input and run it again.",
    ]
    for nome in sorted(enderecos):
        linhas.append("")
        linhas.append("[" + nome + "]")
        linhas.extend(k + "=" + v for k, v in enderecos[nome])
    for nome, itens in secoes.items():
        linhas.append("")
        linhas.append("[" + nome + "]")
        linhas.extend(k + "=" + v for k, v in itens)
    with open(saida, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(linhas) + "\n")


def amb_nome(letra):
    return "producao" if letra == "P" else "homologacao"


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
