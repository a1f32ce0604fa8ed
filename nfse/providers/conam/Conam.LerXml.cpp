/*
 * Turns the XML of an RPS or of an issued note into the reader's TNFSe. LerXml picks the branch by
 * the root element; both branches fill the same note object, share the reader of the taker's
 * address and call LerReg30 for the federal taxes. A date is read in two ways: LerData raises on a
 * malformed one, while conam_leitura::Ler returns false and lets its caller choose a substitute.
 * The fields are stored one after another, so an exception leaves the note partly filled.
 */
#include "nfse/providers/conam/Conam.LerXml.h"

#include <stdexcept>

#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/core/TRAZeROVaZProvider.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/NomeArquivo.h"
#include "platform/ZUZaUtil.h"

namespace conam_leitura {

// "dd/mm/yyyy", "dd/mm/yyyy hh:nn" or "dd/mm/yyyy hh:nn:ss"; false for anything else.
bool Ler(const std::string& ATexto, TDateTime& AData) {
  const std::string t = Trim(ATexto);
  bool forma = false;
  for (const std::string molde : {"99/99/9999", "99/99/9999 99:99", "99/99/9999 99:99:99"}) {
    // The three moulds are 10, 16 and 19 characters long, so the length alone picks at most one:
    // "05/03/2026 09:30" has 16 and is compared with the second.
    if (t.size() != molde.size()) continue;
    forma = true;
    for (size_t i = 0; forma && i < t.size(); ++i)
      forma = molde[i] == '9' ? t[i] >= '0' && t[i] <= '9' : t[i] == molde[i];
    if (forma) break;
  }
  if (!forma) return false;
  try {
    AData = LerDataHoraXml(t, "DD/MM/YYYY");  // checks the day, month and time
  } catch (const EZUZaXmlException&) {
    return false;
  }
  // A zero moment counts as unread, because LerData uses zero to mean that no date was given.
  return !AData.IsZero();
}

using proprio::Filho;
using proprio::Texto;

// Amounts and rates both come through here with the same field type, so a change of tcDe2 reaches
// AlqIss and TributoAliquota as well as the values.
TDecimal V2(const TZUZaXmlNode* ANode, const std::string& ANome) {
  return proprio::Valor(ANode, ANome, TZUZaTipoCampo::tcDe2);
}

// The taker's address, the same elements in the RPS and the note.
void LerEnderecoTomador(const TZUZaXmlNode* r, TEndereco& e) {
  e.Endereco = Texto(r, "LogTom");
  e.Numero = Texto(r, "NumEndTom");
  e.Complemento = Texto(r, "ComplEndTom");
  e.Bairro = Texto(r, "BairroTom");
  e.xMunicipio = Texto(r, "MunTom");
  e.UF = Texto(r, "SiglaUFTom");
  e.CEP = Texto(r, "CepTom");
}

// Passes the element's name along so that the error for a malformed date says which element held
// it.
TDateTime Data(const TZUZaXmlNode* ANode, const std::string& ANome) {
  return conam::LerData(Texto(ANode, ANome), ANome);
}

}  // namespace conam_leitura

namespace conam {

TDateTime LerData(const std::string& ATexto, const std::string& ANome) {
  TDateTime d;
  // Blank has to be tested before Ler, which answers false for it; otherwise an absent date would
  // raise like a malformed one.
  if (Trim(ATexto).empty()) return d;
  if (!conam_leitura::Ler(ATexto, d))
    throw std::runtime_error("Data inválida em " + ANome + ": " + ValorParaMensagem(ATexto));
  return d;
}

}  // namespace conam

using conam_leitura::Filho;
using conam_leitura::Texto;
using conam_leitura::V2;

bool TNFSeR_Conam::LerXml() {
  No raiz = AbrirArquivo();
  // the document element says what it is, not a text found inside it
  tpXML = raiz->LocalName() == "Reg20Item" ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  if (tpXML == TtpXML::txmlRPS)
    LerXmlRps(raiz);
  else
    LerXmlNfse(raiz);
  // Done last, when raiz is no longer needed. An exception from either reader leaves the method
  // before this line.
  Document().Clear();
  return true;
}

