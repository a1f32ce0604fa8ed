#!/usr/bin/env python3
"""Builds the CT-e service address table (INI) from the published SEFAZ endpoint lists.

Input: the folder data/sefaz/cte of the repository's reference data (wscte_4.00_mod57.xml,
wscte_4.00_mod64.xml, wscte_4.00_mod67.xml, autorizadores.json).
Output: the INI text the DF-e core embeds (dfe/core/resources/ZUZaCTeServicos.ini).

Sections: <prefix>_<authoriser>_<P|H> with "<service>_<version>=<url>" keys, the prefix being the
component's document name (CTe, CTeOS, GTVe); a state served by a virtual authoriser holds
"Usar=<that authoriser's section>", and so do the contingency sections SVC-RS and SVC-SP, which
the virtual authorisers SVRS and SVSP serve. "WSDL" and "SoapAction" name the auxiliary sections
with each service's namespace and SOAP action (SOAP 1.2: the action is the namespace, "/" and the
method). GTV-e has no state map of its own in the source: it follows the CT-e's.

Usage: sefaz_cte_para_ini.py <sefaz/cte folder> <output.ini>
"""
import collections
import json
import os
import sys
import xml.etree.ElementTree as ET

UFS = ["AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB",
       "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"]
# model: (document name, source file, state map of autorizadores.json)
MODELOS = {"57": ("CTe", "wscte_4.00_mod57.xml", "57"),
           "67": ("CTeOS", "wscte_4.00_mod67.xml", "67"),
           "64": ("GTVe", "wscte_4.00_mod64.xml", "57")}
AMBIENTES = {"producao": "P", "homologacao": "H"}
# contingency section -> the virtual authoriser that serves it
CONTINGENCIA = {"SVC-RS": "SVRS", "SVC-SP": "SVSP"}
NS_WSDL = "http://www.portalfiscal.inf.br/cte/wsdl/"


def servico(prefixo, tag):
    """The table's service key of a source element of the model."""
    if tag == "CteRecepcao":
        return {"CTe": "CTeRecepcaoSinc", "CTeOS": "CTeRecepcaoOS", "GTVe": "CTeRecepcaoGTVe"}[prefixo]
    if tag == "CteRecepcaoEvento":
        return "RecepcaoEvento"
    return tag.replace("Cte", "CTe", 1)


def ler_lista(prefixo, caminho):
    """{authoriser: {env letter: [(service key, url, namespace, soap action)]}}"""
    lista = {}
    for uf in ET.parse(caminho).getroot().findall("UF"):
        por_amb = lista.setdefault(uf.findtext("sigla").strip(), {})
        for amb, letra in AMBIENTES.items():
            itens = por_amb.setdefault(letra, [])
            for el in uf.find(amb) if uf.find(amb) is not None else []:
                url = (el.text or "").strip()
                if not url:
                    continue
                if el.tag == "QRCode":
                    itens.append(("URL-QRCode", url, "", ""))
                    continue
                chave = servico(prefixo, el.tag) + "_" + "%.2f" % float(el.get("version"))
                ns = NS_WSDL + el.get("operation")
                itens.append((chave, url, ns, ns + "/" + el.get("method")))
    return lista


def main(pasta, saida):
    with open(os.path.join(pasta, "autorizadores.json"), encoding="utf-8") as f:
        autorizadores = json.load(f)
    enderecos = collections.OrderedDict()
    auxiliares = collections.OrderedDict()
    for modelo, (prefixo, arquivo, mapa_json) in MODELOS.items():
        lista = ler_lista(prefixo, os.path.join(pasta, arquivo))
        mapa = autorizadores[mapa_json]
        for letra in ("P", "H"):
            pendentes = []
            for aut in sorted(lista):
                itens = lista[aut][letra]
                if not itens:
                    continue
                dono = prefixo + "_" + aut + "_" + letra
                enderecos[dono] = [(k, u) for k, u, _, _ in itens]
                pendentes.append((dono, [(k, ns) for k, _, ns, _ in itens if ns],
                                  [(k, sa) for k, _, _, sa in itens if sa]))
            for uf in UFS:
                aut = mapa.get(uf)
                if aut is None:
                    raise SystemExit("estado sem autorizador para o modelo %s: %s" % (modelo, uf))
                if aut == uf:
                    continue
                enderecos[prefixo + "_" + uf + "_" + letra] = [("Usar", prefixo + "_" + aut + "_" + letra)]
            for secao, aut in CONTINGENCIA.items():
                enderecos[prefixo + "_" + secao + "_" + letra] = [("Usar", prefixo + "_" + aut + "_" + letra)]
            # one shared namespace and action section per model and environment; an authoriser
            # that differs gets its own (the lookup reads only the section it is pointed to)
            for indice, tipo in ((1, "WSDL"), (2, "SoapAction")):
                contagem = collections.defaultdict(collections.Counter)
                for p in pendentes:
                    for k, v in p[indice]:
                        contagem[k][v] += 1
                comum = sorted((k, c.most_common(1)[0][0]) for k, c in contagem.items())
                nome_comum = tipo.upper() + "_" + prefixo + "_" + letra
                auxiliares[nome_comum] = comum
                for p in pendentes:
                    proprio = dict(comum)
                    nome = nome_comum
                    if any(proprio[k] != v for k, v in p[indice]):
                        nome = tipo.upper() + "_" + p[0]
                        auxiliares[nome] = sorted(p[indice])
                    if p[indice]:
                        enderecos[p[0]].append((tipo, nome))
    linhas = [
        "; Service address table of the CT-e (model 57), CT-e OS (67) and GTV-e (64), layout 4.00.",
        "; Generated by dfe/core/tools/sefaz_cte_para_ini.py from the published SEFAZ endpoint lists;",
        "; do not edit by hand: change the script or its input and run it again.",
    ]
    for nome in sorted(enderecos):
        linhas += ["", "[" + nome + "]"] + [k + "=" + v for k, v in enderecos[nome]]
    for nome, itens in auxiliares.items():
        linhas += ["", "[" + nome + "]"] + [k + "=" + v for k, v in itens]
    with open(saida, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(linhas) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
