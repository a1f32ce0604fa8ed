/*
 * Fills the note from an RPS or from an issued NFSe, chosen by the name of the root. LerXmlRps and
 * LerXmlNfse share LerTomador, LerServico and LerDeducoesItens, which write straight into NFSe().
 * The RPS path assigns its fields even when an element is missing, while the NFSe path guards
 * several groups so that values already in the note survive. Only the NFSe path derives ISS, net
 * value and base, and it does so last because they need the totals summed by LerDeducoesItens.
 */
#include "nfse/providers/issdsf/ISSDSF.LerXml.h"

#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/tables/MunicipiosTOM.h"
#include "platform/ZUZaUtil.h"

namespace {

using No = const TZUZaXmlNode*;

// Accepts a null node and passes null on, so lookups can be chained without a test at each step.
// The namespace of the element does not matter.
No FilhoDSF(No n, const std::string& nome) { return n ? n->Childrens().FindAnyNs(nome) : nullptr; }

// A missing element and an empty one both give an empty string; callers that must keep an old
// value test for that before they assign.
std::string TextoDSF(No n, const std::string& nome) {
  No f = FilhoDSF(n, nome);
  return f ? Trim(f->Content()) : "";
}

// Takes a comma or a point as decimal mark: 1234,56 is parsed as 1234.56. A missing element
// reaches the parser as an empty text.
TDecimal DecimalDSF(No n, const std::string& nome) {
  return LerDecimalOuZero(SubstituirTexto(TextoDSF(n, nome), ",", "."));
}

// The IBGE code of a SIAFI code; empty for one without a municipality or no number.
std::string IbgeDSF(const std::string& ASiafi) {
  // The catch keeps one bad city code from ending the read of the whole note.
  try {
    const std::string r = CodSIAFIToCodIBGE(ASiafi);
    return r == "-1" ? "" : r;
  } catch (const std::exception&) {
    return "";
  }
}

}  // namespace

bool TNFSeR_ISSDSF::LerXml() {
  No raiz = AbrirArquivo();
  // The comparison is exact, and a root with any other name is read as an issued note. tpXML is
  // set before the branch, so the kind is already known while the fields are read.
  tpXML = raiz->LocalName() == "RPS" ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  return tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
}

// Assigns most fields without a test, so a missing element blanks them. LerXmlNfse therefore calls
// this only when the customer's name is present; LerXmlRps calls it every time.
void TNFSeR_ISSDSF::LerTomador(No e) {
  TDadosTomador& t = NFSe().Tomador;
  t.RazaoSocial = TextoDSF(e, "RazaoSocialTomador");
  t.IdentificacaoTomador.InscricaoMunicipal = TextoDSF(e, "InscricaoMunicipalTomador");
  t.IdentificacaoTomador.CpfCnpj = TextoDSF(e, "CPFCNPJTomador");
  t.IdentificacaoTomador.DocEstrangeiro = TextoDSF(e, "DocTomadorEstrangeiro");
  t.Endereco.TipoLogradouro = TextoDSF(e, "TipoLogradouroTomador");
  t.Endereco.Endereco = TextoDSF(e, "LogradouroTomador");
  t.Endereco.Numero = TextoDSF(e, "NumeroEnderecoTomador");
  t.Endereco.Complemento = TextoDSF(e, "ComplementoEnderecoTomador");
  t.Endereco.TipoBairro = TextoDSF(e, "TipoBairroTomador");
  t.Endereco.Bairro = TextoDSF(e, "BairroTomador");
  const std::string cidade = TextoDSF(e, "CidadeTomador");
  // Without the element the note keeps its municipality; an element with an unknown code empties
  // it, since IbgeDSF then returns an empty text.
  if (!cidade.empty()) t.Endereco.CodigoMunicipio = IbgeDSF(cidade);
  std::string uf, nome;
  // The lookup uses the code now in the note, whether just read or kept from before. When it is no
  // number, uf and nome stay empty.
  const auto cod = LerNumeroInteiro(t.Endereco.CodigoMunicipio, false);
  if (cod) BuscarMunicipioPorCodigoIBGE(static_cast<int>(*cod), uf, nome);
  // The name from the table wins over the text in the file, which serves only when the lookup gave
  // none.
  t.Endereco.xMunicipio = nome.empty() ? TextoDSF(e, "CidadeTomadorDescricao") : nome;
  // No state is read from the XML here, so the table fills it in, but only where the note has none
  // yet.
  if (t.Endereco.UF.empty()) t.Endereco.UF = uf;
  t.Endereco.CEP = TextoDSF(e, "CEPTomador");
  t.Contato.Email = TextoDSF(e, "EmailTomador");
  // Area code and number are joined into one text: 11 and 34567890 give 1134567890, which the
  // writer's Telefone splits back into 2 + 8.
  t.Contato.Telefone = TextoDSF(e, "DDDTomador") + TextoDSF(e, "TelefoneTomador");
}