void TNFSeR_Conam::LerXmlNfse(No ARaiz) {
  TNFSe& n = NFSe();
  // Set before anything is read, so that a note object used earlier does not keep a cancelled
  // status; only SitNf "2" changes it below.
  n.SituacaoNfse = TStatusNFSe::snNormal;
  No r = Filho(ARaiz, "Reg20Item");
  if (!r) r = Filho(ARaiz, "CompNfse");
  // With neither wrapper present the note gets nothing but the status above, and LerXml still
  // returns true.
  if (!r) return;
  n.Numero = Texto(r, "NumNf");
  n.SeriePrestacao = Texto(r, "SerNf");
  if (Texto(r, "SitNf") == "2") n.SituacaoNfse = TStatusNFSe::snCancelado;
  n.MotivoCancelamento = Texto(r, "MotivoCncNf");
  // Keeps the name of the element, not its text, so that an error from Data names the one really
  // read. DtEmi wins when both are filled.
  const std::string emissao = !Texto(r, "DtEmi").empty() ? "DtEmi" : "DtEmiNf";
  if (!Texto(r, emissao).empty()) {
    n.DataEmissao = conam_leitura::Data(r, emissao);
    n.Competencia = n.DataEmissao;
  }
  // a note without the date of its RPS is not one this layout issues
  if (Texto(r, "DtEmiRps").empty())
    throw std::runtime_error("Data de emissão do RPS não informada (DtEmiRps).");
  n.DataEmissaoRps = conam_leitura::Data(r, "DtEmiRps");
  TDateTime gerada;
  // Ler is used instead of LerData because this moment has a substitute: an absent or malformed
  // DtHrGerNf falls back to the clock and raises nothing.
  if (!conam_leitura::Ler(Texto(r, "DtHrGerNf"), gerada)) {
    // the issuer's clock, not the machine's
    auto* p = dynamic_cast<TRAZeROVaZProvider*>(FpAOwner.get());
    // machine clock only for a reader with no component
    gerada = p ? DataHoraAtualNoFusoConfigurado(p->RAVeZAZa()) : TDateTime::Now();
  }
  n.dhRecebimento = gerada;
  n.IdentificacaoRps.Numero = Texto(r, "NumRps");
  n.IdentificacaoRps.Serie = Texto(r, "SerRps");
  // The identifier is the digits of the RPS number followed by its series: "45" and "A1" give
  // "45A1".
  n.InfID.ID = SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  n.CodigoVerificacao = Texto(r, "CodVernf");
  n.OptanteSimplesNacional =
      Texto(r, "TipoTribPre") == "SN" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
  const std::string adesao = Texto(r, "DtAdeSN");
  // A date mask left blank arrives as "/  /". Its four characters fit none of Ler's moulds, so
  // without this test Data would raise for a provider that has no such date.
  if (!adesao.empty() && adesao != "/  /")
    n.DataOptanteSimplesNacional = conam_leitura::Data(r, "DtAdeSN");

  TDadosPrestador& p = n.Prestador;
  p.RazaoSocial = Texto(r, "RazSocPre");
  p.IdentificacaoPrestador.CpfCnpj = Texto(r, "CpfCnpjPre");
  p.IdentificacaoPrestador.InscricaoEstadual = Texto(r, "IEPr");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(r, "CodCadBic");
  p.Endereco.Endereco = Texto(r, "LogPre");
  p.Endereco.Numero = Texto(r, "NumEndPre");
  p.Endereco.Bairro = Texto(r, "BairroPre");
  p.Endereco.Complemento = Texto(r, "ComplEndPre");
  p.Endereco.xMunicipio = Texto(r, "MunPre");
  p.Endereco.CEP = Texto(r, "CepPre");
  p.Endereco.UF = Texto(r, "SiglaUFPre");

  TDadosServico& s = n.Servico;
  s.Discriminacao = Texto(r, "DiscrSrv");
  s.ItemListaServico = Texto(r, "CodSrv");
  s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);

  // the value the service states is net of the ISS the taker withholds
  const TDecimal retido = V2(r, "VlIssRet");
  TValoresNfse& vn = n.ValoresNfse;
  vn.ValorLiquidoNfse = V2(r, "VlNFS");
  // With VlNFS 500,00 and VlIssRet 25,00 the net value becomes 475,00, and ValorServicos below
  // takes that reduced figure too.
  if (retido > TDecimal()) vn.ValorLiquidoNfse -= retido;
  vn.BaseCalculo = V2(r, "VlBasCalc");
  vn.Aliquota = V2(r, "AlqIss");
  vn.ValorIss = V2(r, "VlIss");
  TValores& v = s.Valores;
  v.ValorServicos = vn.ValorLiquidoNfse;
  v.BaseCalculo = vn.BaseCalculo;
  v.Aliquota = vn.Aliquota;
  v.ValorIssRetido = retido;
  // The ISS sits in one place of Servico.Valores: withheld, it is in ValorIssRetido and ValorIss
  // is zero. ValoresNfse.ValorIss keeps VlIss in both cases.
  if (retido > TDecimal()) {
    v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    v.ValorIss = TDecimal();
  } else {
    v.IssRetido = TnfseSituacaoTributaria::stNormal;
    v.ValorIss = vn.ValorIss;
  }
  v.ValorDeducoes = V2(r, "VlDed");
  v.JustificativaDeducao = Texto(r, "DiscrDed");

  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(r, "RazSocTom");
  t.IdentificacaoTomador.CpfCnpj = Texto(r, "CpfCnpjTom");
  conam_leitura::LerEnderecoTomador(r, t.Endereco);
  LerReg30(r);
  LerCampoLink();
}

