#include "nfse/providers/prescon/Bauhaus.Json.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/providers/prescon/Prescon.GravarJson.h"
#include "platform/ZUZaUtil.h"

namespace bauhaus {
namespace {

using ordered_json = nlohmann::ordered_json;
using json = nlohmann::json;

int64_t Inteiro(const std::string& t) { return LerNumeroInteiro(Trim(t)).value_or(0); }

ordered_json Numero(const TDecimal& v) { return ordered_json::parse(prescon::NumeroJson(v)); }

std::string DataBauhaus(const TDateTime& d) {
  if (d <= TDateTime()) return "";
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.Year(), d.Month(), d.Day());
  return b;
}

// A member's text: strings as they are, numbers in their JSON form, the rest empty.
std::string Texto(const json& o, const char* nome) {
  if (!o.is_object()) return "";
  const auto it = o.find(nome);
  if (it == o.end() || it->is_null()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number() || it->is_boolean()) return it->dump();
  return "";
}

const json& Objeto(const json& o, const char* nome) {
  static const json vazio = json::object();
  if (!o.is_object()) return vazio;
  const auto it = o.find(nome);
  return it != o.end() && it->is_object() ? *it : vazio;
}

bool Tem(const json& o, const char* nome) {
  return o.is_object() && o.contains(nome) && o.at(nome).is_object();
}

TDecimal Decimal(const json& o, const char* nome) {
  std::string t = Texto(o, nome);
  for (char& c : t)
    if (c == ',') c = '.';
  return TDecimal::Parse(Trim(t)).value_or(TDecimal());
}

// Digits, left-padded with zeros to the width and cut to it.
std::string Documento(const std::string& t, size_t largura) {
  std::string d = SomenteNumeros(t);
  if (d.size() < largura) d.insert(0, largura - d.size(), '0');
  return d.substr(0, largura);
}

void LerEndereco(const json& e, TEndereco& E) {
  E.Endereco = Texto(e, "Logradouro");
  E.Numero = Texto(e, "Numero");
  E.Complemento = Texto(e, "Complemento");
  E.Bairro = Texto(e, "Bairro");
  std::string m = Texto(e, "Municipio");
  // a code that lost the zeros of its middle: the state's two digits, then five
  if (!m.empty() && m.size() < 7 && m.size() > 2) {
    char b[8];
    std::snprintf(b, sizeof b, "%05lld", static_cast<long long>(Inteiro(m.substr(2, 5))));
    m = m.substr(0, 2) + b;
  }
  E.CodigoMunicipio = m;
  std::string uf, nome;
  BuscarMunicipioPorCodigoIBGE(static_cast<int>(Inteiro(m)), uf, nome);
  E.xMunicipio = nome;
  if (E.UF.empty()) E.UF = uf;
  E.CEP = Texto(e, "Cep");
}

void LerContato(const json& c, TContato& C) {
  C.Telefone = Texto(c, "Telefone");
  C.Email = Texto(c, "Email");
}

}  // namespace

TDateTime DataIsoBauhaus(const std::string& t) {
  int a = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
  const int n = std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &a, &m, &d, &h, &mi, &s);
  if (n < 3 || a < 1900 || m < 1 || m > 12 || d < 1 || d > 31) return TDateTime();
  try {
    return n >= 5 ? TDateTime::EncodeDateTime(a, m, d, h, mi, n == 6 ? s : 0, 0)
                  : TDateTime::EncodeDate(a, m, d);
  } catch (const std::exception&) {
    return TDateTime();
  }
}

