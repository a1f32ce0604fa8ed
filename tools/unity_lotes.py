#!/usr/bin/env python3
"""Groups a target's units into unity batches (tessaly_unity_order in cmake/Tessaly.cmake).

usage: unity_lotes.py <batch size> <source root> <file>...
prints one line per file, "<batch>|<file>" in the order the batch includes them, or "-|<file>"
for a unit compiled alone.

A batch compiles its units one after the other in one compiler run, so what a unit keeps to
itself (an anonymous namespace, a static, a file-scope using-directive or macro) is seen by the
units after it. Two units share a batch only when neither keeps to itself a name the other one
writes anywhere: a clash would stop the build, and worse, a call of the later unit could reach
the earlier unit's private function of the same name (an overload that fits better) and change
what the program does without a word. A unit's file-scope using-directive (or a macro it does
not #undef) would reach the units after it, and meet the names of the headers the units before
it include: such a unit is compiled alone (a `namespace x {` block or a using-declaration of the
names it needs lets it join a batch). Two units that bring a name by the same using-declaration
(or using-enum-declaration) in the same namespace mean one entity by it, and may meet. The NF-e,
CT-e and NFS-e families declare names of their own alike, and a unit sees the headers of the units before it: units share a batch only when
their includes reach the same families. The names are read from the text (no compiler), generously: a name wrongly
taken for private only makes a batch smaller.
"""
import os
import re
import sys

# macros of the libraries that stand where a function name would (TEST_F(Suite, Name) {...})
MACROS = {
    "TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P", "TYPED_TEST_SUITE",
    "TYPED_TEST_SUITE_P", "REGISTER_TYPED_TEST_SUITE_P", "INSTANTIATE_TEST_SUITE_P",
    "INSTANTIATE_TYPED_TEST_SUITE_P", "GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST",
    "MATCHER", "MATCHER_P", "MATCHER_P2", "MATCHER_P3", "ACTION", "ACTION_P", "ACTION_P2",
    "MOCK_METHOD", "Q_DECLARE_METATYPE", "Q_OBJECT", "Q_GADGET", "Q_ENUM", "Q_DECLARE_FLAGS",
    "Q_DECLARE_OPERATORS_FOR_FLAGS",
}
KEYWORDS = {
    "alignas", "alignof", "auto", "bool", "char", "const", "constexpr", "consteval",
    "constinit", "decltype", "double", "enum", "explicit", "extern", "float", "friend",
    "inline", "int", "long", "noexcept", "operator", "return", "short", "signed", "sizeof",
    "static", "static_assert", "struct", "class", "template", "thread_local", "typename",
    "union", "unsigned", "using", "virtual", "void", "volatile", "namespace", "typedef",
    "requires", "final", "override", "default", "delete", "new", "this", "true", "false",
    "nullptr", "if", "for", "while", "switch", "case", "do", "else", "try", "catch", "throw",
    "public", "private", "protected", "mutable", "register", "concept",
}

TOKEN = re.compile(
    r"""R"(?P<delim>[^(\s]{0,16})\(.*?\)(?P=delim)"     # raw string
      | "(?:\\.|[^"\\\n])*"                             # string
      | '(?:\\.|[^'\\\n])*'                             # character
      | //[^\n]*                                        # line comment
      | /\*.*?\*/                                       # block comment
      | ^[ \t]*\#[^\n]*(?:\\\n[^\n]*)*                  # preprocessor line
      | [A-Za-z_]\w*                                    # identifier
      | ->|::|[{}()\[\];=,.<>:]                         # punctuation that matters
      | \S                                              # anything else
    """,
    re.S | re.M | re.X,
)

INICIO_DE_NOME = frozenset("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_")


