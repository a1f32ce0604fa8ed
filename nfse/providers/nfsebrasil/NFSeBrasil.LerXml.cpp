/*
 * Fills the note object from a returned NFS-e, handing plain RPS to the inherited reader. LerXml
 * opens the document and picks the path; LerXmlNfse finds the note node, and LerInfNfse spreads
 * its InfNfse node over the group readers, each of which writes straight into the shared NFSe()
 * object. A group that is absent ends its reader early and leaves its fields as they were. Amounts
 * go through LerValor, which is lenient, and the competence through LerCompetencia, which raises.
 */
#include "nfse/providers/nfsebrasil/NFSeBrasil.LerXml.h"

#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace nfsebrasil {
namespace {
using abrasf::Filho;
using abrasf::Texto;
}  // namespace
}  // namespace nfsebrasil

// Keeps one separator, written as a point, and drops the rest. In "1.234,56" the comma is the
// separator, so the point goes and the result is 1234.56; in "1234.56" there is no comma and the
// last point stays.
TDecimal TNFSeR_NFSeBrasil::LerValor(const std::string& ATexto) {
  std::string t = Trim(ATexto);
  // with a comma the points group thousands; without one the last point is the decimal one
  const size_t virgula = t.rfind(',');
  // With neither comma nor point this is npos, which no index equals, so the digits pass through
  // unchanged.
  const size_t sep = virgula != std::string::npos ? virgula : t.rfind('.');
  std::string n;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '.' || t[i] == ',') {
      if (i == sep) n += '.';
      continue;
    }
    n += t[i];
  }
  // Rejects an empty text, a lone point or a lone minus, then any character that is no digit or
  // point, except a minus in front. "abc" therefore gives zero instead of reaching FromString.
  bool ok = !n.empty() && n != "." && n != "-";
  for (size_t i = 0; i < n.size() && ok; ++i)
    ok = (n[i] >= '0' && n[i] <= '9') || n[i] == '.' || (i == 0 && n[i] == '-');
  return ok ? TDecimal::FromString(n) : TDecimal();
}

TDateTime TNFSeR_NFSeBrasil::LerCompetencia(const std::string& ATexto) {
  const std::string t = Trim(ATexto);
  if (t.empty()) return TDateTime();
  // The length and digit test comes before stoi, so stoi sees only digits. Year 0 stands for a
  // wrong form: "2026-12" has seven characters, gives year 0, skips the month and raises below.
  // "202613" passes here but raises on month 13.
  const int ano = t.size() == 6 && EhNumerico(t) ? std::stoi(t.substr(0, 4)) : 0;
  const int mes = ano ? std::stoi(t.substr(4, 2)) : 0;
  if (ano < 1900 || mes < 1 || mes > 12)
    throw EZEVaVArException("Competência inválida na NFS-e: \"" + t + "\"");
  return TDateTime::EncodeDate(ano, mes, 1);
}

bool TNFSeR_NFSeBrasil::LerXml() {
  No raiz = AbrirArquivo();
  bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  // The nodes read above belong to the document, so it is cleared only after the reading is done.
  Document().Clear();
  return ok;
}

bool TNFSeR_NFSeBrasil::LerXmlNfse(const TZUZaXmlNode* ANode) {
  using nfsebrasil::Filho;
  // A missing root counts as read: true is returned and the note is untouched.
  if (!ANode) return true;
  No nota = Filho(ANode, "CompNfse");
  // The node may hold CompNfse as a child or already be the level that holds Nfse; both forms
  // continue from the same variable.
  if (!nota) nota = ANode;
  LerInfNfse(Filho(nota, "Nfse"));
  LerNfseCancelamento(nota);
  if (No S = Filho(Filho(nota, "NfseSubstituicao"), "SubstituicaoNfse"))
    NFSe().NfseSubstituidora = nfsebrasil::Texto(S, "NfseSubstituidora");
  LerCampoLink();
  return true;
}