// Each amount and rate is overwritten, also when its element is missing. LerXmlNfse guards the
// call with CodigoAtividade for that reason.
void TNFSeR_ISSDSF::LerServico(No e) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  n.Servico.CodigoCnae = TextoDSF(e, "CodigoAtividade");
  const std::string mun = TextoDSF(e, "MunicipioPrestacao");
  if (!mun.empty()) n.Servico.CodigoMunicipio = IbgeDSF(mun);
  v.Aliquota = DecimalDSF(e, "AliquotaAtividade");
  // only "R" is a withholding: an empty or unknown code is not taken as one
  const std::string rec = Maiusculas(TextoDSF(e, "TipoRecolhimento"));
  // The raw letter is kept beside the enum, because IssRetido below reduces it to two cases.
  n.TipoRecolhimento = rec;
  v.IssRetido =
      rec == "R" ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
  // One flag serves both conversions, so each result must be tested before the next call sets it
  // again. An unknown Operacao falls back to toSemDeducao, an unknown Tributacao to ttIsentaISS.
  bool ok = false;
  const std::string op = Maiusculas(TextoDSF(e, "Operacao"));
  const TOperacao o = StrToOperacao(ok, op);
  n.Servico.Operacao = ok ? o : TOperacao::toSemDeducao;
  const std::string trib = Maiusculas(TextoDSF(e, "Tributacao"));
  const TTributacao t = FpAOwner->StrToTributacao(ok, trib);
  n.Servico.Tributacao = ok ? t : TTributacao::ttIsentaISS;
  v.ValorPis = DecimalDSF(e, "ValorPIS");
  v.ValorCofins = DecimalDSF(e, "ValorCOFINS");
  v.ValorInss = DecimalDSF(e, "ValorINSS");
  v.ValorIr = DecimalDSF(e, "ValorIR");
  v.ValorCsll = DecimalDSF(e, "ValorCSLL");
  v.AliquotaPis = DecimalDSF(e, "AliquotaPIS");
  v.AliquotaCofins = DecimalDSF(e, "AliquotaCOFINS");
  v.AliquotaInss = DecimalDSF(e, "AliquotaINSS");
  v.AliquotaIr = DecimalDSF(e, "AliquotaIR");
  v.AliquotaCsll = DecimalDSF(e, "AliquotaCSLL");
}

