// Text, number and money formatting of the framework's utility class.
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <cctype>

#include "app/core/acClassUtils.h"
#include "framework/TClassUtils.h"
#include "framework/internal/Texto.h"
#include "platform/ZUZaExtenso.h"
#include "platform/ZUZaUtil.h"
#include "platform/ZUZaValidador.h"

namespace kv {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

bool EhDigito(char c) { return c >= '0' && c <= '9'; }

// The number read as the operator writes it: "." groups thousands, "," is the decimal separator.
std::optional<TDecimal> LeNumeroLocal(const std::string& texto) {
  std::string t = Trim(TacUtils::RemoveCarecter(texto, "."));
  for (char& c : t)
    if (c == ',') c = '.';
  return TDecimal::Parse(t);
}

// An edit box's text without ".", "," and blanks.
QString SoDigitosMoeda(const QString& texto) {
  QString s = texto;
  s.remove('.');
  s.remove(',');
  s.remove(' ');
  return s;
}

// Keeps the box in money format while the operator types into it.
class TFiltroMoeda : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    char key = 0;
    if (k->key() == Qt::Key_Backspace)
      key = 8;
    else if (k->key() == Qt::Key_Tab)
      key = 9;
    else if (k->text().size() == 1 && k->text()[0].unicode() < 128)
      key = static_cast<char>(k->text()[0].unicode());
    else if (k->text().isEmpty())
      return false;  // keys without a character (arrows, function keys) are the box's
    TClassUtils::FormatarComoMoeda(o, key);
    return key == 0;
  }
};

}  // namespace

std::string TClassUtils::acertaTamanho(const std::string& pStr, int pTam, int pPos) {
  return TacUtils::acertaTamanho(pStr, pTam, pPos != 0);
}

std::string TClassUtils::insChar(const std::string& str, char Letra, int Quantidade,
                                 TSentido Sentido) {
  QString t = Q(str);
  const int n = std::max(Quantidade, 0);
  const int falta = std::max(n - static_cast<int>(t.size()), 0);
  if (Sentido == TSentido::ESQUERDA) return S(QString(falta, QChar(Letra)) + t);
  return S((t + QString(falta, QChar(Letra))).left(n));
}

std::string TClassUtils::addSTR(const std::string& str, const std::string& strDestino,
                                bool naFrente) {
  // an empty word occurs nowhere, as the position search of the screens answers
  if (str.empty() || strDestino.find(str) == std::string::npos) return str + " " + strDestino;
  if (!naFrente) return strDestino;
  QString resto = Q(strDestino);
  resto.remove(Q(str), Qt::CaseInsensitive);
  return S(Q(str).trimmed() + " " + resto.trimmed());
}

std::string TClassUtils::FormataTexto(const std::string& Texto, int TamanhoDesejado,
                                      char CaracterAcrescentar, bool AcrescentarADireita) {
  // the framework's fill characters: "#", "*", "-", digits and letters; anything else a blank
  const char c = CaracterAcrescentar;
  const bool letra = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  const char fill = (c == '#' || c == '*' || c == '-' || EhDigito(c) || letra) ? c : ' ';
  return TacUtils::FormataTextoPreenchido(Texto, TamanhoDesejado, AcrescentarADireita, fill);
}

std::string TClassUtils::formataValorB(const std::string& pValor, int qtdeDecimais) {
  const std::string semPontos = TacUtils::RemoveCarecter(pValor, ".");
  TDecimal v;
  if (!Trim(semPontos).empty()) {
    auto lido = LeNumeroLocal(pValor);
    if (!lido) throw EConvertError("'" + pValor + "' não é um valor numérico válido.");
    v = *lido;
  }
  return kv_interno::NumeroComMilhares(v, qtdeDecimais);
}

std::string TClassUtils::formatavalorExcel(const TDecimal& Valor, int vCasasDecimais) {
  if (vCasasDecimais >= 11) return Valor.ToString();
  return Valor.Format(std::clamp(vCasasDecimais, 0, TDecimal::kMaxScale), '.');
}

