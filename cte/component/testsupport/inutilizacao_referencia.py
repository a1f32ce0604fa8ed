#!/usr/bin/env python3
"""An independent referee of a CT-e number-voiding request (inutCTe).

Reads the request (a file holding inutCTe, bare or inside procInutCTe), rebuilds the voiding's
identifier from its own fields ("ID" + cUF + CNPJ + mod + serie (3) + nCTIni (9) + nCTFin (9)),
checks the CNPJ's two check digits by modulus 11 and the shape of each field, and prints one
line: "ok <ID>" when everything holds, else "erro: <what>" (exit status 1).

Usage: inutilizacao_referencia.py <file>
"""
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.portalfiscal.inf.br/cte}"


def digito_mod11(numeros, pesos):
    soma = sum(int(n) * p for n, p in zip(numeros, pesos))
    resto = soma % 11
    return 0 if resto < 2 else 11 - resto


def cnpj_valido(cnpj):
    if len(cnpj) != 14 or not cnpj.isdigit() or len(set(cnpj)) == 1:
        return False
    p1 = [5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2]
    p2 = [6] + p1
    d1 = digito_mod11(cnpj[:12], p1)
    d2 = digito_mod11(cnpj[:12] + str(d1), p2)
    return cnpj[12:] == "%d%d" % (d1, d2)


def main():
    raiz = ET.parse(sys.argv[1]).getroot()
    inut = raiz if raiz.tag == NS + "inutCTe" else raiz.find(NS + "inutCTe")
    if inut is None:
        return "erro: sem inutCTe"
    inf = inut.find(NS + "infInut")
    campo = {e.tag[len(NS):]: (e.text or "") for e in inf}
    formatos = {"tpAmb": (1, 1), "cUF": (2, 2), "ano": (1, 2), "CNPJ": (14, 14), "mod": (2, 2),
                "serie": (1, 3), "nCTIni": (1, 9), "nCTFin": (1, 9)}
    for nome, (minimo, maximo) in formatos.items():
        v = campo.get(nome, "")
        if not v.isdigit() or not minimo <= len(v) <= maximo:
            return "erro: campo %s inválido: %r" % (nome, v)
    if campo.get("xServ") != "INUTILIZAR":
        return "erro: xServ"
    if not 15 <= len(campo.get("xJust", "")) <= 255:
        return "erro: xJust"
    if not cnpj_valido(campo["CNPJ"]):
        return "erro: dígitos do CNPJ"
    if int(campo["nCTFin"]) < int(campo["nCTIni"]):
        return "erro: faixa invertida"
    esperado = "ID%s%s%s%03d%09d%09d" % (campo["cUF"], campo["CNPJ"], campo["mod"],
                                         int(campo["serie"]), int(campo["nCTIni"]),
                                         int(campo["nCTFin"]))
    if inf.get("Id") != esperado:
        return "erro: Id %s, esperado %s" % (inf.get("Id"), esperado)
    return "ok " + esperado


if __name__ == "__main__":
    r = main()
    print(r)
    sys.exit(0 if r.startswith("ok ") else 1)