void TNFSeR_Conam::LerXmlRps(No r) {
  TNFSe& n = NFSe();
  n.IdentificacaoRps.Tipo = Texto(r, "TipoNFS") == "RPS" ? TTipoRPS::trRPS : TTipoRPS::trNone;
  n.IdentificacaoRps.Numero = Texto(r, "NumRps");
  n.IdentificacaoRps.Serie = Texto(r, "SerRps");
  if (!Texto(r, "DtEmi").empty()) {
    n.DataEmissaoRps = conam_leitura::Data(r, "DtEmi");
    n.Competencia = n.DataEmissaoRps;
    // the batch is dated by the notes' issue: an RPS read back sends as it was written
    n.DataEmissao = n.DataEmissaoRps;
  }
  TDadosServico& s = n.Servico;
  s.ItemListaServico = Texto(r, "CodSrv");
  s.Discriminacao = Texto(r, "DiscrSrv");
  TValores& v = s.Valores;
  // Only the exact text "NAO" means not withheld; an absent RetFonte therefore reads as withheld.
  v.IssRetido = Texto(r, "RetFonte") == "NAO" ? TnfseSituacaoTributaria::stNormal
                                              : TnfseSituacaoTributaria::stRetencao;
  // Taken as written, without the subtraction of the withheld ISS that LerXmlNfse makes.
  v.ValorServicos = V2(r, "VlNFS");
  v.ValorDeducoes = V2(r, "VlDed");
  v.JustificativaDeducao = Texto(r, "DiscrDed");
  v.BaseCalculo = V2(r, "VlBasCalc");
  v.Aliquota = V2(r, "AlqIss");
  v.ValorIss = V2(r, "VlIss");
  v.ValorIssRetido = V2(r, "VlIssRet");

  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(r, "RazSocTom");
  t.IdentificacaoTomador.CpfCnpj = Texto(r, "CpfCnpTom");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(r, "InscricaoMunicipal");
  t.Endereco.TipoLogradouro = Texto(r, "TipoLogtom");
  conam_leitura::LerEnderecoTomador(r, t.Endereco);
  t.Contato.Telefone = Texto(r, "Telefone");
  t.Contato.Email = Texto(r, "Email1");

  // the place of service is written only when it is the provider's: without it the service is
  // where the taker is
  if (Filho(r, "LogLocPre")) {
    TEndereco& e = n.Prestador.Endereco;
    e.Endereco = Texto(r, "LogLocPre");
    // Compares the street name alone, so the same street with another number still counts as the
    // taker's. The taker's address must already be loaded at this point.
    n.LogradouLocalPrestacaoServico = e.Endereco == t.Endereco.Endereco
                                          ? TLogradouroLocalPrestacaoServico::llpTomador
                                          : TLogradouroLocalPrestacaoServico::llpPrestador;
    e.TipoLogradouro = Texto(r, "TipoLogLocPre");
    e.Numero = Texto(r, "NumEndLocPre");
    e.Complemento = Texto(r, "ComplEndLocPre");
    e.Bairro = Texto(r, "BairroLocPre");
    e.xMunicipio = Texto(r, "MunLocPre");
    e.UF = Texto(r, "SiglaUFLocpre");
    e.CEP = Texto(r, "CepLocPre");
  } else {
    n.LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpTomador;
  }
  for (const char* nome : {"Email2", "Email3"}) {
    const std::string email = Texto(r, nome);
    if (!email.empty()) n.email.New().emailCC = email;
  }
  LerReg30(r);
}

void TNFSeR_Conam::LerReg30(No ANode) {
  No g = Filho(ANode, "Reg30");
  if (!g) return;
  TValores& v = NFSe().Servico.Valores;
  // Ties each tax code to its rate and value members, so a further tax needs just one more row
  // here.
  const struct {
    const char* Sigla;
    TDecimal TValores::*Aliquota;
    TDecimal TValores::*Valor;
  } tributos[] = {
      {"IR", &TValores::AliquotaIr, &TValores::ValorIr},
      {"PIS", &TValores::AliquotaPis, &TValores::ValorPis},
      {"COFINS", &TValores::AliquotaCofins, &TValores::ValorCofins},
      {"CSLL", &TValores::AliquotaCsll, &TValores::ValorCsll},
      {"INSS", &TValores::AliquotaInss, &TValores::ValorInss},
  };
  for (No i : proprio::Filhos(g, "Reg30Item")) {
    const std::string sigla = Texto(i, "TributoSigla");
    for (const auto& x : tributos) {
      // The comparison is exact, and a code outside the table is ignored. If a code is repeated,
      // the later item replaces the earlier one; nothing is summed.
      if (sigla != x.Sigla) continue;
      v.*x.Aliquota = V2(i, "TributoAliquota");
      v.*x.Valor = V2(i, "TributoValor");
    }
  }
}