std::string TClassUtils::FormataValorLayout(const TDecimal& pValor, int qtdeDecimais,
                                            int qtdeTotalCaracteres, bool comSeparadorDecimais) {
  std::string s = pValor.Format(std::clamp(qtdeDecimais, 0, TDecimal::kMaxScale), ',');
  if (!comSeparadorDecimais) s = TacUtils::RemoveCarecter(s, ",.");
  return FormataTexto(s, qtdeTotalCaracteres, '0', false);
}

std::string TClassUtils::MascaraCasasDecimais(int CasasDecimais, bool PadraoExcel) {
  if (!((CasasDecimais >= 1 && CasasDecimais <= 6) || CasasDecimais == 11)) return "";
  const std::string zeros(static_cast<size_t>(CasasDecimais), '0');
  return PadraoExcel ? "#.###.##0," + zeros : "#,###,##0." + zeros;
}

void TClassUtils::FormatarComoMoeda(QObject* Componente, char& Key) {
  auto* e = qobject_cast<QLineEdit*>(Componente);
  if (!e) return;
  const bool digito = EhDigito(Key);
  if (Key != 8 && Key != 9 && !digito) {
    Key = 0;
    return;
  }
  QString s = SoDigitosMoeda(e->text());
  if (s.size() >= 15) {
    if (digito) Key = 0;
    return;
  }
  if (s.isEmpty()) s = "0,00";
  if (digito) s += QChar(Key);
  s = SoDigitosMoeda(s);
  const TDecimal v = TDecimal(s.toLongLong()).Div(100, 2);
  e->setText(Q(kv_interno::NumeroComMilhares(v, 2)));
  e->setCursorPosition(static_cast<int>(e->text().size()));
  if (digito) Key = 0;  // the box shows it already
}

void TClassUtils::FormatarComoMoeda(QObject* Componente) {
  auto* e = qobject_cast<QLineEdit*>(Componente);
  if (!e || e->text().trimmed().isEmpty()) return;
  const std::string digitos = S(SoDigitosMoeda(e->text()).left(17));
  auto n = LerNumeroInteiro(digitos);
  if (!n) throw EConvertError("'" + digitos + "' não é um valor inteiro válido.");
  e->setText(Q(kv_interno::NumeroComMilhares(TDecimal(*n).Div(100, 2), 2)));
  e->setCursorPosition(static_cast<int>(e->text().size()));
}

void TClassUtils::LigaFormatarComoMoeda(QLineEdit* Componente) {
  if (Componente) Componente->installEventFilter(new TFiltroMoeda(Componente));
}

std::string TClassUtils::Extenso(const TDecimal& Valor) {
  const std::string s = ValorPorExtenso(Valor, {"Real", "Reais", "Centavo", "Centavos"});
  const QString q = Q(s);
  return Trim(S(q.left(1) + q.mid(1).toLower()));
}

std::string TClassUtils::Modulo11(const std::string& Valor, int Base, bool Resto) {
  if (!Resto) return TacUtils::CalculaModulo11(Valor, Base);
  return std::to_string(TacUtils::RestoModulo11(Valor, Base));
}

TDecimal TClassUtils::kvRoundTo(const TDecimal& AValue, int ADigit) {
  return TacUtils::kvRoundTo(std::clamp(ADigit, -37, 37), AValue);
}

TDecimal TClassUtils::CalculaPercentual(const TDecimal& valor, const TDecimal& total) {
  if (total.IsZero()) return TDecimal();
  return kvRoundTo(valor / total * TDecimal(100), -5);
}

TDecimal TClassUtils::TextToFloat(const std::string& aValor) {
  return LeNumeroLocal(aValor).value_or(TDecimal());
}

std::string TClassUtils::geraHex(int pWord) {
  return TacUtils::geraHex(static_cast<unsigned char>(pWord & 0xFF));
}

