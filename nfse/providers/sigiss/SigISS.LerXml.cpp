/*
 * Fills a TNFSe from any of three documents: an RPS, an issued note or a note mirror. LerXml
 * chooses the branch by the root element and its children; the RPS branch then reads the issuer's
 * block before the description, which may overwrite it. Text, value and date helpers are shared,
 * and they treat bad input differently: unreadable RPS or RFC 822 dates raise, while Numero falls
 * back to zero. The nodes belong to Document, which is cleared at the end, so no node pointer may
 * be kept after reading.
 */
#include "nfse/providers/sigiss/SigISS.LerXml.h"

#include <cstdio>
#include <stdexcept>

#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

namespace sigiss {

// "Wed, 02 Dec 2026 10:20:30 -0300" gives 2 December 2026; time and zone are ignored. An empty
// text gives a zero date, and anything else that cannot be read raises.
TDateTime DataRfc822(const std::string& ATexto) {
  std::string t = Trim(ATexto);
  if (t.empty()) return {};
  const size_t virgula = t.find(',');
  // Drops a weekday of up to three letters. A full name such as "Wednesday," stays in place, so
  // the scan below fails and the text is refused.
  if (virgula != std::string::npos && virgula <= 3) t = Trim(t.substr(virgula + 1));
  static const char* const kMeses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int dia = 0, ano = 0;
  char mes[4] = {};
  // "%3s" stores three letters and the terminator, exactly filling mes. A month written in full
  // does not pass: after "Dec" the scan meets "ember" where it wants the year.
  if (std::sscanf(t.c_str(), "%2d %3s %4d", &dia, mes, &ano) == 3) {
    // The table counts from 0 and dates from 1, hence m + 1. An impossible day, such as 31 Feb,
    // matches no month and ends in the exception below.
    for (int m = 0; m < 12; ++m)
      if (TextoIgualSemCaixa(mes, kMeses[m]) && TDateTime::IsValidDate(ano, m + 1, dia))
        return TDateTime::EncodeDate(ano, m + 1, dia);
  }
  throw std::runtime_error("Data inválida: " + ATexto);
}

}  // namespace sigiss

namespace sigiss_leitura {

using proprio::Filho;
using proprio::Texto;

TDecimal V(const TZUZaXmlNode* ANode, const std::string& ANome,
           TZUZaTipoCampo ATipo = TZUZaTipoCampo::tcDe2) {
  return proprio::Valor(ANode, ANome, ATipo);
}

// For links that still hold an escaped ampersand after the XML has been parsed: "n=1&amp;c=2"
// becomes "n=1&c=2".
std::string SemAmp(const std::string& s) { return SubstituirTexto(s, "&amp;", "&"); }

// A value written with a comma or a point as the decimal separator ("12,50", "1.234,50",
// "12.5"); zero for a text that is no number.
TDecimal Numero(const std::string& ATexto) {
  std::string t = Trim(ATexto);
  // A comma marks the points as thousands separators, and they must go first: "1.234,50" turns
  // into "1234,50" and then "1234.50". In the other order the new decimal point would be lost too.
  // Without a comma the point is decimal, so "12.5" stays as it is.
  if (t.find(',') != std::string::npos) t = SubstituirTexto(SubstituirTexto(t, ".", ""), ",", ".");
  try {
    return TDecimal::FromString(t);
  } catch (const std::exception&) {
    return {};
  }
}

// "dd/mm/yyyy" from its three parts; zero when all are empty. Raises for a date that is none.
TDateTime DataDasPartes(const std::string& ADia, const std::string& AMes, const std::string& AAno) {
  // Only a completely absent date is accepted as zero; a date with one part missing goes on to the
  // checks and raises.
  if (ADia.empty() && AMes.empty() && AAno.empty()) return {};
  const int d = abrasf::CodigoInteiro(ADia), m = abrasf::CodigoInteiro(AMes),
            a = abrasf::CodigoInteiro(AAno);
  // The year must have four characters, so "26" is refused and not taken for the year 26.
  if (AAno.size() != 4 || !TDateTime::IsValidDate(a, m, d))
    throw std::runtime_error("Data de emissão do RPS inválida: " + ADia + "/" + AMes + "/" + AAno);
  return TDateTime::EncodeDate(a, m, d);
}

}  // namespace sigiss_leitura