// Replaces each list, and the total that belongs to it, only when the file holds at least one
// entry; otherwise both stay as they were. Deductions and items are handled independently.
void TNFSeR_ISSDSF::LerDeducoesItens(No e) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  No ded = FilhoDSF(e, "Deducoes");
  if (ded && ded->Childrens().FindAllAnyNs("Deducao").size() > 0) {
    // List and total are reset together, so reading into a note that is already filled does not
    // count its entries twice.
    n.Servico.Deducao.Clear();
    v.ValorDeducoes = TDecimal();
    for (No d : ded->Childrens().FindAllAnyNs("Deducao")) {
      TDeducaoCollectionItem& i = n.Servico.Deducao.New();
      const std::string por = Maiusculas(TextoDSF(d, "DeducaoPor"));
      // Compared in upper case, so the writer's mixed-case Percentual and Valor both match; other
      // texts give dpNenhum.
      i.DeducaoPor = por == "PERCENTUAL" ? TDeducaoPor::dpPercentual
                     : por == "VALOR"    ? TDeducaoPor::dpValor
                                         : TDeducaoPor::dpNenhum;
      // the writer's texts, and the hyphenated spelling servers have been seen to send
      const std::string tipo = TextoDSF(d, "TipoDeducao");
      i.TipoDeducao =
          tipo == "Despesas com Materiais" ? TTipoDeducao::tdMateriais
          : tipo == "Despesas com Subempreitada" || tipo == "Despesas com Sub-empreitada"
              ? TTipoDeducao::tdSubEmpreitada
          : tipo == "Deducao de Valor"                    ? TTipoDeducao::tdValor
          : tipo == "Servicos de Veiculacao e Divulgacao" ? TTipoDeducao::tdVeiculacao
                                                          : TTipoDeducao::tdNenhum;
      i.CpfCnpjReferencia = TextoDSF(d, "CPFCNPJReferencia");
      i.NumeroNFReferencia = TextoDSF(d, "NumeroNFReferencia");
      i.ValorTotalReferencia = DecimalDSF(d, "ValorTotalReferencia");
      i.PercentualDeduzir = DecimalDSF(d, "PercentualDeduzir");
      i.ValorDeduzir = DecimalDSF(d, "ValorDeduzir");
      // Only the amount counts towards the total. A deduction given as a percentage adds its
      // ValorDeduzir as read; PercentualDeduzir is stored but not converted.
      v.ValorDeducoes = v.ValorDeducoes + i.ValorDeduzir;
    }
  }
  No itens = FilhoDSF(e, "Itens");
  if (itens && itens->Childrens().FindAllAnyNs("Item").size() > 0) {
    n.Servico.ItemServico.Clear();
    v.ValorServicos = TDecimal();
    for (No it : itens->Childrens().FindAllAnyNs("Item")) {
      TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
      i.Descricao = TextoDSF(it, "DiscriminacaoServico");
      i.Quantidade = DecimalDSF(it, "Quantidade");
      i.ValorUnitario = DecimalDSF(it, "ValorUnitario");
      i.ValorTotal = DecimalDSF(it, "ValorTotal");
      // Only S marks an item as taxable; a missing or unknown value is read as not taxable.
      i.Tributavel =
          Maiusculas(TextoDSF(it, "Tributavel")) == "S" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
      // The service value is the sum of the item totals: 600.00 and 400.00 give 1000.00.
      // ValorTotal is taken as read, not recomputed from quantity and unit price.
      v.ValorServicos = v.ValorServicos + i.ValorTotal;
    }
  }
}