def ler(caminho):
    """(private names, names written, file-scope using-directives, whether a macro leaks, what
    each private using-declaration brings: name -> (enclosing namespaces, declaration), the
    file-scope using-enum-declarations: [(enumeration, enclosing namespaces, declaration)])"""
    with open(caminho, encoding="utf-8", errors="replace") as f:
        texto = f.read()
    privados, usados, macros, diretivas = set(), set(), set(), set()
    trazidos = {}
    enums = []
    pilha = []  # "ns" (named namespace, extern block), "anon", "enum" (unscoped, private), "outro"
    decl = []  # tokens of the declaration being read at namespace level
    parenteses = 0
    anterior = ""
    fora = 0  # entries of pilha other than "ns" and "anon": at namespace level when none
    anonimos = 0  # "anon" entries of pilha

    rotulos = []  # beside pilha: the namespace's name, "" for the others

    def entra(tipo, rotulo=""):
        nonlocal fora, anonimos
        pilha.append(tipo)
        rotulos.append(rotulo)
        fora += tipo not in ("ns", "anon")
        anonimos += tipo == "anon"

    for m in TOKEN.finditer(texto):
        t = m.group(0)
        if t.startswith("#"):
            d = re.match(r"#\s*(define|undef)\s+(\w+)", t)
            if d:
                (macros.add if d.group(1) == "define" else macros.discard)(d.group(2))
            continue
        if t.startswith(("//", "/*", '"', "'", 'R"')):
            continue
        nivel = fora == 0  # at namespace level
        privado = nivel and (anonimos > 0 or "static" in decl)
        if t[0] in INICIO_DE_NOME:
            if anterior not in (".", "->", "::"):
                usados.add(t)
            if pilha and pilha[-1] == "enum":
                privados.add(t)  # an enumerator of a private unscoped enum
            elif nivel and parenteses == 0:
                decl.append(t)
        elif t == "(":
            if nivel and parenteses == 0 and decl and privado and "=" not in decl:
                nome = decl[-1]
                if nome not in MACROS and nome not in KEYWORDS:
                    privados.add(nome)  # a function
            if nivel and parenteses == 0:
                decl.append("(")
            parenteses += 1
        elif t == ")":
            parenteses = max(0, parenteses - 1)
        elif nivel and parenteses == 0 and t in ("=", "[", ";", "{"):
            # a const variable at namespace scope is private to its unit too
            constante = ("const" in decl or "constexpr" in decl) and not (
                {"extern", "inline", "class", "struct", "enum", "union", "using"} & set(decl))
            if (privado or constante) and decl and "(" not in decl:
                _nome_da_declaracao(decl, privados)
                if privado and decl[:1] == ["using"] and len(decl) > 2 and not (
                        "=" in decl or decl[1] in ("namespace", "enum")):
                    trazidos[decl[-1]] = (tuple(rotulos), " ".join(decl))
            if t == "{":
                if decl[:1] == ["namespace"]:
                    entra("ns" if len(decl) > 1 else "anon", " ".join(decl))
                elif decl == ["extern"]:
                    entra("ns")
                elif privado and decl[:1] == ["enum"] and decl[1:2] not in (["class"], ["struct"]):
                    entra("enum")
                else:
                    entra("outro")
                decl = []
            elif t == ";":
                if decl[:2] == ["using", "namespace"]:
                    diretivas.add(" ".join(decl[1:]))
                elif decl[:2] == ["using", "enum"] and len(decl) > 2:
                    enums.append((decl[-1], tuple(rotulos), " ".join(decl)))
                decl = []
            elif t == "=":
                decl.append("=")
        elif t == "{":
            entra("outro")
        elif t == "}":
            if pilha:
                tipo = pilha.pop()
                rotulos.pop()
                fora -= tipo not in ("ns", "anon")
                anonimos -= tipo == "anon"
            if fora == 0:
                decl = []
        anterior = t
    return privados, usados, frozenset(diretivas), bool(macros), trazidos, enums


def _nome_da_declaracao(decl, privados):
    """the name a private declaration at namespace level introduces"""
    if decl[:1] in (["namespace"], ["extern"]) or decl[:2] in (["using", "namespace"],
                                                               ["using", "enum"]):
        return
    if decl[:1] == ["using"] and len(decl) > 1:
        # an alias (using N = ...) or a name brought in (using a::N)
        privados.add(decl[1] if "=" in decl else decl[-1])
        return
    for chave in ("struct", "class", "enum", "union"):
        if chave in decl:
            i = decl.index(chave) + 1
            while i < len(decl) and decl[i] in ("class", "struct"):
                i += 1
            if i < len(decl) and decl[i] not in KEYWORDS:
                privados.add(decl[i])
            return
    corte = decl.index("=") if "=" in decl else len(decl)
    nomes = [x for x in decl[:corte] if re.match(r"[A-Za-z_]", x) and x not in KEYWORDS]
    if nomes and nomes[-1] not in MACROS:
        privados.add(nomes[-1])  # a variable


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
FAMILIAS = ("nfe", "cte", "nfse")