// Needs CodigoMunicipio and UF to be filled beforehand. The city name is replaced by whatever the
// lookup returns, but a state found in the document wins over the looked-up one.
void TNFSeR_SigISS::BuscarCidade(TEndereco& AEndereco) {
  std::string uf, municipio;
  BuscarMunicipioPorCodigoIBGE(abrasf::CodigoInteiro(AEndereco.CodigoMunicipio), uf, municipio);
  AEndereco.xMunicipio = municipio;
  if (AEndereco.UF.empty()) AEndereco.UF = uf;
}

bool TNFSeR_SigISS::LerXml() {
  using sigiss_leitura::Filho;
  No raiz = AbrirArquivo();
  // the document element says what it is, not a text found inside it
  const std::string nome = raiz->LocalName();
  // The tests run from specific to general. An RPS is recognised by its root or by one of two
  // children, a mirror by "EspelhoNfse" anywhere in the root's name, and whatever is left is read
  // as an issued note.
  if (nome == "GerarNota" || Filho(raiz, "DescricaoRps") || Filho(raiz, "DadosPrestador")) {
    tpXML = TtpXML::txmlRPS;
    LerXmlRps(raiz);
  } else if (nome.find("EspelhoNfse") != std::string::npos) {
    tpXML = TtpXML::txmlEspelho;
    LerXmlEspelho(raiz);
  } else {
    tpXML = TtpXML::txmlNFSe;
    LerXmlNfse(raiz);
  }
  // Comes last because every branch above reads from nodes that Document owns.
  Document().Clear();
  return true;
}

void TNFSeR_SigISS::LerXmlNfse(No ARaiz) {
  using sigiss_leitura::Filho;
  using sigiss_leitura::SemAmp;
  using sigiss_leitura::Texto;
  using sigiss_leitura::V;
  // The fields may sit in DadosNota or directly under the root; both forms are read by the same
  // code.
  No R = Filho(ARaiz, "DadosNota");
  if (!R) R = ARaiz;
  TNFSe& n = NFSe();
  n.SituacaoNfse = TStatusNFSe::snNormal;
  n.id_sis_legado = abrasf::CodigoInteiro(Texto(R, "id_sis_legado"));
  n.CodigoVerificacao = Texto(R, "autenticidade");
  n.Numero = Texto(R, "nota");
  n.DataEmissao = sigiss::DataRfc822(Texto(R, "dt_conversao"));
  n.DataEmissaoRps = sigiss::DataRfc822(Texto(R, "emissao_rps"));
  n.Link = SemAmp(Texto(R, "LinkImpressao"));
  // Only the exact text "Cancelada" changes the normal state set above.
  if (Texto(R, "StatusNFe") == "Cancelada") n.SituacaoNfse = TStatusNFSe::snCancelado;
  // Only "NAO" means no; any other text reads as yes. The mirror uses the opposite default, where
  // only "true" means yes.
  n.OptanteSimplesNacional =
      Texto(R, "OpcaoSimples") == "NAO" ? TnfseSimNao::snNao : TnfseSimNao::snSim;
  TValoresNfse& vn = n.ValoresNfse;
  // "valor" feeds the net value here, and below also the service value and its base; "base" itself
  // is kept only in ValoresNfse.
  vn.ValorLiquidoNfse = V(R, "valor");
  vn.BaseCalculo = V(R, "base");
  vn.Aliquota = V(R, "aliquota_atividade");
  vn.ValorIss = V(R, "iss");
  n.Servico.ItemListaServico = Texto(R, "servico");
  n.Servico.Discriminacao = Texto(R, "descricao");
  TValores& v = n.Servico.Valores;
  v.ValorServicos = vn.ValorLiquidoNfse;
  v.BaseCalculo = v.ValorServicos;
  v.Aliquota = vn.Aliquota;
  v.ValorIss = vn.ValorIss;
  // One element serves as both flag and amount: "NAO" or nothing means no retention, "12,50" means
  // retention of 12.50. A text that is no number still sets the retention, with amount zero.
  const std::string retido = Texto(R, "ISSRetido");
  if (retido == "NAO" || retido.empty()) {
    v.IssRetido = TnfseSituacaoTributaria::stNormal;
  } else {
    v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    v.ValorIssRetido = sigiss_leitura::Numero(retido);
  }
  // Must follow the block above, which supplies the retained ISS. With a service value of 100 and
  // 5 retained, the result is 95, while ValoresNfse keeps the 100 from the document. The other
  // deductions are not read in this method and count with what the note already holds.
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr +
                                          v.ValorCsll + v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
  TDadosPrestador& p = n.Prestador;
  p.RazaoSocial = Texto(R, "prestador_razao");
  p.Endereco.Endereco = Texto(R, "prestador_endereco");
  p.Endereco.Numero = Texto(R, "prestador_numero");
  p.Endereco.Complemento = Texto(R, "prestador_complemento");
  p.Endereco.Bairro = Texto(R, "prestador_bairro");
  p.Endereco.xMunicipio = Texto(R, "prestador_cidade");
  p.Endereco.UF = Texto(R, "prestador_estado");
  p.Endereco.CEP = Texto(R, "prestador_cep");
  p.Contato.Email = Texto(R, "prestador_email");
  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(R, "razao_tomador");
  t.IdentificacaoTomador.CpfCnpj = Texto(R, "cnpj_tomador");
  t.Endereco.Endereco = Texto(R, "endereco_tomador");
  t.Endereco.Numero = Texto(R, "numero_tomador");
  t.Endereco.Complemento = Texto(R, "complemento_tomador");
  t.Endereco.Bairro = Texto(R, "bairro_tomador");
  // City and state come as text in this document, and no city code is read, so BuscarCidade is not
  // used.
  t.Endereco.xMunicipio = Texto(R, "cidade_tomador");
  t.Endereco.UF = Texto(R, "estado_tomador");
  t.Endereco.CEP = Texto(R, "cep_tomador");
  t.Contato.Email = Texto(R, "email_tomador");
}