bool TNFSeR_ISSDSF::LerXmlNfse(No e) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  n.Numero = TextoDSF(e, "NumeroNota");
  // Two tag names are accepted for the number; the second is tried only when the first gives
  // nothing.
  if (n.Numero.empty()) n.Numero = TextoDSF(e, "NumeroNFe");
  n.NumeroLote = TextoDSF(e, "NumeroLote");
  n.CodigoVerificacao = TextoDSF(e, "CodigoVerificacao");
  // The second tag is spelt differently on purpose of the lookup: it must stay as written to match
  // files that carry it.
  if (n.CodigoVerificacao.empty()) n.CodigoVerificacao = TextoDSF(e, "CodigoVerificao");
  n.DataEmissaoRps =
      ObterConteudo(FilhoDSF(e, "DataEmissaoRPS"), TZUZaTipoCampo::tcDat).AsDateTime();
  n.DataEmissao =
      ObterConteudo(FilhoDSF(e, "DataProcessamento"), TZUZaTipoCampo::tcDatHor).AsDateTime();
  // A default TDateTime stands for no processing date, and the RPS date takes its place.
  // DataEmissaoRps must be read before this.
  if (n.DataEmissao == TDateTime()) n.DataEmissao = n.DataEmissaoRps;
  n.Competencia = n.DataEmissaoRps;
  const std::string sit = Maiusculas(TextoDSF(e, "SituacaoRPS"));
  // A missing situation leaves the status as it was; any letter other than C sets it to normal.
  if (!sit.empty()) n.StatusRps = sit == "C" ? TStatusRPS::srCancelado : TStatusRPS::srNormal;
  // The name decides for the whole provider group: without it, registration and phone already in
  // the note are kept too.
  if (!TextoDSF(e, "RazaoSocialPrestador").empty()) {
    n.Prestador.RazaoSocial = TextoDSF(e, "RazaoSocialPrestador");
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal =
        TextoDSF(e, "InscricaoMunicipalPrestador");
    n.Prestador.Contato.Telefone = TextoDSF(e, "DDDPrestador") + TextoDSF(e, "TelefonePrestador");
  }
  n.IdentificacaoRps.Numero = TextoDSF(e, "NumeroRPS");
  n.IdentificacaoRps.Serie = TextoDSF(e, "SerieRPS");
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  // An id already present is kept; otherwise the digits of the RPS number serve, so number 15
  // gives 15, without the prefix the writer uses.
  if (n.InfID.ID.empty()) n.InfID.ID = SomenteNumeros(n.IdentificacaoRps.Numero);
  if (!TextoDSF(e, "SeriePrestacao").empty()) n.SeriePrestacao = TextoDSF(e, "SeriePrestacao");
  if (!TextoDSF(e, "RazaoSocialTomador").empty()) LerTomador(e);
  // Read here as well as in LerServico, because that call is skipped when CodigoAtividade is
  // missing.
  n.TipoRecolhimento = Maiusculas(TextoDSF(e, "TipoRecolhimento"));
  if (!TextoDSF(e, "CodigoAtividade").empty()) {
    LerServico(e);
    n.Servico.CodigoTributacaoMunicipio = n.Servico.CodigoCnae;
    n.DeducaoMateriais = n.Servico.Operacao == TOperacao::toComDeducaoMateriais
                             ? TnfseSimNao::snSim
                             : TnfseSimNao::snNao;
    // The letter is read again because the enum from LerServico cannot tell an unknown code from
    // ttIsentaISS. H sets the Simples Nacional option and M the individual micro-entrepreneur
    // regime; other letters reset both.
    const std::string trib = Maiusculas(TextoDSF(e, "Tributacao"));
    if (trib == "K") n.NaturezaOperacao = TnfseNaturezaOperacao::no5;
    n.OptanteSimplesNacional = trib == "H" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    n.RegimeEspecialTributacao = trib == "M"
                                     ? TnfseRegimeEspecialTributacao::retMicroempresarioIndividual
                                     : TnfseRegimeEspecialTributacao::retNenhum;
  }
  if (!TextoDSF(e, "DescricaoRPS").empty()) n.OutrasInformacoes = TextoDSF(e, "DescricaoRPS");
  if (!TextoDSF(e, "MotCancelamento").empty())
    n.MotivoCancelamento = TextoDSF(e, "MotCancelamento");
  if (!TextoDSF(e, "CPFCNPJIntermediario").empty())
    n.Intermediario.Identificacao.CpfCnpj = TextoDSF(e, "CPFCNPJIntermediario");
  // The link can still hold escaped ampersands once the XML is decoded; they are turned into plain
  // ones.
  n.Link = SubstituirTexto(TextoDSF(e, "URLNotaFiscal"), "&amp;", "&");
  LerDeducoesItens(e);

  const TOperacao o = n.Servico.Operacao;
  const TTributacao t = n.Servico.Tributacao;
  // With or without deduction of materials, the place of service decides: the provider's own
  // municipality gives no1, another gives no2. When no branch applies, NaturezaOperacao keeps its
  // value, including the no5 set above.
  if (o == TOperacao::toSemDeducao || o == TOperacao::toComDeducaoMateriais)
    n.NaturezaOperacao = n.Servico.CodigoMunicipio == n.Prestador.Endereco.CodigoMunicipio
                             ? TnfseNaturezaOperacao::no1
                             : TnfseNaturezaOperacao::no2;
  else if (o == TOperacao::toImuneIsenta && t == TTributacao::ttIsentaISS)
    n.NaturezaOperacao = TnfseNaturezaOperacao::no3;
  else if (o == TOperacao::toImuneIsenta && t == TTributacao::ttImune)
    n.NaturezaOperacao = TnfseNaturezaOperacao::no4;

  // Runs only with a positive rate and at least one of the two ISS amounts at zero. A rate of 5 on
  // 1000.00 gives 5 / 100 * 1000.00 = 50.00, and the withheld amount takes the same value only
  // under stRetencao.
  if ((v.ValorIssRetido == TDecimal() || v.ValorIss == TDecimal()) && v.Aliquota > TDecimal()) {
    v.ValorIss = v.Aliquota.Div(TDecimal(100), 6) * v.ValorServicos;
    if (v.IssRetido == TnfseSituacaoTributaria::stRetencao) v.ValorIssRetido = v.ValorIss;
  }
  // Only withheld ISS lowers the net value, so this must follow the step above. With 1000.00 of
  // services, PIS 6.50, COFINS 30.00, deductions 200.00 and withheld ISS 50.00, the rest being
  // zero, 713.50 remains.
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr +
                                          v.ValorCsll + v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
  // The base leaves taxes and the conditional discount out: 1000.00 less 200.00 of deductions is
  // 800.00.
  v.BaseCalculo = v.ValorServicos - (v.ValorDeducoes + v.DescontoIncondicionado);
  return true;
}

