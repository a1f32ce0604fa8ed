/*
 * Adapts the ABRASF writers to ISSNet's RPS by changing the rule fields the base writers work from
 * and, for 1.00, by overriding single groups. The constructors run DefinirRegrasEscrita, so the
 * rules stand before anything is written; the 2.04 writer adjusts them once more from the note in
 * GerarXml. The 1.00 reader calls GrupoISSNet too, so reading and writing agree on what a group
 * is.
 */
#include "nfse/providers/remodelados/ISSNet.GravarXml.h"

#include "platform/ZUZaUtil.h"

namespace remodelados {
std::string GrupoISSNet(const std::string& AItem) {
  const std::string t = Trim(AItem);
  const size_t ponto = t.find('.');
  const std::string grupo = SomenteNumeros(t.substr(0, ponto));
  // Without a dot the length decides: "07" is group 7, while "105" and "1401" already carry a
  // subitem. With a dot, the digits after it decide: "12." is a group, "14.01" is not.
  const bool semSubitem =
      ponto == std::string::npos ? grupo.size() <= 2 : SomenteNumeros(t.substr(ponto)).empty();
  if (grupo.empty() || !semSubitem) return "";
  const size_t i = grupo.find_first_not_of('0');
  return i == std::string::npos ? "" : grupo.substr(i);
}
}  // namespace remodelados

void TNFSeW_ISSNet::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  // Without an owner there are no city parameters and the ISSNet defaults hold.
  const TRAZeROVaZConfigParams* p = FpAOwner ? &FpAOwner->ConfigGeral().Params : nullptr;
  FormatoItemListaServico = p && p->TemParametro("NaoFormatarItemServico")
                                ? TFormatoItemListaServico::filsNaoSeAplica
                                : TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
  DivAliq100 = !(p && p->TemParametro("NaoDividir100"));
  NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = 1;
  NrOcorrValorCsll = NrOcorrValorIss = NrOcorrAliquota = 1;
  PrefixoPadrao = "tc";
}

TNFSeW_ISSNet::No TNFSeW_ISSNet::EscreverPrestador() {
  const TIdentificacao& i = NFSe().Prestador.IdentificacaoPrestador;
  No p = CriarElemento("Prestador");
  Anexar(*p, EscreverCpfCnpj(i.CpfCnpj));
  Anexar(*p,
         Texto("#35", "InscricaoMunicipal", 1, 15, 0, i.InscricaoMunicipal, "Inscrição Municipal"));
  return p;
}

// A group stays the group: the base's standard form would make 12 the item 00.12.
TNFSeW_ISSNet::No TNFSeW_ISSNet::EscreverServico() {
  No s = TNFSeW_ABRASFv1::EscreverServico();
  const std::string grupo = remodelados::GrupoISSNet(NFSe().Servico.ItemListaServico);
  // The base has already written the item, so its content is replaced in place; under
  // filsNaoSeAplica the base's text stays.
  if (s && !grupo.empty() && FormatoItemListaServico != TFormatoItemListaServico::filsNaoSeAplica)
    if (TZUZaXmlNode* item = s->Childrens().FindAnyNs("ItemListaServico")) item->SetContent(grupo);
  return s;
}

TNFSeW_ISSNet::No TNFSeW_ISSNet::EscreverMunicipioServico() {
  return Texto("#33", "MunicipioPrestacaoServico", 1, 7, 1,
               SomenteNumeros(NFSe().Servico.CodigoMunicipio), "Código do Município");
}

TNFSeW_ISSNet::TListaNos TNFSeW_ISSNet::EscreverCidadeUfEndereco() {
  const TEndereco& e = NFSe().Tomador.Endereco;
  TListaNos r;
  r.push_back(
      Texto("#43", "Cidade", 7, 7, 0, SomenteNumeros(e.CodigoMunicipio), "Código do Município"));
  r.push_back(Texto("#44", "Estado", 2, 2, 0, e.UF, "Sigla da UF"));
  return r;
}

void TNFSeW_ISSNet204::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  FormatoAliq = TZUZaTipoCampo::tcDe2;
  GerarEnderecoExterior = true;
  NrOcorrNIFTomador = NrOcorrCodTribMun_1 = NrOcorrCodigoNBS = 0;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
  // With -1 an element is left out, with 1 it is written; the service's country may still be
  // raised by GerarXml.
  NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
  NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = -1;
  TagTomador = "TomadorServico";
}

bool TNFSeW_ISSNet204::GerarXml() {
  const TNFSe& n = NFSe();
  // These rules must be raised before the base's GerarXml, which writes by them. City 9999999 or
  // state EX alone is enough to count as abroad.
  if (n.Tomador.Endereco.CodigoMunicipio == "9999999" || n.Tomador.Endereco.UF == "EX")
    NrOcorrCodigoPaisServico = 1;
  if (n.OptanteSimplesNacional == TnfseSimNao::snSim ||
      n.RegimeEspecialTributacao == TnfseRegimeEspecialTributacao::retMicroempresarioIndividual)
    NrOcorrValorIss = NrOcorrAliquota = 1;
  return TNFSeW_ABRASFv2::GerarXml();
}