void TNFSeR_NFSeBrasil::LerInfNfse(No ANode) {
  using nfsebrasil::Filho;
  using nfsebrasil::Texto;
  No I = Filho(ANode, "InfNfse");
  // Without InfNfse nothing is filled, yet LerXmlNfse still goes on to the cancellation, the
  // substitution and the link.
  if (!I) return;
  TNFSe& n = NFSe();
  n.Numero = Texto(I, "Numero");
  n.CodigoVerificacao = Texto(I, "CodigoVerificacao");
  n.DataEmissao = abrasf::Data(I, "DataEmissao", TZUZaTipoCampo::tcDatVcto);
  n.NfseSubstituida = Texto(I, "NfseSubstituida");
  n.DataEmissaoRps = abrasf::Data(I, "DataEmissaoRps", TZUZaTipoCampo::tcDatVcto);
  // nature, regime and the yes-or-no codes as ABRASF 1.00's; the RPS by its own names
  LerComum(I);
  LerIdentificacaoRps(I);
  // A malformed competence raises here, before the service and the parties are read, so none of
  // the groups below is filled in that case.
  n.Competencia = LerCompetencia(Texto(I, "Competencia"));
  n.OutrasInformacoes = Texto(I, "OutrasInformacoes");
  LerServico(I);
  n.ValorCredito = LerValor(Texto(I, "ValorCredito"));
  LerPrestadorServico(I);
  LerTomadorServico(I);
  LerIntermediarioServico(Filho(I, "IntermediarioServico"));
  if (No O = Filho(I, "OrgaoGerador")) {
    n.OrgaoGerador.CodigoMunicipio = Texto(O, "CodigoMunicipio");
    n.OrgaoGerador.Uf = Texto(O, "Uf");
  }
  if (No C = Filho(I, "ConstrucaoCivil")) {
    n.ConstrucaoCivil.CodigoObra = Texto(C, "CodigoObra");
    n.ConstrucaoCivil.Art = Texto(C, "Art");
  }
}

// The RPS number and series lie directly in InfNfse, not in a group of their own, and the type is
// set to trRPS without being read.
void TNFSeR_NFSeBrasil::LerIdentificacaoRps(No AInf) {
  TIdentificacaoRps& r = NFSe().IdentificacaoRps;
  r.Numero = nfsebrasil::Texto(AInf, "NumeroRps");
  r.Serie = nfsebrasil::Texto(AInf, "SerieRps");
  if (r.Serie.empty()) r.Serie = "1";
  r.Tipo = TTipoRPS::trRPS;
}

void TNFSeR_NFSeBrasil::LerServico(No AInf) {
  using nfsebrasil::Texto;
  No S = nfsebrasil::Filho(AInf, "Servico");
  if (!S) return;
  TDadosServico& s = NFSe().Servico;
  LerValores(S);
  // The item code is formatted first because the description on the next line is looked up by the
  // formatted code.
  s.ItemListaServico = FormatarItemServico(Texto(S, "ItemListaServico"));
  s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
  s.CodigoCnae = Texto(S, "CodigoCnae");
  s.CodigoTributacaoMunicipio = Texto(S, "CodigoTributacaoMunicipio");
  s.Discriminacao = Texto(S, "Discriminacao");
  s.CodigoMunicipio = Texto(S, "CodigoMunicipio");
  const int mun = abrasf::CodigoInteiro(Texto(S, "MunicipioPrestacaoServico"));
  // The reply carries a city code while the field holds a name, so the code is looked up. Without
  // a positive code the field keeps its value; the state found along the way is not used.
  if (mun > 0) {
    std::string uf, nome;
    BuscarMunicipioPorCodigoIBGE(mun, uf, nome);
    s.MunicipioPrestacaoServico = nome;
  }
}

