#include "nfse/core/TInfConsultaNFSe.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "nfse/core/ERAVeZAZaException.h"
#include "platform/IniFile.h"
#include "platform/ZUZaUtil.h"

namespace nfse_ini {

std::string TextoIni(const std::string& AIniStr) {
  auto tem = [&](char c) { return AIniStr.find(c) != std::string::npos; };
  if (tem('[') && tem(']') && tem('=')) return AIniStr;
  if (AIniStr.empty() || AIniStr.size() > 254 || (tem('<') && tem('>')))
    throw ERAVeZAZaException("String INI informada não é válida.");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(AIniStr, ec))
    throw ERAVeZAZaException("Arquivo: " + AIniStr + " não encontrado.");
  std::ifstream f(AIniStr, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return TextoParaUTF8(ss.str());  // a file saved in Windows-1252 is taken as such
}

TDecimal LerValor(const std::string& Texto) {
  std::string t = Trim(Texto);
  size_t sep = t.find_last_of(".,");
  std::string r;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '.' || t[i] == ',') {
      if (i == sep) r += '.';
    } else {
      r += t[i];
    }
  }
  return TDecimal::Parse(r).value_or(TDecimal());
}

std::optional<TDateTime> LerDataHora(const std::string& Texto) {
  std::string t = Trim(Texto);
  if (t.empty() || t == "0") return TDateTime();
  std::string data = t, hora;
  if (size_t b = t.find(' '); b != std::string::npos) {
    data = t.substr(0, b);
    hora = Trim(t.substr(b + 1));
  }
  size_t p = data.find_first_of("/-.");
  if (p == std::string::npos) return std::nullopt;
  char sep = data[p];
  std::vector<std::string> partes;
  size_t ini = 0;
  for (;;) {
    size_t f = data.find(sep, ini);
    partes.push_back(data.substr(ini, f == std::string::npos ? std::string::npos : f - ini));
    if (f == std::string::npos) break;
    ini = f + 1;
  }
  if (partes.size() != 3) return std::nullopt;
  auto num = [](const std::string& s) -> std::optional<int> {
    if (s.empty() || s.size() > 4 || !EhNumerico(s)) return std::nullopt;
    return std::stoi(s);
  };
  auto d = num(partes[0]), m = num(partes[1]), a = num(partes[2]);
  if (!d || !m || !a) return std::nullopt;
  int ano = *a < 100 ? 2000 + *a : *a;
  if (!TDateTime::IsValidDate(ano, *m, *d)) return std::nullopt;
  int hh = 0, nn = 0, ss = 0;
  if (!hora.empty()) {
    std::vector<std::string> h;
    size_t i0 = 0;
    for (;;) {
      size_t f = hora.find(':', i0);
      h.push_back(hora.substr(i0, f == std::string::npos ? std::string::npos : f - i0));
      if (f == std::string::npos) break;
      i0 = f + 1;
    }
    if (h.size() < 2 || h.size() > 3) return std::nullopt;
    auto vh = num(h[0]), vn = num(h[1]);
    auto vs = h.size() == 3 ? num(h[2]) : std::optional<int>(0);
    if (!vh || !vn || !vs || *vh > 23 || *vn > 59 || *vs > 59) return std::nullopt;
    hh = *vh;
    nn = *vn;
    ss = *vs;
  }
  return TDateTime::EncodeDateTime(ano, *m, *d, hh, nn, ss);
}

}  // namespace nfse_ini

namespace {

TIniFile CarregarIni(const std::string& AIniStr) {
  TIniFile ini;
  ini.SetText(nfse_ini::TextoIni(AIniStr));
  return ini;
}

TDateTime DataObrigatoria(const TIniFile& ini, const std::string& sec, const std::string& chave) {
  std::string t = ini.ReadString(sec, chave, "0");
  auto d = nfse_ini::LerDataHora(t);
  if (!d) throw ERAVeZAZaException("Data inválida: " + t);
  return *d;
}

TDateTime DataOuZero(const TIniFile& ini, const std::string& sec, const std::string& chave) {
  return nfse_ini::LerDataHora(ini.ReadString(sec, chave, "")).value_or(TDateTime());
}

int Inteiro(const TIniFile& ini, const std::string& sec, const std::string& chave, int padrao) {
  return static_cast<int>(ini.ReadInteger(sec, chave, padrao));
}

}  // namespace

