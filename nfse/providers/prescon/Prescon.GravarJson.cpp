/*
 * Turns one note into the JSON text sent to the server and leaves it as the writer's text content
 * instead of an XML document. GerarXml resets the writer's state and calls JsonNota, which works
 * out the few derived values first and then fills one object member by member. Amounts pass
 * through NumeroJson, dates through DataPrescon and streets through Logradouro, so formatting is
 * decided in those helpers and not at the members.
 */
#include "nfse/providers/prescon/Prescon.GravarJson.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/ZUZaUtil.h"

namespace prescon {
namespace {

using ordered_json = nlohmann::ordered_json;

std::string DataPrescon(const TDateTime& d) {
  // A date not after the default TDateTime counts as unset and gives an empty text, so the member
  // stays present without a made-up date.
  if (d <= TDateTime()) return "";
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.Year(), d.Month(), d.Day());
  return b;
}

std::string Logradouro(const TEndereco& e) { return Trim(e.TipoLogradouro + " " + e.Endereco); }

ordered_json Numero(const TDecimal& v) { return ordered_json::parse(NumeroJson(v)); }

}  // namespace

std::string NumeroJson(const TDecimal& AValor) {
  std::string s = AValor.Normalized().ToString();
  // Zeros are cut only behind a decimal point; without this test 100 would shrink to 1.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s.empty() || s == "-0" ? "0" : s;
}

std::string JsonNota(TNFSe& n) {
  const TValores& v = n.Servico.Valores;
  const TTipoPessoa tipo = n.Tomador.IdentificacaoTomador.Tipo;
  const bool retido = v.IssRetido != TnfseSituacaoTributaria::stNormal;
  // "1" needs a withholding, and then either a responsible party other than the customer or a
  // customer in the provider's own municipality: tax withheld by a customer from another city
  // gives "0".
  const bool devido =
      retido && (n.Servico.ResponsavelRetencao != TnfseResponsavelRetencao::rtTomador ||
                 n.Tomador.Endereco.CodigoMunicipio == n.Prestador.Endereco.CodigoMunicipio);
  TDecimal materiais;
  if (n.DeducaoMateriais == TnfseSimNao::snSim)
    for (const TDeducaoCollectionItem& d : n.Servico.Deducao)
      if (d.TipoDeducao == TTipoDeducao::tdMateriais) {
        // Only the first materials item counts; later ones are not added up.
        materiais = d.ValorDeduzir;
        break;
      }
  const TEndereco& t = n.Tomador.Endereco;
  const TEndereco& s = n.ConstrucaoCivil.Endereco;
  // ordered_json keeps the members in the order of assignment, while plain json would sort them by
  // name, so moving a line below changes the text sent.
  ordered_json o;
  o["im"] = n.Prestador.IdentificacaoPrestador.InscricaoMunicipal;
  o["NumeroNota"] = n.Numero;
  o["DataEmissao"] = DataPrescon(n.DataEmissao);
  o["NomeTomador"] = n.Tomador.RazaoSocial;
  o["tipoDocTomador"] = tipo == TTipoPessoa::tpPF           ? "F"
                        : tipo == TTipoPessoa::tpPJforaPais ? "E"
                                                            : "J";
  o["documentoTomador"] = n.Tomador.IdentificacaoTomador.CpfCnpj;
  o["InscricaoEstadualTomador"] = n.Tomador.IdentificacaoTomador.InscricaoEstadual;
  o["logradouroTomador"] = Logradouro(t);
  o["numeroTomador"] = t.Numero;
  o["complementoTomador"] = t.Complemento;
  o["bairroTomador"] = t.Bairro;
  o["cidadeTomador"] = t.xMunicipio;
  o["ufTomador"] = t.UF;
  o["PAISTomador"] = t.xPais;
  o["emailTomador"] = n.Tomador.Contato.Email;
  o["logradouroServico"] = Logradouro(s);
  o["CEPTomador"] = t.CEP;
  o["numeroServico"] = s.Numero;
  o["complementoServico"] = s.Complemento;
  o["bairroServico"] = s.Bairro;
  o["cidadeServico"] = s.xMunicipio;
  o["ufServico"] = s.UF;
  o["issRetido"] = retido ? "1" : "0";
  o["devidoNoLocal"] = devido ? "1" : "0";
  o["observacao"] = n.OutrasInformacoes;
  o["INSS"] = Numero(v.ValorInss);
  o["IRPJ"] = Numero(v.ValorIr);
  o["CSLL"] = Numero(v.ValorCsll);
  o["COFINS"] = Numero(v.ValorCofins);
  o["PISPASEP"] = Numero(v.ValorPis);
  o["CEPServico"] = s.CEP;
  o["PAISServico"] = s.CodigoPais;
  o["descricao"] = n.Servico.Discriminacao;
  o["atividade"] = TNFSeWClass::FormatarItemServico(
      n.Servico.ItemListaServico, TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda);
  o["valor"] = Numero(v.ValorServicos);
  o["aliquota"] = Numero(v.Aliquota);
  o["deducaoMaterial"] = Numero(materiais);
  o["descontoCondicional"] = Numero(v.DescontoCondicionado);
  o["descontoIncondicional"] = Numero(v.DescontoIncondicionado);
  o["valorDeducao"] = Numero(v.ValorDeducoes);
  o["baseCalculo"] = Numero(v.BaseCalculo);
  o["valorIss"] = Numero(v.ValorIss);
  o["valorTotalNota"] = Numero(v.ValorLiquidoNfse);
  // Simples Nacional is tested first, so a note with both flags set gives "N".
  o["tipoEnquadramento"] = n.OptanteSimplesNacional == TnfseSimNao::snSim ? "N"
                           : n.OptanteMEISimei == TnfseSimNao::snSim      ? "E"
                                                                          : "";
  o["tipoIss"] = "F";
  o["hashMd5"] = "";
  ordered_json a = ordered_json::array();
  a.push_back(std::move(o));
  // invalid UTF-8 from outside is replaced, never a half-written text
  return a.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace prescon

void TNFSeW_Prescon::DefinirRegrasEscrita() {
  TNFSeWClass::DefinirRegrasEscrita();
  // JsonNota passes this format itself, so changing it only here leaves "atividade" as it is.
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
}

bool TNFSeW_Prescon::GerarXml() {
  DefinirRegrasEscrita();
  ListaDeAlertas.clear();
  Document().Clear();
  // The content is a list: without the clear, a second call would leave two invoices in it.
  FConteudoTxt.clear();
  FConteudoTxt.push_back(prescon::JsonNota(NFSe()));
  return true;
}
