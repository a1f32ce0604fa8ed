#include "dfe/xml/pcnGerador.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>

#include "dfe/xml/pcnAuxiliar.h"
#include "platform/ZUZaUtil.h"

namespace {

const std::string kCRLF = "\r\n";
const std::string kTrema = "\xC2\xA8";  // "¨", the end of a TXT placeholder

// Alerts quote long values only by their start: a certificate does not belong in an alert line.
constexpr std::size_t kMaxValorNoAlerta = 60;

}  // namespace

std::string ValorParaAlerta(const std::string& v) {
  if (TamanhoUTF8(v) <= kMaxValorNoAlerta) return v;
  std::size_t i = 0, n = 0;
  while (i < v.size() && n < kMaxValorNoAlerta) {
    unsigned char c = static_cast<unsigned char>(v[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++n;
  }
  return v.substr(0, std::min(i, v.size())) + "...";
}

namespace {

std::string Zeros(const std::string& s, int min) { return PreencherEsquerda(s, min, '0'); }

// Zeros in place: the text left-filled with "0" up to `min` characters.
void CompletarComZeros(std::string& s, int min) {
  if (min <= 0) return;
  const std::size_t n = TamanhoUTF8(s);
  if (n < static_cast<std::size_t>(min)) s.insert(0, static_cast<std::size_t>(min) - n, '0');
}

bool EhBranco(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The parts one after the other, with one growth of the text and no reallocation in between.
void AnexarPartes(std::string& s, std::initializer_list<std::string_view> partes) {
  std::size_t total = 0;
  for (std::string_view p : partes) total += p.size();
  const std::size_t inicio = s.size();
  s.resize(inicio + total);
  char* d = s.data() + inicio;
  for (std::string_view p : partes) {
    if (!p.empty()) std::memcpy(d, p.data(), p.size());
    d += p.size();
  }
}

// Trim as a view, or in place: no copy of the text.
std::string_view Aparar(std::string_view t) {
  while (!t.empty() && EhBranco(t.front())) t.remove_prefix(1);
  while (!t.empty() && EhBranco(t.back())) t.remove_suffix(1);
  return t;
}
void ApararNoLugar(std::string& t) {
  std::size_t n = t.size();
  while (n > 0 && EhBranco(t[n - 1])) --n;
  t.resize(n);
  std::size_t i = 0;
  while (i < t.size() && EhBranco(t[i])) ++i;
  t.erase(0, i);
}

std::string Fmt(const char* f, int a, int b, int c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

// A strict 32/64-bit integer of a text (sign and digits, surrounding blanks allowed).
bool LerInteiro(const std::string& texto, bool bits64, int64_t& out) {
  std::string t = Trim(texto);
  if (t.empty()) return false;
  std::size_t p = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (p == t.size() || t.size() - p > 19) return false;
  for (std::size_t k = p; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  errno = 0;
  long long v = std::strtoll(t.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;
  if (!bits64 &&
      (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()))
    return false;
  out = v;
  return true;
}

// The exact decimal a value stands for; nullopt when it cannot be read as a number.
std::optional<TDecimal> DecimalDoValor(const TValorCampo& valor) {
  switch (valor.Kind()) {
    case TValorCampo::Tipo::vcVazio:
      return TDecimal();
    case TValorCampo::Tipo::vcTexto:
      if (Trim(valor.AsString()).empty()) return TDecimal();
      return LerDecimal(valor.AsString());
    case TValorCampo::Tipo::vcDataHora:
    case TValorCampo::Tipo::vcBooleano:
      return std::nullopt;
    default:
      return valor.AsDecimal();
  }
}

// Numbers, dates, codes and plain words come out of the escaping as they went in: printable
// ASCII without XML specials, doubled blanks or blanks at the ends.
bool TextoJaPreparado(const std::string& t) {
  if (t.empty() || t.front() == ' ' || t.back() == ' ') return false;
  char antes = 0;
  for (char c : t) {
    if (c < 0x21 && !(c == ' ' && antes != ' ')) return false;
    if (c > 0x7E || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') return false;
    antes = c;
  }
  return true;
}

std::vector<std::string> DividirLinhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::string atual;
  bool aberta = false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    char c = texto[i];
    if (c == '\r' || c == '\n') {
      linhas.push_back(atual);
      atual.clear();
      aberta = false;
      if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
    } else {
      atual += c;
      aberta = true;
    }
  }
  if (aberta) linhas.push_back(atual);
  return linhas;
}

std::string JuntarLinhas(const std::vector<std::string>& linhas) {
  std::string r;
  for (const auto& l : linhas) r += l + kCRLF;
  return r;
}

void SubstituirPrimeira(std::string& s, const std::string& de, const std::string& para) {
  auto p = s.find(de);
  if (p != std::string::npos) s.replace(p, de.size(), para);
}

void SubstituirTodas(std::string& s, std::string_view de, std::string_view para) {
  s = SubstituirTexto(s, de, para);
}

}  // namespace

int CasasDecimais(TpcnTipoCampo Tipo) {
  switch (Tipo) {
    case TpcnTipoCampo::tcDe1:
      return 1;
    case TpcnTipoCampo::tcDe2:
      return 2;
    case TpcnTipoCampo::tcDe3:
      return 3;
    case TpcnTipoCampo::tcDe4:
      return 4;
    case TpcnTipoCampo::tcDe5:
      return 5;
    case TpcnTipoCampo::tcDe6:
      return 6;
    case TpcnTipoCampo::tcDe7:
      return 7;
    case TpcnTipoCampo::tcDe8:
      return 8;
    case TpcnTipoCampo::tcDe10:
      return 10;
    default:
      return 0;
  }
}

bool TGerador::NaLista(std::string_view G, const std::string& Lista, TListaDeTags& Cache) {
  if (!Cache.Lida || Cache.Texto != Lista) {
    Cache.Texto = Lista;
    Cache.Iniciais.reset();
    for (std::size_t i = 0; i + 1 < Lista.size(); ++i)
      if (Lista[i] == '|' && Lista[i + 1] != '|')
        Cache.Iniciais.set(static_cast<unsigned char>(Lista[i + 1]));
    Cache.Lida = true;
  }
  if (G.empty()) return false;
  // without a "|" of its own, the text can only match an item it starts with
  if (!Cache.Iniciais.test(static_cast<unsigned char>(G[0])) &&
      G.find('|') == std::string_view::npos)
    return false;
  return TextoIniciaComItemDaLista(G, Lista);
}

void TGerador::AbrirLinha() {
  if (Opcoes.IdentarXML && FNivelIdentacao > 0)
    ArquivoFormatoXML.append(static_cast<std::size_t>(Opcoes.TamanhoIdentacao * FNivelIdentacao),
                             ' ');
}

void TGerador::FecharLinha() {
  if (Opcoes.IdentarXML) ArquivoFormatoXML += kCRLF;
}

void TGerador::wGrupo(std::string_view TAG, std::string_view ID, bool Identar) {
  std::string& G = FGrupo;
  G.clear();
  if (!TAG.empty() && TAG[0] == '/') {
    G += '/';
    G += Prefixo;
    G += TAG.substr(1);
  } else {
    G += Prefixo;
    G += TAG;
  }
  const bool fecha = !G.empty() && G[0] == '/';

  if (!LayoutArquivoTXT.empty()) gtNivel(std::string(ID));
  if (!LayoutArquivoTXT.empty()) {
    auto igual = G.find("=\"");
    if (igual == std::string::npos) igual = G.find("= \"");
    if (igual != std::string::npos) {
      auto q1 = G.find('"');
      auto q2 = G.find('"', q1 + 1);
      auto b = G.find(' ');
      if (q2 != std::string::npos && b != std::string::npos) {
        auto e = G.find('=', b);
        gtCampo(G.substr(b + 1, e - b - 1), G.substr(q1 + 1, q2 - q1 - 1));
      }
    }
  }

  // A self-closing group is over at once, and a group opened with attributes is closed by its
  // bare name: neither may stay in the chain, which would otherwise grow with every document.
  const bool autoFechado = !G.empty() && G.back() == '/';
  if (!autoFechado && !NaLista(G, FIgnorarTagNivel, FCacheIgnorarTagNivel)) {
    if (!fecha) {
      FTagNivel += '<';
      FTagNivel += G;
      FTagNivel += '>';
    } else if (G.compare(1, 3, "det") == 0) {
      auto p = FTagNivel.find("<det");
      if (p == std::string::npos)
        FTagNivel.clear();
      else
        FTagNivel.resize(p);
    } else {
      const std::size_t nome = G.size() - 1;
      FChave.assign(1, '<');
      FChave.append(G, 1);
      FChave += '>';
      auto p = FTagNivel.find(FChave);
      if (p == std::string::npos) {
        FChave.back() = ' ';  // opened with attributes: "<nome ...>"
        p = FTagNivel.find(FChave);
        if (p != std::string::npos) {
          auto f = FTagNivel.find('>', p);
          FTagNivel.erase(p, f == std::string::npos ? std::string::npos : f - p + 1);
        }
      } else {
        FTagNivel.erase(p, nome + 2);
      }
    }
  }

  if (Identar && fecha) --FNivelIdentacao;
  if (NaLista(G, FIgnorarTagIdentacao, FCacheIgnorarTagIdentacao)) --FNivelIdentacao;

  AbrirLinha();
  AnexarPartes(ArquivoFormatoXML, {"<", G, ">"});
  FecharLinha();

  if (Identar && !fecha) ++FNivelIdentacao;
}

namespace {

// FormatarCampo with the alert sink as a template parameter: the generator's own calls build no
// std::function.
template <typename FAlertar>
TCampoFormatado Formatar(TpcnTipoCampo Tipo, const TValorCampo& valor, int min, int max,
                         int ocorrencias, char DecimalChar, bool SuprimirDecimais,
                         FAlertar&& Alertar) {
  std::string conteudo;
  bool vazio = false;

  auto data = [&](const char* formato, bool ordemAno) {
    TDateTime d = valor.AsDateTime();
    int y, m, dd;
    d.DecodeDate(y, m, dd);
    vazio = d.DateOnly().IsZero();
    conteudo = ordemAno ? Fmt(formato, y, m, dd) : Fmt(formato, dd, m, y);
  };
  auto hora = [&](const char* formato) {
    TDateTime d = valor.AsDateTime();
    int h, n, s, ms;
    d.DecodeTime(h, n, s, ms);
    vazio = h == 0 && n == 0 && s == 0;
    conteudo = Fmt(formato, h, n, s);
  };

  switch (Tipo) {
    case TpcnTipoCampo::tcStr:
      conteudo = valor.AsString();
      ApararNoLugar(conteudo);
      vazio = conteudo.empty();
      break;
    case TpcnTipoCampo::tcStrOrig:
      conteudo = valor.AsString();
      vazio = conteudo.empty();
      break;
    case TpcnTipoCampo::tcNumStr:
      conteudo = valor.AsString();
      ApararNoLugar(conteudo);
      vazio = conteudo.empty();
      CompletarComZeros(conteudo, min);
      break;
    case TpcnTipoCampo::tcEsp:
      conteudo = valor.AsString();
      ApararNoLugar(conteudo);
      vazio = conteudo.empty();
      if (!EhNumerico(conteudo)) Alertar("Conteúdo inválido");
      break;
    case TpcnTipoCampo::tcInt:
    case TpcnTipoCampo::tcInt64: {
      int64_t n = 0;
      const bool bits64 = Tipo == TpcnTipoCampo::tcInt64;
      bool lido = true;
      if (valor.Kind() == TValorCampo::Tipo::vcInteiro) {
        // the integer itself, without going through its text
        const int64_t v = valor.AsInt64();
        lido = bits64 ||
               (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max());
        if (lido) n = v;
      } else if (!valor.IsEmpty()) {
        lido = LerInteiro(valor.AsString(), bits64, n);
      }
      // An unreadable number is written as 0, but never silently.
      if (!lido) Alertar("Conteúdo inválido [" + ValorParaAlerta(valor.AsString()) + "]");
      conteudo = std::to_string(n);
      CompletarComZeros(conteudo, min);
      vazio = n == 0 && ocorrencias == 0;
      break;
    }
    case TpcnTipoCampo::tcDe1:
    case TpcnTipoCampo::tcDe2:
    case TpcnTipoCampo::tcDe3:
    case TpcnTipoCampo::tcDe4:
    case TpcnTipoCampo::tcDe5:
    case TpcnTipoCampo::tcDe6:
    case TpcnTipoCampo::tcDe7:
    case TpcnTipoCampo::tcDe8:
    case TpcnTipoCampo::tcDe10: {
      const int casas = CasasDecimais(Tipo);
      auto lido = DecimalDoValor(valor);
      if (!lido) Alertar("Conteúdo inválido [" + ValorParaAlerta(valor.AsString()) + "]");
      const TDecimal v = lido ? *lido : TDecimal();
      if (v.Trunc(casas) != v)
        Alertar("Numero máximo de casas decimais permitidas " + std::to_string(casas));
      // A binary number rounds on its 18 significant digits (2.675 is 2.67499999999999982).
      const TDecimal arredondado =
          valor.Kind() == TValorCampo::Tipo::vcReal
              ? LerDecimalOuZero(FormatarFloat(valor.AsDouble(), casas, '.'))
              : v.Round(casas);
      if (!SuprimirDecimais) {
        ++min;
        ++max;
      }
      if (SuprimirDecimais && arredondado.Trunc(0) == arredondado)
        conteudo = FormatarDecimal(arredondado, 0, DecimalChar);
      else
        conteudo = FormatarDecimal(arredondado, casas, DecimalChar);
      CompletarComZeros(conteudo, min);
      vazio = v.IsZero() && ocorrencias == 0;
      break;
    }
    case TpcnTipoCampo::tcDat:
      data("%04d-%02d-%02d", true);
      break;
    case TpcnTipoCampo::tcDatCFe:
      data("%04d%02d%02d", true);
      break;
    case TpcnTipoCampo::tcDatVcto:
      data("%02d/%02d/%04d", false);
      break;
    case TpcnTipoCampo::tcDatBol:
      data("%02d%02d%04d", false);
      break;
    case TpcnTipoCampo::tcDatHor:
    case TpcnTipoCampo::tcDatHorCFe: {
      const bool cfe = Tipo == TpcnTipoCampo::tcDatHorCFe;
      data(cfe ? "%04d%02d%02d" : "%04d-%02d-%02d", true);
      const bool semData = vazio;  // the time does not count
      const std::string dia = conteudo;
      hora(cfe ? "%02d%02d%02d" : "%02d:%02d:%02d");
      conteudo = dia + (cfe ? "" : "T") + conteudo;
      vazio = semData;
      break;
    }
    case TpcnTipoCampo::tcHor:
      hora("%02d:%02d:%02d");
      break;
    case TpcnTipoCampo::tcHorCFe:
      hora("%02d%02d%02d");
      break;
    case TpcnTipoCampo::tcBoolStr:
      conteudo = valor.AsBoolean() ? "true" : "false";
      vazio = false;
      break;
  }

  return TCampoFormatado{std::move(conteudo), vazio, min, max};
}

}  // namespace

TCampoFormatado FormatarCampo(TpcnTipoCampo Tipo, const TValorCampo& valor, int min, int max,
                              int ocorrencias, char DecimalChar, bool SuprimirDecimais,
                              const std::function<void(const std::string&)>& Alertar) {
  return Formatar(Tipo, valor, min, max, ocorrencias, DecimalChar, SuprimirDecimais, Alertar);
}

void TGerador::wCampo(TpcnTipoCampo Tipo, std::string_view ID, std::string_view TAG, int min,
                      int max, int ocorrencias, const TValorCampo& valor,
                      std::string_view Descricao, bool ParseTextoXML, std::string_view Atributo) {
  if (ocorrencias < 0) return;

  const std::string_view atributo = Aparar(Atributo);
  std::string tag = Prefixo;
  tag += Aparar(TAG);
  // The ID is only quoted by alerts, so it is trimmed only for them.
  auto alertar = [&](const std::string& alerta) { wAlerta(Trim(ID), tag, Descricao, alerta); };

  const TCampoFormatado f = Formatar(Tipo, valor, min, max, ocorrencias, Opcoes.DecimalChar,
                                     Opcoes.SuprimirDecimais, alertar);
  const std::string& conteudo = f.Conteudo;
  const bool vazio = f.Vazio;
  min = f.Min;
  max = f.Max;

  // Sizes are measured on the formatted text, in characters.
  const int tamanho = static_cast<int>(TamanhoUTF8(conteudo));
  std::string alerta;
  if (ocorrencias == 1 && vazio && min > 0) alerta = "Nenhum valor informado";
  if (tamanho < min && alerta.empty() && tamanho > 0)
    alerta = "Tamanho menor que o mínimo permitido";
  if (tamanho > max) alerta = "Tamanho maior que o máximo permitido";
  if (!alerta.empty() && alerta != "Nenhum valor informado" && !vazio)
    alerta += " [" + ValorParaAlerta(valor.AsString()) + "]";
  if (!alerta.empty()) alertar(alerta);

  if (Opcoes.SomenteValidar) return;

  if (!LayoutArquivoTXT.empty()) gtCampo(tag, vazio ? std::string() : conteudo);

  const std::string_view espaco = atributo.empty() ? std::string_view() : " ";
  if (ocorrencias == 1 && vazio) {
    AbrirLinha();
    if (Opcoes.TagVaziaNoFormatoResumido)
      AnexarPartes(ArquivoFormatoXML, {"<", tag, espaco, atributo, "/>"});
    else
      AnexarPartes(ArquivoFormatoXML, {"<", tag, espaco, atributo, "></", tag, ">"});
    FecharLinha();
  } else if (ocorrencias == 1 || !vazio) {
    const bool preparar = ParseTextoXML && !TextoJaPreparado(conteudo);
    const std::string preparado =
        preparar ? PrepararTextoXML(Opcoes.RetirarEspacos, conteudo, Opcoes.RetirarAcentos, true,
                                    Opcoes.QuebraLinha)
                 : std::string();
    AbrirLinha();
    AnexarPartes(ArquivoFormatoXML,
                 {"<", tag, espaco, atributo, ">", preparar ? preparado : conteudo, "</", tag, ">"});
    FecharLinha();
  }
}

void TGerador::wCampoCNPJCPF(const std::string& ID1, const std::string& ID2,
                             const std::string& CNPJCPF, bool obrigatorio, bool PreencheZeros) {
  std::string v = SomenteNumeros(Trim(CNPJCPF));
  std::size_t L = v.size();
  const int ocorr = obrigatorio ? 1 : 0;
  if (L >= 1 && L <= 11) {
    if (PreencheZeros && L != 11) {
      v = Zeros(v, 11);
      L = 11;
    }
    wCampo(TpcnTipoCampo::tcStr, ID2, "CPF", 0, 11, ocorr, v);
    if (!CPFValido(v)) wAlerta(ID2, "CPF", "CPF", "Conteúdo inválido");
  } else {
    if (PreencheZeros && L != 14 && (obrigatorio || L > 0)) {
      v = L < 14 ? Zeros(v, 14) : v.substr(0, 14);
      L = 14;
    }
    wCampo(TpcnTipoCampo::tcStr, ID1, "CNPJ", 0, 14, ocorr, v);
    if (L > 0 && !CNPJValido(v)) wAlerta(ID1, "CNPJ", "CNPJ", "Conteúdo inválido");
  }
  if (L != 0 && L != 11 && L != 14)
    wAlerta(ID1 + "-" + ID2, "CNPJ-CPF", "CNPJ/CPF", "Conteúdo inválido");
}

void TGerador::wCampoCNPJ(const std::string& ID, const std::string& CNPJ, int cPais,
                          bool obrigatorio) {
  if (cPais != 1058) {
    wCampo(TpcnTipoCampo::tcStr, ID, "CNPJ", 0, 0, 1, "");
    return;
  }
  const std::string v = SomenteNumeros(CNPJ);
  wCampo(TpcnTipoCampo::tcEsp, ID, "CNPJ", 14, 14, obrigatorio ? 1 : 0, v, "CNPJ(MF)");
  if (!CNPJValido(v)) wAlerta(ID, "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
}

void TGerador::wCampoCPF(const std::string& ID, const std::string& CPF, int cPais,
                         bool obrigatorio) {
  if (cPais != 1058) {
    wCampo(TpcnTipoCampo::tcStr, ID, "CPF", 0, 0, 1, "");
    return;
  }
  const std::string v = SomenteNumeros(CPF);
  wCampo(TpcnTipoCampo::tcEsp, ID, "CPF", 11, 11, obrigatorio ? 1 : 0, v, "CPF");
  if (!CPFValido(v)) wAlerta(ID, "CPF", "CPF", "Conteúdo inválido");
}

void TGerador::wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
                       std::string_view Alerta) {
  if (Trim(Alerta).empty()) return;
  std::string linha = Opcoes.FormatoAlerta;
  SubstituirTodas(linha, "%TAGNIVEL%", FTagNivel);
  SubstituirTodas(linha, "%TAG%", TAG);
  SubstituirTodas(linha, "%ID%", ID);
  SubstituirTodas(linha, "%MSG%", Alerta);
  SubstituirTodas(linha, "%DESCRICAO%", Trim(Descricao));
  ListaDeAlertas.push_back(linha);
}

void TGerador::wTexto(const std::string& Texto) { ArquivoFormatoXML += Texto; }

bool TGerador::SalvarArquivo(const std::string& CaminhoArquivo,
                             TpcnFormatoGravacao FormatoGravacao) {
  namespace fs = std::filesystem;
  const std::string& texto =
      FormatoGravacao == TpcnFormatoGravacao::fgTXT ? ArquivoFormatoTXT : ArquivoFormatoXML;
  const fs::path destino(CaminhoArquivo);
  const fs::path temporario = destino.string() + ".tmp";
  {
    std::ofstream f(temporario, std::ios::binary | std::ios::trunc);
    if (f) {
      f << texto << kCRLF;
      f.close();
    }
    if (!f) {
      std::error_code ec;
      fs::remove(temporario, ec);
      throw EGeradorException("Não foi possível gravar o arquivo: " + CaminhoArquivo);
    }
  }
  std::error_code ec;
  fs::rename(temporario, destino, ec);
  if (ec) {
    fs::remove(temporario, ec);
    throw EGeradorException("Não foi possível gravar o arquivo: " + CaminhoArquivo);
  }
  return true;
}

void TGerador::gtNivel(const std::string& ID) {
  if (LayoutArquivoTXT.empty()) return;
  IDNivel = Maiusculas(ID);
  if (ID.empty()) return;
  const std::string marca = "<" + IDNivel + ">";
  for (const auto& linha : LayoutArquivoTXT)
    if (Maiusculas(linha).find(marca) != std::string::npos) ArquivoFormatoTXT += linha + "\r";
}

void TGerador::gtCampo(const std::string& Tag, const std::string& ConteudoProcessado) {
  if (LayoutArquivoTXT.empty()) return;
  const std::string marca = "<" + IDNivel + ">";
  const std::string procura = "|" + Maiusculas(Tag) + kTrema;
  const std::string troca = "|" + Maiusculas(Trim(Tag)) + kTrema;
  auto linhas = DividirLinhas(ArquivoFormatoTXT);
  for (auto& linha : linhas)
    if (linha.find(marca) != std::string::npos &&
        Maiusculas(linha).find(procura) != std::string::npos)
      SubstituirPrimeira(linha, troca, "|" + ConteudoProcessado);
  ArquivoFormatoTXT = JuntarLinhas(linhas);
}

void TGerador::gtAjustarRegistros(const std::string& ID) {
  if (LayoutArquivoTXT.empty()) return;
  auto linhas = DividirLinhas(ArquivoFormatoTXT);

  std::vector<std::string> marcadores;  // every "|NAME¨" of the layout, repeats included
  for (const auto& l : LayoutArquivoTXT) {
    std::size_t p = 0;
    while ((p = l.find('|', p)) != std::string::npos) {
      auto t = l.find(kTrema, p + 1);
      auto prox = l.find('|', p + 1);
      if (t == std::string::npos) break;
      if (prox != std::string::npos && prox < t) {
        p = prox;
        continue;
      }
      marcadores.push_back(l.substr(p, t + kTrema.size() - p));
      p = t + kTrema.size();
    }
  }

  std::vector<std::string> resultado;
  for (auto linha : linhas) {
    bool intocada = false;
    for (const auto& l : LayoutArquivoTXT)
      if (l.find(kTrema) != std::string::npos && l == linha) {
        intocada = true;
        break;
      }
    if (intocada) continue;
    auto p = linha.find("^ID^");
    if (p != std::string::npos && p >= 1) linha.replace(p, 4, ID);
    for (const auto& m : marcadores) SubstituirPrimeira(linha, m, "|");
    auto fim = linha.find('>');
    if (fim != std::string::npos) {
      linha = Trim(linha.substr(fim + 1));
      const std::string R = linha.substr(0, linha.find('|'));
      if (R.size() > 2 && R != "NOTA FISCAL") {
        char& c = linha[R.size() - 1];
        if (c < '0' || c > '9') c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      }
    }
    resultado.push_back(linha);
  }
  ArquivoFormatoTXT = JuntarLinhas(resultado);
}