bool TInfConsultaNFSe::LerFromIni(const std::string& AIniStr) {
  TIniFile ini = CarregarIni(AIniStr);
  const std::string sec = "ConsultarNFSe";
  bool ok = false;
  // A text that is no code gives the first value of its enumeration.
  tpConsulta = StrToTpConsulta(ok, ini.ReadString(sec, "tpConsulta", "1"));
  tpPeriodo = StrToTpPeriodo(ok, ini.ReadString(sec, "tpPeriodo", "1"));
  tpRetorno = StrToTpRetorno(ok, ini.ReadString(sec, "tpRetorno", "XML"));
  NumeroIniNFSe = ini.ReadString(sec, "NumeroIniNFSe", "");
  NumeroFinNFSe = ini.ReadString(sec, "NumeroFinNFSe", "");
  NumeroLote = ini.ReadString(sec, "NumeroLote", "");
  DataInicial = DataObrigatoria(ini, sec, "DataInicial");
  DataFinal = DataObrigatoria(ini, sec, "DataFinal");
  CNPJPrestador = ini.ReadString(sec, "CNPJPrestador", "");
  IMPrestador = ini.ReadString(sec, "IMPrestador", "");
  CNPJTomador = ini.ReadString(sec, "CNPJTomador", "");
  IMTomador = ini.ReadString(sec, "IMTomador", "");
  CNPJInter = ini.ReadString(sec, "CNPJInter", "");
  IMInter = ini.ReadString(sec, "IMInter", "");
  RazaoInter = ini.ReadString(sec, "RazaoInter", "");
  tpDocumento = StrToTpDocumento(ok, ini.ReadString(sec, "Tipo", "1"));
  CadEconomico = ini.ReadString(sec, "CadEconomico", "");
  SerieNFSe = ini.ReadString(sec, "SerieNFSe", "");
  CodServ = ini.ReadString(sec, "CodServ", "");
  CodVerificacao = ini.ReadString(sec, "CodVerificacao", "");
  Pagina = Inteiro(ini, sec, "Pagina", 1);
  return true;
}

bool TInfCancelamento::LerFromIni(const std::string& AIniStr) {
  TIniFile ini = CarregarIni(AIniStr);
  const std::string sec = "CancelarNFSe";
  NumeroNFSe = ini.ReadString(sec, "NumeroNFSe", "");
  SerieNFSe = ini.ReadString(sec, "SerieNFSe", "");
  ChaveNFSe = ini.ReadString(sec, "ChaveNFSe", "");
  DataEmissaoNFSe = DataOuZero(ini, sec, "DataEmissaoNFSe");
  CodCancelamento = ini.ReadString(sec, "CodCancelamento", "");
  MotCancelamento = ini.ReadString(sec, "MotCancelamento", "");
  NumeroLote = ini.ReadString(sec, "NumeroLote", "");
  NumeroRps = Inteiro(ini, sec, "NumeroRps", 0);
  SerieRps = ini.ReadString(sec, "SerieRps", "");
  ValorNFSe = nfse_ini::LerValor(ini.ReadString(sec, "ValorNFSe", ""));
  CodVerificacao = ini.ReadString(sec, "CodVerificacao", "");
  email = ini.ReadString(sec, "email", "");
  NumeroNFSeSubst = ini.ReadString(sec, "NumeroNFSeSubst", "");
  SerieNFSeSubst = ini.ReadString(sec, "SerieNFSeSubst", "");
  CodServ = ini.ReadString(sec, "CodServ", "");
  bool ok = false;
  tpDocumento = StrToTpDocumento(ok, ini.ReadString(sec, "Tipo", "1"));
  return true;
}

bool TInfEvento::LerFromIni(const std::string& AIniStr) {
  TIniFile ini = CarregarIni(AIniStr);
  const std::string sec = "Evento";
  // The type first: a request of an unknown kind changes nothing.
  std::string codigo = Trim(ini.ReadString(sec, "tpEvento", ""));
  if (codigo.empty()) throw ERAVeZAZaException("Tipo de Evento não informado.");
  bool ok = false;
  TtpEvento tipo = StrToTpEventoNFSe(ok, codigo);
  if (!ok || tipo == TtpEvento::teNenhum)
    throw ERAVeZAZaException("Tipo de Evento inválido: " + codigo);
  TpedRegEvento& p = pedRegEvento;
  p.tpAmb = Inteiro(ini, sec, "tpAmb", 0);
  p.verAplic = ini.ReadString(sec, "verAplic", "");
  p.dhEvento = DataOuZero(ini, sec, "dhEvento");
  p.chNFSe = ini.ReadString(sec, "chNFSe", "");
  p.nPedRegEvento = Inteiro(ini, sec, "nPedRegEvento", 0);
  p.tpEvento = tipo;
  p.cMotivo = Inteiro(ini, sec, "cMotivo", 0);
  p.xMotivo = ini.ReadString(sec, "xMotivo", "");
  p.chSubstituta = ini.ReadString(sec, "chSubstituta", "");
  return true;
}