void TNFSeR_NFSeBrasil::LerValores(No AServico) {
  No V = nfsebrasil::Filho(AServico, "Valores");
  if (!V) return;
  // Looks up one amount by the reply's element name. An absent element reads as empty text and so
  // becomes zero, which overwrites the field.
  auto valor = [&](const char* nome) { return LerValor(nfsebrasil::Texto(V, nome)); };
  TValores& v = NFSe().Servico.Valores;
  v.ValorServicos = valor("ValorServicos");
  v.ValorDeducoes = valor("ValorDeducoes");
  v.ValorPis = valor("ValorPIS");
  v.ValorCofins = valor("ValorCOFINS");
  v.ValorInss = valor("ValorINSS");
  v.ValorIr = valor("ValorIR");
  v.ValorCsll = valor("ValorCSLL");
  IRAZeROVaZProvider& p = *FpAOwner;
  Converter(v.IssRetido, V, "ISSRetido",
            [&](bool& ok, const std::string& c) { return p.StrToSituacaoTributaria(ok, c); });
  v.ValorIss = valor("ValorISS");
  v.OutrasRetencoes = valor("OutrasRetencoes");
  v.BaseCalculo = valor("BaseCalculo");
  v.Aliquota = valor("AliquotaServicos");
  // Rounding to four places comes before the comparison, so a remainder such as 0.00001 counts as
  // zero. A zero or absent net amount leaves the field alone, while "1.218,36" is stored as
  // 1218.36.
  const TDecimal liquido = valor("ValorLiquidoNFSe").Round(4);
  if (liquido != TDecimal()) v.ValorLiquidoNfse = liquido;
  v.ValorIssRetido = valor("ValorISSRetido");
  v.DescontoCondicionado = valor("ValorDescontoCondicionado");
  v.DescontoIncondicionado = valor("ValorDescontoIncondicionado");
}

void TNFSeR_NFSeBrasil::LerPrestadorServico(No AInf) {
  using nfsebrasil::Filho;
  No P = Filho(AInf, "PrestadorServico");
  if (!P) return;
  TDadosPrestador& pr = NFSe().Prestador;
  LerIdentificacaoPrestador(P);
  pr.RazaoSocial = nfsebrasil::Texto(P, "RazaoSocial");
  pr.NomeFantasia = nfsebrasil::Texto(P, "NomeFantasia");
  LerEndereco(Filho(P, "Endereco"), pr.Endereco);
  if (No C = Filho(P, "Contato")) {
    pr.Contato.Telefone = nfsebrasil::Texto(C, "Telefone");
    pr.Contato.Email = nfsebrasil::Texto(C, "Email");
  }
}

void TNFSeR_NFSeBrasil::LerIdentificacaoPrestador(No APrestador) {
  No G = nfsebrasil::Filho(APrestador, "IdentificacaoPrestador");
  if (!G) return;
  TIdentificacao& id = NFSe().Prestador.IdentificacaoPrestador;
  // The issuer's document comes under CNPJ, the taker's under CpfCnpj; the two identification
  // readers are not interchangeable.
  id.CpfCnpj = nfsebrasil::Texto(G, "CNPJ");
  id.InscricaoMunicipal = nfsebrasil::Texto(G, "InscricaoMunicipal");
}

void TNFSeR_NFSeBrasil::LerTomadorServico(No AInf) {
  using nfsebrasil::Filho;
  No T = Filho(AInf, "TomadorServico");
  if (!T) return;
  TDadosTomador& t = NFSe().Tomador;
  LerIdentificacaoTomador(T);
  t.RazaoSocial = nfsebrasil::Texto(T, "RazaoSocial");
  LerEndereco(Filho(T, "Endereco"), t.Endereco);
  // The contact group is optional; without it the telephone and e-mail keep their values.
  if (No C = Filho(T, "Contato")) {
    t.Contato.Telefone = nfsebrasil::Texto(C, "Telefone");
    t.Contato.Email = nfsebrasil::Texto(C, "Email");
  }
}

void TNFSeR_NFSeBrasil::LerIdentificacaoTomador(No ATomador) {
  No G = nfsebrasil::Filho(ATomador, "IdentificacaoTomador");
  if (!G) return;
  TIdentificacao& id = NFSe().Tomador.IdentificacaoTomador;
  id.CpfCnpj = nfsebrasil::Texto(G, "CpfCnpj");
  id.InscricaoMunicipal = nfsebrasil::Texto(G, "InscricaoMunicipal");
  id.InscricaoEstadual = nfsebrasil::Texto(G, "InscricaoEstadual");
}