std::string JsonRps(TNFSe& n) {
  const TValores& v = n.Servico.Valores;
  const TTipoPessoa tipo = n.Tomador.IdentificacaoTomador.Tipo;
  const TEndereco& e = n.Tomador.Endereco;
  ordered_json servicos = ordered_json::array();
  for (const TItemServicoCollectionItem& i : n.Servico.ItemServico)
    servicos.push_back({{"Unidade", i.Unidade},
                        {"Quantidade", Numero(i.Quantidade)},
                        {"Descricao", i.Descricao},
                        {"ValorUnitario", Numero(i.ValorUnitario)}});
  ordered_json d;
  d["MunicipioPrestacao"] = Inteiro(n.Prestador.Endereco.CodigoMunicipio);
  d["NaturezaOperacao"] = Inteiro(NaturezaOperacaoToStr(n.NaturezaOperacao));
  d["IssRetido"] = v.IssRetido == TnfseSituacaoTributaria::stRetencao ? "S" : "N";
  d["Observacoes"] = n.OutrasInformacoes;
  d["Atividade"] = {{"Codigo", Inteiro(n.Servico.CodigoTributacaoMunicipio)},
                    {"CodigoCnae", n.Servico.CodigoCnae}};
  d["Prestador"] = {{"InscricaoMunicipal",
                     SomenteNumeros(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)}};
  d["Tomador"] = {
      {"TipoPessoa", tipo == TTipoPessoa::tpPF           ? "F"
                     : tipo == TTipoPessoa::tpPJforaPais ? "E"
                                                         : "J"},
      {"NrDocumento", n.Tomador.IdentificacaoTomador.CpfCnpj},
      {"RazaoSocial", n.Tomador.RazaoSocial},
      {"Endereco",
       {{"Logradouro", e.Endereco},
        {"Numero", e.Numero},
        {"Complemento", e.Complemento},
        {"Bairro", e.Bairro},
        {"Municipio", Inteiro(e.CodigoMunicipio)},
        {"Cep", Inteiro(e.CEP)}}},
      {"Contato", {{"Telefone", n.Tomador.Contato.Telefone}, {"Email", n.Tomador.Contato.Email}}}};
  d["Rps"] = {{"Numero", Inteiro(n.IdentificacaoRps.Numero)},
              {"Serie", Inteiro(n.IdentificacaoRps.Serie)},
              {"Tipo", 1},
              {"DataEmissao", DataBauhaus(n.DataEmissaoRps)}};
  d["Servicos"] = std::move(servicos);
  d["Valores"] = {{"ValorServicos", Numero(v.ValorServicos)},
                  {"ValorDeducoes", Numero(v.ValorDeducoes)},
                  {"ValorOutrasDeducoes", 0},
                  {"ValorPis", Numero(v.ValorPis)},
                  {"ValorCofins", Numero(v.ValorCofins)},
                  {"ValorInss", Numero(v.ValorInss)},
                  {"ValorIr", Numero(v.ValorIr)},
                  {"ValorCsll", Numero(v.ValorCsll)},
                  {"OutrasRetencoes", Numero(v.OutrasRetencoes)},
                  {"DescontoIncondicionado", Numero(v.DescontoIncondicionado)},
                  {"DescontoCondicionado", Numero(v.DescontoCondicionado)},
                  {"BaseCalculo", Numero(v.BaseCalculo)},
                  {"Aliquota", Numero(v.Aliquota)},
                  {"ValorIss", Numero(v.ValorIss)},
                  {"ValorLiquidoNota", Numero(v.ValorLiquidoNfse)},
                  {"ValorTotalTributos", Numero(v.ValorTotalTributos)},
                  {"ValorCredito", Numero(n.ValorCredito)},
                  {"ValorTotalNota", Numero(v.ValorLiquidoNfse)}};
  ordered_json o;
  o["DadosNota"] = std::move(d);
  return o.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace bauhaus

bool TNFSeW_Bauhaus::GerarXml() {
  DefinirRegrasEscrita();
  ListaDeAlertas.clear();
  Document().Clear();
  FConteudoTxt.clear();
  FConteudoTxt.push_back(bauhaus::JsonRps(NFSe()));
  return true;
}

bool TNFSeR_Bauhaus::LerXml() {
  using namespace bauhaus;  // NOLINT: this function only
  if (Trim(Arquivo).empty()) throw EZEVaVArException("Arquivo Json não carregado.");
  // refused as every reader from outside refuses it; a declaration in front is no part of it
  ConferirBytesXml(Arquivo);
  std::string texto = Arquivo;
  if (texto.rfind("<?xml", 0) == 0 && texto.find("?>") != std::string::npos)
    texto.erase(0, texto.find("?>") + 2);
  const nlohmann::json raiz = nlohmann::json::parse(texto);
  const bool nota = raiz.is_object() && raiz.contains("DadosNfse");
  tpXML = nota ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  if (!Tem(raiz, nota ? "DadosNfse" : "DadosNota")) return false;
  const nlohmann::json& o = raiz.at(nota ? "DadosNfse" : "DadosNota");
  TNFSe& n = NFSe();
  n.Servico.CodigoMunicipio = Texto(o, "MunicipioPrestacao");
  const nlohmann::json& rps = Objeto(o, "Rps");
  if (nota) {
    n.Numero = Texto(o, "NumeroNfse");
    n.CodigoVerificacao = Texto(o, "CodigoValidacao");
    n.Link = SubstituirTexto(Texto(o, "LinkNfse"), "&amp;", "&");
    n.SeriePrestacao = Texto(rps, "Serie");
    n.DataEmissao = DataIsoBauhaus(Texto(o, "DataEmissao"));
    n.Competencia = DataIsoBauhaus(Texto(o, "Competencia"));
    if (Tem(o, "Cancelamento")) {
      n.Situacao = static_cast<int>(LerNumeroInteiro(Texto(o, "SituacaoNfse")).value_or(0));
      if (n.Situacao == -8) n.SituacaoNfse = TStatusNFSe::snNormal;
      if (n.Situacao == -2) {
        n.SituacaoNfse = TStatusNFSe::snCancelado;
        n.MotivoCancelamento = Texto(Objeto(o, "Cancelamento"), "Motivo");
      }
    }
  } else {
    bool ok = false;
    const TnfseNaturezaOperacao nat = StrToNaturezaOperacao(ok, Texto(o, "NaturezaOperacao"));
    if (ok) n.NaturezaOperacao = nat;
    const nlohmann::json& a = Objeto(o, "Atividade");
    n.Servico.CodigoTributacaoMunicipio = Texto(a, "Codigo");
    n.Servico.CodigoCnae = Texto(a, "CodigoCnae");
    n.Servico.ItemListaServico = Texto(a, "CodigoLc116");
  }
  n.OutrasInformacoes = Texto(o, "Observacoes");
  TValores& v = n.Servico.Valores;
  if (Tem(o, "Valores")) {
    v.IssRetido = Texto(o, "IssRetido") == "N" ? TnfseSituacaoTributaria::stNormal
                                               : TnfseSituacaoTributaria::stRetencao;
    const nlohmann::json& x = Objeto(o, "Valores");
    v.ValorServicos = Decimal(x, "ValorServicos");
    v.ValorDeducoes = Decimal(x, "ValorDeducoes");
    v.ValorPis = Decimal(x, "ValorPis");
    v.ValorCofins = Decimal(x, "ValorCofins");
    v.ValorInss = Decimal(x, "ValorInss");
    v.ValorIr = Decimal(x, "ValorIr");
    v.ValorCsll = Decimal(x, "ValorCsll");
    v.OutrasRetencoes = Decimal(x, "OutrasRetencoes");
    v.DescontoIncondicionado = Decimal(x, "DescontoIncondicionado");
    v.DescontoCondicionado = Decimal(x, "DescontoCondicionado");
    v.BaseCalculo = Decimal(x, "BaseCalculo");
    v.Aliquota = Decimal(x, "Aliquota");
    v.ValorIss = Decimal(x, "ValorIss");
    v.ValorTotalTributos = Decimal(x, "ValorTotalTributos");
    n.ValorCredito = Decimal(x, "ValorCredito");
  }
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr +
                                          v.ValorCsll + v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
  const nlohmann::json& p = Objeto(o, "Prestador");
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "InscricaoMunicipal");
  if (nota) {
    n.Prestador.RazaoSocial = Texto(p, "RazaoSocial");
    n.Prestador.NomeFantasia = Texto(p, "NomeFantasia");
    n.Prestador.IdentificacaoPrestador.CpfCnpj = Documento(Texto(p, "Cnpj"), 14);
    LerEndereco(Objeto(p, "Endereco"), n.Prestador.Endereco);
    LerContato(Objeto(p, "Contato"), n.Prestador.Contato);
  }
  const nlohmann::json& t = Objeto(o, "Tomador");
  n.Tomador.RazaoSocial = Texto(t, "RazaoSocial");
  n.Tomador.NomeFantasia = Texto(t, "NomeFantasia");
  LerEndereco(Objeto(t, "Endereco"), n.Tomador.Endereco);
  LerContato(Objeto(t, "Contato"), n.Tomador.Contato);
  const std::string tp = Texto(t, "TipoPessoa");
  TIdentificacao& id = n.Tomador.IdentificacaoTomador;
  if (tp != "J" && tp != "2") {
    id.CpfCnpj = Documento(Texto(t, "NrDocumento"), 11);
    id.Tipo = TTipoPessoa::tpPF;
  } else {
    id.CpfCnpj = Documento(Texto(t, "NrDocumento"), 14);
    id.Tipo = n.Tomador.Endereco.CodigoMunicipio != n.Prestador.Endereco.CodigoMunicipio
                  ? TTipoPessoa::tpPJforaMunicipio
                  : TTipoPessoa::tpPJdoMunicipio;
  }
  n.DataEmissaoRps = DataIsoBauhaus(Texto(rps, "DataEmissao"));
  n.IdentificacaoRps.Numero = Texto(rps, "Numero");
  n.IdentificacaoRps.Serie = Texto(rps, "Serie");
  // a second reading replaces the items
  n.Servico.ItemServico.Clear();
  if (o.contains("Servicos") && o.at("Servicos").is_array())
    for (const nlohmann::json& s : o.at("Servicos")) {
      TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
      i.Unidade = Texto(s, "Unidade");
      i.Descricao = Texto(s, "Descricao");
      i.Quantidade = Decimal(s, "Quantidade");
      i.ValorUnitario = Decimal(s, "ValorUnitario").Round(4);
      i.ValorTotal = i.ValorUnitario * i.Quantidade;
    }
  return true;
}