void TNFSeR_SigISS::LerXmlEspelho(No ARaiz) {
  using sigiss_leitura::Filho;
  using sigiss_leitura::SemAmp;
  using sigiss_leitura::Texto;
  using sigiss_leitura::V;
  No nfse = Filho(ARaiz, "Nfse");
  // Without Nfse, or without either of its two blocks, the method returns before touching the
  // note; LerXml still reports true.
  if (!nfse) return;
  No id = Filho(nfse, "IdentificacaoNfse");
  No d = Filho(nfse, "DadosNfse");
  if (!id || !d) return;
  TNFSe& n = NFSe();
  n.DataEmissao = proprio::Data(id, "DataEmissao", TZUZaTipoCampo::tcDat);
  n.dhRecebimento = n.DataEmissao;
  n.Numero = Texto(id, "Numero");
  n.CodigoVerificacao = Texto(id, "CodigoVerificacao");
  n.Link = SemAmp(Texto(id, "LinkImpressao"));
  // Only "1" is normal; any other status, an empty one included, reads as cancelled.
  n.SituacaoNfse =
      Texto(id, "StatusNfse") == "1" ? TStatusNFSe::snNormal : TStatusNFSe::snCancelado;
  TDadosPrestador& p = n.Prestador;
  p.RazaoSocial = Texto(d, "PrestadorRazaoSocial");
  p.NomeFantasia = Texto(d, "PrestadorNomeFantasia");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(d, "PrestadorInscricaoMunicipal");
  p.IdentificacaoPrestador.CpfCnpj = Texto(d, "PrestadorCnpj");
  p.IdentificacaoPrestador.InscricaoEstadual = Texto(d, "PrestadorInscricaoEstadual");
  p.Endereco.Endereco = Texto(d, "PrestadorEndereco");
  p.Endereco.Numero = Texto(d, "PrestadorNumero");
  p.Endereco.Complemento = Texto(d, "PrestadorComplemento");
  p.Endereco.Bairro = Texto(d, "PrestadorBairro");
  p.Endereco.CodigoMunicipio = Texto(d, "PrestadorCodigoMunicipio");
  p.Endereco.UF = Texto(d, "PrestadorUf");
  p.Endereco.CEP = Texto(d, "PrestadorCep");
  // Placed after the code and the state, because the lookup uses both.
  BuscarCidade(p.Endereco);
  TValoresNfse& vn = n.ValoresNfse;
  vn.ValorLiquidoNfse = V(d, "ValorLiquidoNfse");
  vn.BaseCalculo = V(d, "BaseCalculo");
  vn.Aliquota = V(d, "Aliquota");
  vn.ValorIss = V(d, "ValorIss");
  n.Servico.Discriminacao = Texto(d, "Discriminacao");
  TValores& v = n.Servico.Valores;
  // This document has separate elements for service, base and net value, so nothing is
  // recalculated as it is for the issued note.
  v.ValorServicos = V(d, "ValorServicos");
  v.BaseCalculo = vn.BaseCalculo;
  v.Aliquota = vn.Aliquota;
  v.ValorIss = vn.ValorIss;
  v.ValorIr = V(d, "ValorIr");
  v.ValorPis = V(d, "ValorPis");
  v.ValorCofins = V(d, "ValorCofins");
  v.ValorCsll = V(d, "ValorCsll");
  v.ValorInss = V(d, "ValorInss");
  // Only the exact text "false" means no retention; any other text counts as retained.
  v.IssRetido = Texto(d, "IssRetido") == "false" ? TnfseSituacaoTributaria::stNormal
                                                 : TnfseSituacaoTributaria::stRetencao;
  v.ValorLiquidoNfse = V(d, "ValorLiquidoNfse");
  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(d, "TomadorRazaoSocial");
  // No trade name is read for the taker, so the company name stands in for it.
  t.NomeFantasia = t.RazaoSocial;
  t.IdentificacaoTomador.CpfCnpj = Texto(d, "TomadorCpfCnpj");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(d, "TomadorInscricaoEstadual");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(d, "TomadorInscricaoMunicipal");
  t.Endereco.Endereco = Texto(d, "TomadorEndereco");
  t.Endereco.Numero = Texto(d, "TomadorNumero");
  t.Endereco.Complemento = Texto(d, "TomadorComplemento");
  t.Endereco.Bairro = Texto(d, "TomadorBairro");
  t.Endereco.CEP = Texto(d, "TomadorCep");
  t.Endereco.CodigoMunicipio = Texto(d, "TomadorCodigoMunicipio");
  t.Endereco.UF = Texto(d, "TomadorUf");
  BuscarCidade(t.Endereco);
  n.OutrasInformacoes = Texto(d, "Observacoes");
  n.OptanteSimplesNacional =
      Texto(d, "OptanteSimplesNacional") == "true" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
}