def familias(arquivo, raiz, memo):
    """the document families (nfe/, cte/, nfse/) whose headers a unit reaches"""
    if arquivo in memo:
        return memo[arquivo]
    memo[arquivo] = set()  # an include cycle ends here
    achadas = set()
    relativo = os.path.relpath(arquivo, raiz).split(os.sep)[0]
    if relativo in FAMILIAS:
        achadas.add(relativo)
    try:
        with open(arquivo, encoding="utf-8", errors="replace") as f:
            texto = f.read()
    except OSError:
        texto = ""
    for inc in INCLUDE.findall(texto):
        for base in (raiz, os.path.dirname(arquivo)):
            caminho = os.path.normpath(os.path.join(base, inc))
            if os.path.isfile(caminho):
                achadas |= familias(caminho, raiz, memo)
                break
    memo[arquivo] = achadas
    return achadas


def alcancados(arquivo, raiz, vistos):
    """the unit and the headers of the repository it reaches"""
    if arquivo in vistos:
        return vistos
    vistos.add(arquivo)
    try:
        with open(arquivo, encoding="utf-8", errors="replace") as f:
            texto = f.read()
    except OSError:
        return vistos
    for inc in INCLUDE.findall(texto):
        for base in (raiz, os.path.dirname(arquivo)):
            caminho = os.path.normpath(os.path.join(base, inc))
            if os.path.isfile(caminho):
                alcancados(caminho, raiz, vistos)
                break
    return vistos


COMENTARIO = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def enumeradores(nome, arquivos, textos):
    """the enumerators of the enumerations called `nome` in the files, None when there is none"""
    achados = None
    corpo = re.compile(r"\benum\s+(?:class\s+|struct\s+)?" + re.escape(nome) +
                       r"\s*(?::[^{;]*)?\{(.*?)\}", re.S)
    for arquivo in arquivos:
        if arquivo not in textos:
            with open(arquivo, encoding="utf-8", errors="replace") as f:
                textos[arquivo] = COMENTARIO.sub(" ", f.read())
        for m in corpo.finditer(textos[arquivo]):
            achados = achados or set()
            for parte in m.group(1).split(","):
                n = re.match(r"\s*([A-Za-z_]\w*)", parte)
                if n:
                    achados.add(n.group(1))
    return achados


def main():
    tamanho = max(1, int(sys.argv[1]))
    raiz = sys.argv[2]
    arquivos = sys.argv[3:]
    info = {a: ler(a) for a in arquivos}
    # A using-enum-declaration declares the enumerators as using-declarations would: they are
    # the unit's private names, and a unit of the same declaration in the same namespace may
    # share its batch. An enumeration not found in the unit's headers keeps the unit alone.
    textos = {}
    sozinhos = set()
    for a in arquivos:
        privados, _, _, _, trazidos, enums = info[a]
        for nome, rotulos, declaracao in enums:
            achados = enumeradores(nome, sorted(alcancados(a, raiz, set())), textos)
            if achados is None:
                sozinhos.add(a)
                continue
            privados |= achados
            for n in achados:
                trazidos[n] = (rotulos, declaracao)
    memo = {}
    # The families define the same names apart (TIde, TEndereco, TInfEvento, ...): a batch keeps
    # to the units that reach the same families, as each of them does alone.
    familia = {a: frozenset(familias(a, raiz, memo)) for a in arquivos}

    def conflito(a, b):
        pa, ua, _, _, ta, _ = info[a]
        pb, ub, _, _, tb, _ = info[b]
        # a name both bring by the same using-declaration, in the same namespace, is one entity
        # to both (the second declaration repeats the first)
        mesmos = {n for n in ta if tb.get(n) == ta[n]}
        return bool((pa & ub) - mesmos) or bool((pb & ua) - mesmos) or familia[a] != familia[b]

    def vaza(a):
        return bool(info[a][2]) or info[a][3] or a in sozinhos

    # A unit whose using-directives or macros reach past its end is compiled alone: they would
    # reach the units after it, and the names of the headers of the units before it (a nfe/
    # header's TIde meeting cte::TIde) would meet them.
    lotes = []
    for a in arquivos:
        if vaza(a):
            print(f"-|{a}")
            continue
        for lote in lotes:
            if len(lote) < tamanho and not any(conflito(a, b) for b in lote):
                lote.append(a)
                break
        else:
            lotes.append([a])
    for i, membros in enumerate(lotes):
        for a in membros:
            print(f"{i}|{a}")


if __name__ == "__main__":
    main()