// Assigns without guards, so elements missing from the file blank their fields. It derives no ISS,
// net value or base; those stay as the note had them.
bool TNFSeR_ISSDSF::LerXmlRps(No e) {
  TNFSe& n = NFSe();
  n.Prestador.RazaoSocial = TextoDSF(e, "RazaoSocialPrestador");
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal =
      TextoDSF(e, "InscricaoMunicipalPrestador");
  n.Prestador.Contato.Telefone = TextoDSF(e, "DDDPrestador") + TextoDSF(e, "TelefonePrestador");
  n.IdentificacaoRps.Serie = TextoDSF(e, "SerieRPS");
  n.IdentificacaoRps.Numero = TextoDSF(e, "NumeroRPS");
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  // Read as date and time, where LerXmlNfse reads the same element as a date only.
  n.DataEmissaoRps =
      ObterConteudo(FilhoDSF(e, "DataEmissaoRPS"), TZUZaTipoCampo::tcDatHor).AsDateTime();
  // an empty situation is not a cancellation
  n.StatusRps = Maiusculas(TextoDSF(e, "SituacaoRPS")) == "C" ? TStatusRPS::srCancelado
                                                              : TStatusRPS::srNormal;
  n.RpsSubstituido.Serie = TextoDSF(e, "SerieRPSSubstituido");
  n.RpsSubstituido.Numero = TextoDSF(e, "NumeroRPSSubstituido");
  n.NfseSubstituida = TextoDSF(e, "NumeroNFSeSubstituida");
  n.SeriePrestacao = TextoDSF(e, "SeriePrestacao");
  LerTomador(e);
  // The writer fills InscricaoMunicipalObra from this same field, so the two sides must change
  // together.
  n.ConstrucaoCivil.Endereco.CodigoMunicipio = TextoDSF(e, "InscricaoMunicipalObra");
  n.ConstrucaoCivil.CodigoObra = TextoDSF(e, "ServicoObra");
  LerServico(e);
  n.OutrasInformacoes = TextoDSF(e, "DescricaoRPS");
  n.MotivoCancelamento = TextoDSF(e, "MotCancelamento");
  n.Intermediario.Identificacao.CpfCnpj = TextoDSF(e, "CPFCNPJIntermediario");
  // The file's Assinatura is not taken over; GerarXml computes that element afresh from the note's
  // fields.
  n.Assinatura = "";
  LerDeducoesItens(e);
  return true;
}
