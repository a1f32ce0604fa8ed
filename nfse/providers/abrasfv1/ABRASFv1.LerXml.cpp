/*
 * Fills the reader's TNFSe from the XML of an issued NFS-e or of an RPS. LerXml opens the tree and
 * tpXML selects LerXmlNfse or LerXmlRps; both share LerComum and the group readers, which store
 * straight into the note. A group reader returns at once when its node is absent, so the note
 * keeps what it held before. Many fields are looked up under a second or third tag name, and the
 * first one with content wins. Values have to be copied out during the read, because LerXml clears
 * the document at the end.
 */
#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"

#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

using namespace abrasf;

// A default TDateTime stands for "not found", so each further spelling is tried only while no date
// has turned up. If all three fail, the caller gets that default and can test for it.
TDateTime TNFSeR_ABRASFv1::ObterDataCancelamento(No N) {
  TDateTime d = Data(N, "DataHoraCancelamento", TZUZaTipoCampo::tcDatHor);
  if (d == TDateTime()) d = Data(N, "DataHora", TZUZaTipoCampo::tcDatHor);
  if (d == TDateTime()) d = Data(N, "Datahora", TZUZaTipoCampo::tcDatHor);
  return d;
}
TDateTime TNFSeR_ABRASFv1::ObterDataEmissao(No N) {
  return Data(N, "DataEmissao", TZUZaTipoCampo::tcDatHor);
}
TDateTime TNFSeR_ABRASFv1::ObterDataEmissaoRps(No N) {
  return Data(N, "DataEmissaoRps", TZUZaTipoCampo::tcDatHor);
}
TDateTime TNFSeR_ABRASFv1::ObterCompetencia(No N) { return Competencia(N, "Competencia"); }

// Any tpXML other than txmlNFSe takes the RPS path. The result is kept in ok because the tree may
// be cleared only after the readers are done with its nodes.
bool TNFSeR_ABRASFv1::LerXml() {
  No raiz = AbrirArquivo();
  bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  Document().Clear();
  return ok;
}

// Reads the fields that InfNfse and InfRps have in common. The node must exist; both callers check
// that first.
void TNFSeR_ABRASFv1::LerComum(No I) {
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  LerIdentificacaoRps(I, n.IdentificacaoRps, "IdentificacaoRps");
  // Three cases: a known code is stored, an unknown one raises an alert and keeps the previous
  // value, and an absent or empty tag changes nothing and raises no alert.
  if (Filho(I, "NaturezaOperacao")) {
    bool ok = false;
    std::string c = Texto(I, "NaturezaOperacao");
    TnfseNaturezaOperacao v = StrToNaturezaOperacao(ok, c);
    if (ok)
      n.NaturezaOperacao = v;
    else if (!c.empty())
      AlertarCodigo("NaturezaOperacao", c);
  }
  Converter(n.RegimeEspecialTributacao, I, "RegimeEspecialTributacao",
            [&](bool& ok, const std::string& c) { return p.StrToRegimeEspecialTributacao(ok, c); });
  // One conversion serves both flags. It asks the provider, the counterpart of SimNaoToStr in the
  // writer, so codes are read by the same provider that writes them.
  auto simNao = [&](bool& ok, const std::string& c) { return p.StrToSimNao(ok, c); };
  Converter(n.OptanteSimplesNacional, I, "OptanteSimplesNacional", simNao);
  Converter(n.IncentivadorCultural, I, "IncentivadorCultural", simNao);
}

