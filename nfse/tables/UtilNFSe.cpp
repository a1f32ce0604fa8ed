#include "nfse/tables/UtilNFSe.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "nfse/tables/ENFSeConversaoException.h"
#include "platform/ZUZaUtil.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Long identifier

// The decimal digits of a value known to lie in 0 .. 10^largura - 1, zero-padded.
std::string Digitos(std::int64_t v, int largura) {
  std::string s(static_cast<std::size_t>(largura), '0');
  for (int i = largura - 1; i >= 0 && v > 0; --i, v /= 10) s[i] = static_cast<char>('0' + v % 10);
  return s;
}

bool LetraOuDigito(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// ---------------------------------------------------------------------------------------------
// Tags of an XML text

enum class TTipoTag { Abertura, Fechamento, Vazia };

struct TTag {
  TTipoTag Tipo;
  std::size_t Inicio;  // the "<"
  std::size_t Fim;     // just after the ">"
  std::string_view Nome;
};

bool Branco(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Walks the tags of a text in order, skipping comments, CDATA sections, processing instructions
// and declarations; every position is checked against the text's end, and a cut tag ends the walk.
class TLeitorTags {
 public:
  explicit TLeitorTags(std::string_view t) : T(t) {}

  std::optional<TTag> Proxima() {
    while (Pos < T.size()) {
      const std::size_t lt = T.find('<', Pos);
      if (lt == std::string_view::npos) break;
      const std::string_view resto = T.substr(lt);
      if (resto.starts_with("<!--")) {
        if (!Pular(lt + 4, "-->")) break;
      } else if (resto.starts_with("<![CDATA[")) {
        if (!Pular(lt + 9, "]]>")) break;
      } else if (resto.starts_with("<?")) {
        if (!Pular(lt + 2, "?>")) break;
      } else if (resto.starts_with("<!")) {
        if (!Pular(lt + 2, ">")) break;
      } else if (resto.starts_with("</")) {
        std::size_t i = lt + 2;
        const std::size_t nome = i;
        while (i < T.size() && !Branco(T[i]) && T[i] != '>') ++i;
        const std::size_t gt = T.find('>', i);
        if (gt == std::string_view::npos) break;
        Pos = gt + 1;
        if (i > nome) return TTag{TTipoTag::Fechamento, lt, Pos, T.substr(nome, i - nome)};
      } else {
        std::size_t i = lt + 1;
        const std::size_t nome = i;
        while (i < T.size() && !Branco(T[i]) && T[i] != '/' && T[i] != '>' && T[i] != '<') ++i;
        if (i == nome) {
          Pos = lt + 1;  // a "<" that opens no tag is text
          continue;
        }
        const std::size_t fimNome = i;
        // The attributes: a ">" inside a quoted value does not end the tag.
        while (i < T.size() && T[i] != '>') {
          if (T[i] == '"' || T[i] == '\'') {
            const std::size_t fecha = T.find(T[i], i + 1);
            if (fecha == std::string_view::npos) {
              Pos = T.size();
              return std::nullopt;
            }
            i = fecha;
          }
          ++i;
        }
        if (i >= T.size()) break;
        Pos = i + 1;
        const TTipoTag tipo = T[i - 1] == '/' ? TTipoTag::Vazia : TTipoTag::Abertura;
        return TTag{tipo, lt, Pos, T.substr(nome, fimNome - nome)};
      }
    }
    Pos = T.size();
    return std::nullopt;
  }

 private:
  bool Pular(std::size_t de, std::string_view fim) {
    const std::size_t p = T.find(fim, de);
    if (p == std::string_view::npos) return false;
    Pos = p + fim.size();
    return true;
  }

  std::string_view T;
  std::size_t Pos = 0;
};

bool IgualSemCaixaAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

struct TElemento {
  std::size_t Inicio, FimAbertura, InicioFechamento, Fim;
};

// The first element (by its start tag) whose name is `nome` and that is closed. Tags of the same
// name nest; the first closed element is the one whose end empties the open ones, or else the
// earliest closed one among them.
std::optional<TElemento> Procurar(std::string_view t, std::string_view nome, bool semCaixa) {
  const auto igual = [&](std::string_view n) {
    return semCaixa ? IgualSemCaixaAscii(n, nome) : n == nome;
  };
  TLeitorTags leitor(t);
  std::vector<TTag> abertos;
  std::optional<TElemento> melhor;
  const auto registrar = [&](const TElemento& e) {
    if (!melhor || e.Inicio < melhor->Inicio) melhor = e;
  };
  while (auto tag = leitor.Proxima()) {
    if (!igual(tag->Nome)) continue;
    switch (tag->Tipo) {
      case TTipoTag::Abertura:
        abertos.push_back(*tag);
        break;
      case TTipoTag::Vazia:
        registrar({tag->Inicio, tag->Fim, tag->Fim, tag->Fim});
        if (abertos.empty()) return melhor;
        break;
      case TTipoTag::Fechamento:
        if (abertos.empty()) break;  // an end tag without its start: not an element
        registrar({abertos.back().Inicio, abertos.back().Fim, tag->Inicio, tag->Fim});
        abertos.pop_back();
        if (abertos.empty()) return melhor;
        break;
    }
  }
  return melhor;
}

// The qualified name of the first tag whose local name (after the ":") is `nome`, ignoring ASCII
// letter case.
std::optional<std::string_view> PrimeiroPrefixado(std::string_view t, std::string_view nome) {
  TLeitorTags leitor(t);
  while (auto tag = leitor.Proxima()) {
    if (tag->Tipo == TTipoTag::Fechamento) continue;
    const std::string_view q = tag->Nome;
    const std::size_t dois = q.find(':');
    if (dois == std::string_view::npos || dois == 0) continue;
    if (IgualSemCaixaAscii(q.substr(dois + 1), nome)) return q;
  }
  return std::nullopt;
}

}  // namespace

std::string MontarNomeLongoNFSe(std::int32_t CodigoUF, std::string_view Documento,
                                std::int32_t Modelo, const TDateTime& DataEmissao,
                                std::int64_t Numero) {
  if (CodigoUF < 0 || CodigoUF > 99) {
    throw ENFSeConversaoException("Nome do arquivo da NFS-e: código da UF " +
                                  std::to_string(CodigoUF) + " fora de 0 a 99.");
  }
  if (Modelo < 0 || Modelo > 99) {
    throw ENFSeConversaoException("Nome do arquivo da NFS-e: modelo " + std::to_string(Modelo) +
                                  " fora de 0 a 99.");
  }
  if (Numero < 0 || Numero > 999999999999999LL) {
    throw ENFSeConversaoException("Nome do arquivo da NFS-e: número " + std::to_string(Numero) +
                                  " fora de 0 a 999999999999999.");
  }
  if (!std::all_of(Documento.begin(), Documento.end(), LetraOuDigito)) {
    throw ENFSeConversaoException("Nome do arquivo da NFS-e: o documento \"" +
                                  std::string(Documento) + "\" deve ter só letras e dígitos.");
  }
  int ano = 0, mes = 0, dia = 0;
  DataEmissao.DecodeDate(ano, mes, dia);
  return Digitos(CodigoUF, 2) + Digitos(((ano % 100) + 100) % 100, 2) + Digitos(mes, 2) +
         std::string(Documento) + Digitos(Modelo, 2) + Digitos(Numero, 15);
}

std::string ExtrairConteudoTag(std::string_view Xml, std::string_view Tag, bool IncluirTags,
                               bool UsarPrefixo) {
  if (Tag.empty()) return {};
  std::optional<TElemento> e = Procurar(Xml, Tag, false);
  if (!e && UsarPrefixo) {
    if (const auto prefixado = PrimeiroPrefixado(Xml, Tag)) e = Procurar(Xml, *prefixado, true);
  }
  if (!e) return {};
  if (IncluirTags) return std::string(Xml.substr(e->Inicio, e->Fim - e->Inicio));
  return std::string(Xml.substr(e->FimAbertura, e->InicioFechamento - e->FimAbertura));
}