std::string TClassUtils::EncodeBase64(const std::string& aValue) {
  std::string bytes;
  for (QChar c : Q(aValue)) bytes += static_cast<char>(c.unicode() & 0xFF);
  return CodificarBase64(bytes);
}

std::string TClassUtils::getHashSHA1(const std::string& aValue) {
  return CodificarBase64(kv_interno::Resumo(aValue, EVP_sha1()));
}

bool TClassUtils::ehNumero(char Caracter) {
  return EhDigito(Caracter) || Caracter == 8 || Caracter == ',';
}

bool TClassUtils::ehNumero(char Caracter, const std::string& CharValido) {
  return EhDigito(Caracter) || Caracter == 8 ||
         (!CharValido.empty() && CharValido.find(Caracter) != std::string::npos);
}

bool TClassUtils::ehNumero(const std::string& texto) {
  return std::all_of(texto.begin(), texto.end(), EhDigito);
}

bool TClassUtils::EMailValido(const std::string& aEMail) {
  const auto arroba = aEMail.find('@');
  if (arroba == std::string::npos || arroba < 1) return false;
  // the first "." after the "@" (a "." before it, as in nome.sobrenome@, is fine)
  const auto ponto = aEMail.find('.', arroba);
  if (ponto == std::string::npos || ponto < arroba + 2) return false;
  const auto virgula = aEMail.find(',');
  return virgula == std::string::npos || virgula + 1 < aEMail.size();
}

bool TClassUtils::Validador(TTipoDOC tipoDOC, const std::string& Documento,
                            const std::string& Complemento) {
  switch (tipoDOC) {
    case TTipoDOC::tpCNPJ:
      return ValidarCNPJ(Documento).empty();
    case TTipoDOC::tpCPF:
      return ValidarCPF(Documento).empty();
    case TTipoDOC::tpSuframa:
      return ValidarSUFRAMA(Documento).empty();
    case TTipoDOC::tpInsEstadual:
      return ValidarIE(Documento, Complemento).empty();
  }
  return false;
}

std::string TClassUtils::MascaraCNPJ(const std::string& CNPJ, bool Format) {
  return Format ? TacUtils::MascaraCNPJ(CNPJ) : TacUtils::RemoveCarecter(CNPJ, ".,-/");
}

std::string TClassUtils::MascaraCEP(const std::string& CEP, bool Format) {
  return Format ? TacUtils::MascaraCEP(CEP) : TacUtils::RemoveCarecter(CEP, "-.,");
}

std::string TClassUtils::MascaraCFOP(const std::string& CFOP, bool Format) {
  const QString s = Q(TacUtils::RemoveCarecter(CFOP, "-.,"));
  return Format ? S(s.left(1) + "." + s.mid(1, 3)) : S(s);
}

std::string TClassUtils::RemoveAcento(const std::string& Str) {
  // the suite's table, and five letters more
  static const QString de = QString::fromUtf8("ÖÑèÙñ");
  static const QString para = QString::fromUtf8("ONeUn");
  QString t = Q(TacUtils::RemoveAcento(Str));
  for (QChar& c : t) {
    auto i = de.indexOf(c);
    if (i >= 0) c = para[i];
  }
  return S(t);
}

std::string TClassUtils::ParseXML(const std::string& aTAG, const std::string& aXML) {
  std::string nome = aTAG;
  if (nome.find('<') != std::string::npos)
    nome = nome.size() >= 2 ? nome.substr(1, nome.size() - 2) : "";
  if (nome.empty()) return "";
  const auto p = aXML.find(nome);
  const auto q = aXML.find("/" + nome);
  if (p == std::string::npos || q == std::string::npos) return "";
  const auto inicio = p + nome.size() + 1;
  if (q < inicio + 1) return "";
  return aXML.substr(inicio, q - inicio - 1);
}

std::unique_ptr<std::stringstream> TClassUtils::StrToStream(const std::string& aXML) {
  return std::make_unique<std::stringstream>(UTF8ParaWin1252(aXML));
}

}  // namespace kv