// A null root returns true with the note untouched.
bool TNFSeR_ABRASFv1::LerXmlNfse(No R) {
  if (!R) return true;
  // tcCompNfse is an optional wrapper. N becomes the node beside whose Nfse child the cancellation
  // and substitution are looked up further down.
  No N = Filho(R, "tcCompNfse");
  if (!N) N = R;
  No holder = Filho(N, "Nfse");
  // InfNfse is taken from inside Nfse or, without that level, directly from the root, which covers
  // a file that starts at Nfse itself.
  No I = Filho(holder ? holder : R, "InfNfse");
  if (!I) RecusarLote(R, "InfNfse", "NFS-e");
  TNFSe& n = NFSe();
  if (I) {
    n.Numero = Texto(I, "Numero");
    n.Link = Texto(I, "LinkVisualizacaoNfse");
    if (n.Link.empty()) n.Link = Texto(I, "LinkPdf");
    // Done after the choice between the two tags, so a link from either one is treated alike.
    n.Link = SemAmp(n.Link);
    n.CodigoVerificacao = Texto(I, "CodigoVerificacao");
    n.DataEmissao = ObterDataEmissao(I);
    n.NfseSubstituida = Texto(I, "NfseSubstituida");
    LerComum(I);
    n.DataEmissaoRps = ObterDataEmissaoRps(I);
    n.Competencia = ObterCompetencia(I);
    n.OutrasInformacoes = Texto(I, "OutrasInformacoes");
    LerServico(I);
    n.ValorCredito = Valor(I, "ValorCredito");
    LerPrestadorServico(Filho(I, "PrestadorServico"));
    No T = Filho(I, "TomadorServico");
    // Prefers TomadorServico and falls back to Tomador. With neither, the reader gets null and
    // leaves the taker as it was.
    LerTomadorServico(T ? T : Filho(I, "Tomador"));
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
  // Takes N and not I, because the cancellation sits beside Nfse and not inside InfNfse.
  LerNfseCancelamento(N);
  if (No S = Filho(Filho(N, "NfseSubstituicao"), "SubstituicaoNfse"))
    n.NfseSubstituidora = Texto(S, "NfseSubstituidora");
  // Comes last, when number, verification code, provider and any link from the file are already in
  // the note.
  LerCampoLink();
  return true;
}

// Returns true even without InfRps, so the result does not tell whether an RPS was found.
bool TNFSeR_ABRASFv1::LerXmlRps(No R) {
  No I = Filho(R, "InfRps");
  if (!I) {
    RecusarLote(R, "InfRps", "RPS");
    return true;
  }
  TNFSe& n = NFSe();
  n.DataEmissao = ObterDataEmissao(I);
  LerComum(I);
  if (Filho(I, "Status")) {
    bool ok = false;
    std::string c = Texto(I, "Status");
    TStatusRPS s = StrToStatusRPS(ok, c);
    if (ok)
      n.StatusRps = s;
    else if (!c.empty())
      AlertarCodigo("Status", c);
  }
  // The same reader as for the RPS's own identification, with another destination and tag.
  LerIdentificacaoRps(I, n.RpsSubstituido, "RpsSubstituido");
  LerServico(I);
  // An RPS carries only the provider's identification here; name, address and contact are read
  // just for an NFS-e, by LerPrestadorServico.
  LerIdentificacaoPrestador(Filho(I, "Prestador"));
  No T = Filho(I, "TomadorServico");
  LerTomadorServico(T ? T : Filho(I, "Tomador"));
  LerIntermediarioServico(Filho(I, "IntermediarioServico"));
  if (No C = Filho(I, "ConstrucaoCivil")) {
    n.ConstrucaoCivil.CodigoObra = Texto(C, "CodigoObra");
    n.ConstrucaoCivil.Art = Texto(C, "Art");
  }
  return true;
}

// The caller names both the group and the record to fill. Without the group the record is not
// cleared.
void TNFSeR_ABRASFv1::LerIdentificacaoRps(No N, TIdentificacaoRps& ARps,
                                          const std::string& AGrupo) {
  No G = Filho(N, AGrupo);
  if (!G) return;
  ARps.Numero = Texto(G, "Numero");
  ARps.Serie = Texto(G, "Serie");
  IRAZeROVaZProvider& p = *FpAOwner;
  Converter(ARps.Tipo, G, "Tipo",
            [&](bool& ok, const std::string& c) { return p.StrToTipoRPS(ok, c); });
}

void TNFSeR_ABRASFv1::LerServico(No E) {
  No S = Filho(E, "Servico");
  if (!S) return;
  TDadosServico& s = NFSe().Servico;
  // Takes the Servico node and finds Valores itself. It runs before the items, so the amounts are
  // already in the note when LerItensDaDiscriminacao is called.
  LerValores(S);
  s.ItemListaServico = FormatarItemServico(Texto(S, "ItemListaServico"));
  // Looks up the description with the formatted code just stored, not with the raw text of the
  // tag, so the two lines must keep their order.
  s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
  s.CodigoCnae = Texto(S, "CodigoCnae");
  s.CodigoTributacaoMunicipio = Texto(S, "CodigoTributacaoMunicipio");
  s.Discriminacao = Texto(S, "Discriminacao");
  // Takes no argument and depends on the Discriminacao stored one line above.
  LerItensDaDiscriminacao();
  s.CodigoMunicipio = Texto(S, "CodigoMunicipio");
  if (s.CodigoMunicipio.empty()) s.CodigoMunicipio = Texto(S, "MunicipioPrestacaoServico");
  std::string uf, mun;
  // Fills uf and mun together. Code 3550308, for example, is São Paulo in SP, and the next line
  // joins name and state with a slash.
  BuscarMunicipioPorCodigoIBGE(CodigoInteiro(s.CodigoMunicipio), uf, mun);
  s.MunicipioPrestacaoServico = mun + "/" + uf;
  for (No it : S->Childrens().FindAllAnyNs("ItensServico")) {
    TItemServicoCollectionItem& i = s.ItemServico.New();
    i.Descricao = Texto(it, "Descricao");
    i.Quantidade = Valor(it, "Quantidade");
    // Asks for four decimals, so a unit price such as 0.1234 is not cut to cents.
    i.ValorUnitario = Valor(it, "ValorUnitario", TZUZaTipoCampo::tcDe4);
  }
}

void TNFSeR_ABRASFv1::LerValores(No S) {
  No V = Filho(S, "Valores");
  if (!V) return;
  TValores& v = NFSe().Servico.Valores;
  v.ValorServicos = Valor(V, "ValorServicos");
  v.ValorDeducoes = Valor(V, "ValorDeducoes");
  v.ValorPis = Valor(V, "ValorPis");
  v.ValorCofins = Valor(V, "ValorCofins");
  v.ValorInss = Valor(V, "ValorInss");
  v.ValorIr = Valor(V, "ValorIr");
  v.ValorCsll = Valor(V, "ValorCsll");
  IRAZeROVaZProvider& p = *FpAOwner;
  Converter(v.IssRetido, V, "IssRetido",
            [&](bool& ok, const std::string& c) { return p.StrToSituacaoTributaria(ok, c); });
  v.ValorIss = Valor(V, "ValorIss");
  v.ValorIssRetido = Valor(V, "ValorIssRetido");
  v.OutrasRetencoes = Valor(V, "OutrasRetencoes");
  v.BaseCalculo = Valor(V, "BaseCalculo");
  // Read with four decimals, since a rate given as the fraction 0.0235 would shrink to 0.02 with
  // two; only then is its scale normalised.
  v.Aliquota = NormalizarAliquota(Valor(V, "Aliquota", TZUZaTipoCampo::tcDe4));
  v.DescontoIncondicionado = Valor(V, "DescontoIncondicionado");
  v.DescontoCondicionado = Valor(V, "DescontoCondicionado");
  // The net value the municipality issued stays as read; an RPS without one gets it computed.
  if (Filho(V, "ValorLiquidoNfse"))
    v.ValorLiquidoNfse = Valor(V, "ValorLiquidoNfse");
  else
    v.ValorLiquidoNfse = v.ValorServicos - v.ValorPis - v.ValorCofins - v.ValorInss - v.ValorIr -
                         v.ValorCsll - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado;
  // Copies the results into ValoresNfse and so must follow the net value. Without ValorLiquidoNfse
  // in the file, services of 1000.00 with PIS 6.50 and COFINS 30.00 give 963.50 in both places.
  // ValorDeducoes and ValorIss are not subtracted.
  NFSe().ValoresNfse.BaseCalculo = v.BaseCalculo;
  NFSe().ValoresNfse.Aliquota = v.Aliquota;
  NFSe().ValoresNfse.ValorIss = v.ValorIss;
  NFSe().ValoresNfse.ValorLiquidoNfse = v.ValorLiquidoNfse;
}

void TNFSeR_ABRASFv1::LerIdentificacaoPrestador(No P) {
  if (!P) return;
  No G = Filho(P, "IdentificacaoPrestador");
  // The fields may sit in IdentificacaoPrestador or directly in the node passed in. The document
  // is then tried as a plain Cnpj, as Cpf inside CpfCnpj and as Cnpj inside CpfCnpj.
  No base = G ? G : P;
  TIdentificacao& id = NFSe().Prestador.IdentificacaoPrestador;
  id.CpfCnpj = Texto(base, "Cnpj");
  if (id.CpfCnpj.empty()) id.CpfCnpj = Texto(Filho(base, "CpfCnpj"), "Cpf");
  if (id.CpfCnpj.empty()) id.CpfCnpj = Texto(Filho(base, "CpfCnpj"), "Cnpj");
  id.InscricaoMunicipal = Texto(base, "InscricaoMunicipal");
}

// Serves provider and taker alike and fills the record passed in.
void TNFSeR_ABRASFv1::LerEndereco(No A, TEndereco& e) {
  if (!A) return;
  e.Endereco = Texto(A, "Endereco");
  if (e.Endereco.empty()) e.Endereco = Texto(A, "EnderecoDescricao");
  e.Numero = Texto(A, "Numero");
  e.Complemento = Texto(A, "Complemento");
  e.Bairro = Texto(A, "Bairro");
  e.CodigoMunicipio = Texto(A, "CodigoMunicipio");
  if (e.CodigoMunicipio.empty()) e.CodigoMunicipio = Texto(A, "Cidade");
  e.UF = Texto(A, "Uf");
  if (e.UF.empty()) e.UF = Texto(A, "Estado");
  e.CEP = Texto(A, "Cep");
  std::string uf, mun;
  BuscarMunicipioPorCodigoIBGE(CodigoInteiro(e.CodigoMunicipio), uf, mun);
  e.xMunicipio = mun;
  // The state in the file has priority; the one found through the municipality code only fills a
  // gap. An address with code 3550308 and no Uf or Estado ends up with SP.
  if (e.UF.empty()) e.UF = uf;
}

void TNFSeR_ABRASFv1::LerPrestadorServico(No P) {
  if (!P) return;
  TDadosPrestador& pr = NFSe().Prestador;
  // Gets the whole group, as the reader looks for the inner identification node itself.
  LerIdentificacaoPrestador(P);
  pr.RazaoSocial = SemAmp(Texto(P, "RazaoSocial"));
  pr.NomeFantasia = Texto(P, "NomeFantasia");
  LerEndereco(Filho(P, "Endereco"), pr.Endereco);
  if (No C = Filho(P, "Contato")) {
    pr.Contato.Telefone = Texto(C, "Telefone");
    pr.Contato.Email = Texto(C, "Email");
  }
}

void TNFSeR_ABRASFv1::LerTomadorServico(No T) {
  if (!T) return;
  TDadosTomador& t = NFSe().Tomador;
  // Name, address and contact are read outside this block, so a taker without identification, as
  // the writer produces for state "EX", still keeps them.
  if (No G = Filho(T, "IdentificacaoTomador")) {
    No C = Filho(G, "CpfCnpj");
    t.IdentificacaoTomador.CpfCnpj = Texto(C, "Cpf");
    if (t.IdentificacaoTomador.CpfCnpj.empty()) t.IdentificacaoTomador.CpfCnpj = Texto(C, "Cnpj");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(G, "InscricaoMunicipal");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(G, "InscricaoEstadual");
  }
  t.RazaoSocial = SemAmp(Texto(T, "RazaoSocial"));
  LerEndereco(Filho(T, "Endereco"), t.Endereco);
  if (No C = Filho(T, "Contato")) {
    t.Contato.Telefone = Texto(C, "Telefone");
    t.Contato.Email = Texto(C, "Email");
  }
}

void TNFSeR_ABRASFv1::LerIntermediarioServico(No I) {
  if (!I) return;
  TDadosIntermediario& in = NFSe().Intermediario;
  in.RazaoSocial = SemAmp(Texto(I, "RazaoSocial"));
  // The document lies directly under the group, with no identification level between, just as
  // EscreverIntermediarioServico writes it.
  No C = Filho(I, "CpfCnpj");
  in.Identificacao.CpfCnpj = Texto(C, "Cpf");
  if (in.Identificacao.CpfCnpj.empty()) in.Identificacao.CpfCnpj = Texto(C, "Cnpj");
  in.Identificacao.InscricaoMunicipal = Texto(I, "InscricaoMunicipal");
}

// Fills the cancellation record from the request and its confirmation, and finally derives the
// note's status.
void TNFSeR_ABRASFv1::LerNfseCancelamento(No N) {
  No NC = Filho(N, "NfseCancelamento");
  if (!NC) return;
  No C = Filho(NC, "Confirmacao");
  // Some layouts have no Confirmacao level; its children are then expected directly under
  // NfseCancelamento.
  if (!C) C = NC;
  TNFSe& n = NFSe();
  TConfirmacaoCancelamento& cc = n.NfseCancelamento;
  if (No inf = Filho(Filho(C, "Pedido"), "InfPedidoCancelamento")) {
    // the request's Id as the municipality keeps it (Rio: "<inscription>_<number>")
    for (const char* nome : {"Id", "id", "ID"})
      if (const TZUZaXmlAttribute* a = inf->Attributes().Items(nome)) {
        // The first spelling present wins, and the break keeps a later one from replacing it.
        cc.Pedido.InfID.ID = Trim(a->Content());
        break;
      }
    if (No G = Filho(inf, "IdentificacaoNfse")) {
      cc.Pedido.IdentificacaoNfse.Numero = Texto(G, "Numero");
      cc.Pedido.IdentificacaoNfse.Cnpj = Texto(G, "Cnpj");
      cc.Pedido.IdentificacaoNfse.InscricaoMunicipal = Texto(G, "InscricaoMunicipal");
      cc.Pedido.IdentificacaoNfse.CodigoMunicipio = Texto(G, "CodigoMunicipio");
    }
    cc.Pedido.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
  }
  cc.DataHora = ObterDataCancelamento(C);
  if (No ic = Filho(C, "InfConfirmacaoCancelamento")) {
    if (No s = Filho(ic, "Sucesso"))
      cc.Sucesso = ConteudoNodePorTipo(s, TZUZaTipoCampo::tcBool).AsBoolean();
    // The inner group is asked for a date only if the outer one had none, so a date already found
    // is not overwritten.
    if (cc.DataHora == TDateTime()) cc.DataHora = ObterDataCancelamento(ic);
  }
  // The date alone decides: with one the note counts as cancelled whatever Sucesso says, and
  // without one SituacaoNfse keeps its value.
  if (cc.DataHora != TDateTime()) n.SituacaoNfse = TStatusNFSe::snCancelado;
}