// The issuer's block goes first. LerDescricaoRps reads the same issuer fields again, so a value
// inside DescricaoRps takes precedence.
void TNFSeR_SigISS::LerXmlRps(No ARaiz) {
  LerDadosPrestador(sigiss_leitura::Filho(ARaiz, "DadosPrestador"));
  LerDescricaoRps(sigiss_leitura::Filho(ARaiz, "DescricaoRps"));
}

// May run twice for one note, with a null node when a block is absent. Each element is tested for
// presence, so a field missing from the second block does not wipe what the first one gave.
void TNFSeR_SigISS::LerDadosPrestador(No R) {
  using sigiss_leitura::Filho;
  using sigiss_leitura::Texto;
  if (!R) return;
  TNFSe& n = NFSe();
  if (Filho(R, "crc")) n.Prestador.crc = Texto(R, "crc");
  if (Filho(R, "crc_estado")) n.Prestador.crc_estado = Texto(R, "crc_estado");
  if (Filho(R, "cnpj")) n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(R, "cnpj");
  if (Filho(R, "ccm")) n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(R, "ccm");
  if (Filho(R, "aliquota_simples"))
    n.Servico.Valores.AliquotaSN = sigiss_leitura::V(R, "aliquota_simples");
}

void TNFSeR_SigISS::LerDescricaoRps(No R) {
  using sigiss_leitura::Filho;
  using sigiss_leitura::Texto;
  using sigiss_leitura::V;
  if (!R) return;
  LerDadosPrestador(R);
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  if (Filho(R, "id_sis_legado")) {
    const std::string t = Texto(R, "id_sis_legado");
    const int v = abrasf::CodigoInteiro(t);
    // CodigoInteiro gives 0 both for "0" and for a text it cannot read, so the text decides: "abc"
    // raises an alert and leaves the field alone, while "0" and an empty element store 0.
    if (v == 0 && t != "0" && !t.empty())
      AlertarCodigo("id_sis_legado", t);
    else
      n.id_sis_legado = v;
  }
  // the codes the writer writes ("tp", "1"); an ordinal outside its list is no code
  Converter(n.SituacaoTrib, R, "situacao",
            [&](bool& ok, const std::string& c) { return p.StrToSituacaoTrib(ok, c); });
  Converter(n.Tomador.IdentificacaoTomador.Tipo, R, "tomador_tipo",
            [&](bool& ok, const std::string& c) { return p.StrToTipoPessoa(ok, c); });
  n.Servico.Discriminacao = Texto(R, "descricaoNF");
  n.Servico.CodigoTributacaoMunicipio = Texto(R, "servico");
  if (Filho(R, "codigo_cidade_local_servico"))
    n.Servico.MunicipioIncidencia = abrasf::CodigoInteiro(Texto(R, "codigo_cidade_local_servico"));
  // Same target as the element above; if a document has both, this later one wins.
  if (Filho(R, "cod_municipio_incidencia"))
    n.Servico.MunicipioIncidencia = abrasf::CodigoInteiro(Texto(R, "cod_municipio_incidencia"));
  if (Filho(R, "cod_pais_prestacao_servico"))
    n.Servico.CodigoPais = abrasf::CodigoInteiro(Texto(R, "cod_pais_prestacao_servico"));
  // Two names lead to CodigoMunicipio, one from each layout; the second in the list wins if both
  // occur.
  for (const char* c : {"outro_municipio", "cod_municipio_prestacao_servico"})
    if (Filho(R, c)) n.Servico.CodigoMunicipio = Texto(R, c);
  TValores& v = n.Servico.Valores;
  constexpr auto De4 = TZUZaTipoCampo::tcDe4;
  // The service value and base are assigned without a presence test, unlike the optional rate and
  // taxes that follow.
  v.ValorServicos = V(R, "valor", De4);
  v.BaseCalculo = V(R, "base", De4);
  if (Filho(R, "aliquota")) v.Aliquota = V(R, "aliquota");
  // the names of both layouts and of the server's own RPS
  const std::pair<const char*, TDecimal TValores::*> valores[] = {
      {"valor_inss", &TValores::ValorInss}, {"inss", &TValores::ValorInss},
      {"valor_ir", &TValores::ValorIr},     {"irrf", &TValores::ValorIr},
      {"ir", &TValores::ValorIr},           {"valor_pis", &TValores::ValorPis},
      {"pis", &TValores::ValorPis},         {"valor_cofins", &TValores::ValorCofins},
      {"cofins", &TValores::ValorCofins},   {"valor_csll", &TValores::ValorCsll},
      {"csll", &TValores::ValorCsll},       {"retencao_iss", &TValores::ValorIssRetido},
  };
  // Each row pairs an element name with a member of TValores. Absent names leave the member
  // unchanged; where several names for one member occur, such as "irrf" and "ir", the later row
  // wins.
  for (const auto& [nome, campo] : valores)
    if (Filho(R, nome)) v.*campo = V(R, nome, De4);
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = Texto(R, "tomador_cnpj");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(R, "tomador_ie");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(R, "tomador_im");
  t.Contato.Email = Texto(R, "tomador_email");
  t.Contato.Telefone = Texto(R, "tomador_fone");
  t.RazaoSocial = Texto(R, "tomador_razao");
  t.NomeFantasia = Texto(R, "tomador_fantasia");
  t.Endereco.Endereco = Texto(R, "tomador_endereco");
  t.Endereco.Numero = Texto(R, "tomador_numero");
  t.Endereco.Complemento = Texto(R, "tomador_complemento");
  t.Endereco.Bairro = Texto(R, "tomador_bairro");
  t.Endereco.CEP = Texto(R, "tomador_CEP");
  t.Endereco.CodigoMunicipio = Texto(R, "tomador_cod_cidade");
  // The RPS names the city only by code, so its name comes from the lookup, and the state too if
  // none was set.
  BuscarCidade(t.Endereco);
  n.IdentificacaoRps.Numero = Texto(R, "rps_num");
  n.IdentificacaoRps.Serie = Texto(R, "rps_serie");
  Converter(n.IdentificacaoRps.Tipo, R, "rps_tipo",
            [&](bool& ok, const std::string& c) { return p.StrToTipoRPS(ok, c); });
  n.RpsSubstituido.Numero = Texto(R, "rps_substituido");
  // One test selects the whole group, so day, month and year never come from different dates. It
  // mirrors the writer, which sends the "prest_servico" parts for a conjugated note only.
  const bool prestacao = Filho(R, "dia_prest_servico") != nullptr;
  n.DataEmissaoRps =
      sigiss_leitura::DataDasPartes(Texto(R, prestacao ? "dia_prest_servico" : "rps_dia"),
                                    Texto(R, prestacao ? "mes_prest_servico" : "rps_mes"),
                                    Texto(R, prestacao ? "ano_prest_servico" : "rps_ano"));
}
