/*
 * Turns the XML of an ABRASF 2 note, or of an RPS, into the fields of the TNFSe reached through
 * NFSe(). LerXml opens the document, chooses the note or RPS reader by tpXML and clears the
 * document afterwards. An issued note is read from InfNfse first and then from the declaration
 * inside it, through the same service, amount and customer readers, so the order of calls decides
 * which value survives. To the later passes a zero amount or stNenhum means that nothing was read
 * yet. Cancellation is read after both layers because it looks at the RPS status they leave.
 */
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

using namespace abrasf;

// Fallback date: LerNfseCancelamento calls it with Confirmacao only when
// InfConfirmacaoCancelamento gave no date. Like the other date readers it is virtual, so a derived
// class can take the date from another element.
TDateTime TNFSeR_ABRASFv2::ObterDataCancelamento(No ANode) {
  return Data(ANode, "DataHora", TZUZaTipoCampo::tcDatHor);
}
TDateTime TNFSeR_ABRASFv2::ObterDataConfirmacaoCancelamento(No ANode) {
  return Data(ANode, "DataHora", TZUZaTipoCampo::tcDatHor);
}
TDateTime TNFSeR_ABRASFv2::ObterDataEmissao(No ANode) {
  return Data(ANode, "DataEmissao", TZUZaTipoCampo::tcDatHor);
}
// Uses the same element name as ObterDataEmissao; the node passed in tells the two dates apart.
// Here it is Rps, or the declaration itself when that has no Rps child.
TDateTime TNFSeR_ABRASFv2::ObterDataEmissaoRps(No ANode) {
  return Data(ANode, "DataEmissao", TZUZaTipoCampo::tcDatHor);
}
TDateTime TNFSeR_ABRASFv2::ObterCompetencia(No ANode) { return Competencia(ANode, "Competencia"); }

// --- document --------------------------------------------------------------------------------

bool TNFSeR_ABRASFv2::LerXml() {
  No raiz = AbrirArquivo();
  bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  // raiz is a plain pointer to a node of the opened document, so the clearing has to wait until
  // the reader has returned.
  Document().Clear();
  return ok;
}

bool TNFSeR_ABRASFv2::LerXmlNfse(No R) {
  // A null root counts as read: the result is true and the note stays untouched.
  if (!R) return true;
  No nfse = Filho(R, "Nfse");
  // The root may hold an Nfse child or be the direct parent of InfNfse. Cancellation and
  // substitution sit beside Nfse, which is why they are looked up from R and not from nfse.
  if (!Filho(nfse ? nfse : R, "InfNfse")) RecusarLote(R, "InfNfse", "NFS-e");
  LerInfNfse(nfse ? nfse : R);
  LerNfseCancelamento(R);
  LerNfseSubstituicao(R);
  LerCampoLink();
  return true;
}

bool TNFSeR_ABRASFv2::LerXmlRps(No R) {
  if (!R) return true;
  // The declaration may be the root itself or its child; LerInfDeclaracaoPrestacaoServico copes
  // with both.
  if (R->LocalName() != "InfDeclaracaoPrestacaoServico" &&
      !Filho(R, "InfDeclaracaoPrestacaoServico"))
    RecusarLote(R, "InfDeclaracaoPrestacaoServico", "RPS");
  // stNenhum marks the retention as unread, which lets LerValores and then LerServico fill it.
  NFSe().Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum;
  LerInfDeclaracaoPrestacaoServico(R);
  return true;
}

void TNFSeR_ABRASFv2::LerInfNfse(No E) {
  No I = Filho(E, "InfNfse");
  if (!I) return;
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  // The name of the id attribute comes from the configuration. A note without that attribute keeps
  // the ID it had.
  if (const TZUZaXmlAttribute* a = I->Attributes().Items(p.ConfigGeral().Identificador))
    n.InfID.ID = Trim(a->Content());
  n.Numero = Texto(I, "Numero");
  n.CodigoVerificacao = Texto(I, "CodigoVerificacao");
  n.DataEmissao = ObterDataEmissao(I);
  n.NfseSubstituida = Texto(I, "NfseSubstituida");
  n.OutrasInformacoes = Texto(I, "OutrasInformacoes");
  n.InformacoesComplementares = Texto(I, "InformacoesComplementares");
  n.Link = Texto(I, "UrlNfse");
  n.Competencia = ObterCompetencia(I);
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum;
  Converter(n.Servico.Valores.IssRetido, I, "IssRetido",
            [&](bool& ok, const std::string& c) { return p.StrToSituacaoTributaria(ok, c); });
  if (n.Link.empty()) n.Link = Texto(I, "LinkNota");
  n.Link = SemAmp(n.Link);
  // Has to run before LerServico: LerValores fills tax amounts and rates only while they are zero,
  // so the figures read here are the ones that last.
  LerValoresNfse(I);
  n.DescricaoCodigoTributacaoMunicipio = Texto(I, "DescricaoCodigoTributacaoMunicípio");
  n.ValorCredito = Valor(I, "ValorCredito");
  LerIdentificacaoRps(I, n.IdentificacaoRps, "IdentificacaoRps");
  LerServico(I);
  LerTomadorServico(I);
  LerPrestadorServico(I);
  ObterEnderecoPrestador(I, "EnderecoPrestadorServico");
  LerOrgaoGerador(I);
  LerDeclaracaoPrestacaoServico(I);
  n.ChaveAcesso = Texto(I, "ChaveAcesso");
  // Last resort, placed after the declaration because LerRps may have supplied the number there.
  if (n.IdentificacaoRps.Numero.empty()) n.IdentificacaoRps.Numero = Texto(I, "NumeroRps");
}

// Stores the main figures twice: in ValoresNfse, which keeps what the municipality stated, and in
// Servico.Valores, which the later readers complete. Without a ValoresNfse element both stay as
// they are and the declaration supplies them.
void TNFSeR_ABRASFv2::LerValoresNfse(No I) {
  No V = Filho(I, "ValoresNfse");
  if (!V) return;
  TValoresNfse& vn = NFSe().ValoresNfse;
  TValores& v = NFSe().Servico.Valores;
  vn.BaseCalculo = Valor(V, "BaseCalculo");
  vn.Aliquota = NormalizarAliquota(Valor(V, "Aliquota", TZUZaTipoCampo::tcDe4));
  vn.ValorIss = Valor(V, "ValorIss");
  vn.ValorLiquidoNfse = Valor(V, "ValorLiquidoNfse");
  v.AliquotaIr = Valor(V, "AliquotaIr");
  v.AliquotaInss = Valor(V, "AliquotaInss");
  v.AliquotaPis = Valor(V, "AliquotaPis");
  v.AliquotaCofins = Valor(V, "AliquotaCofins");
  v.AliquotaCsll = Valor(V, "AliquotaCsll");
  v.ValorIr = Valor(V, "ValorIr");
  v.ValorInss = Valor(V, "ValorInss");
  v.ValorPis = Valor(V, "ValorPis");
  v.ValorCofins = Valor(V, "ValorCofins");
  v.ValorCsll = Valor(V, "ValorCsll");
  v.BaseCalculo = vn.BaseCalculo;
  v.Aliquota = vn.Aliquota;
  v.ValorIss = vn.ValorIss;
  v.ValorLiquidoNfse = vn.ValorLiquidoNfse;
  // Provisional: LerValores replaces it when it finds a nonzero ValorServicos. With a net value of
  // 950 and a declared 1000 it goes from 950 to 1000; with nothing declared it stays 950.
  v.ValorServicos = v.ValorLiquidoNfse;
}

void TNFSeR_ABRASFv2::LerDeclaracaoPrestacaoServico(No I) {
  No D = Filho(I, "DeclaracaoPrestacaoServico");
  if (!D) D = Filho(I, "Rps");
  if (D) LerInfDeclaracaoPrestacaoServico(D);
}

// Second layer of an issued note and the whole content of an RPS. D may be a wrapper or the
// InfDeclaracaoPrestacaoServico element itself; in the second case no such child is found and D is
// read directly.
void TNFSeR_ABRASFv2::LerInfDeclaracaoPrestacaoServico(No D) {
  No X = Filho(D, "InfDeclaracaoPrestacaoServico");
  if (!X) X = D;
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  LerRps(X);
  if (n.Competencia == TDateTime()) n.Competencia = ObterCompetencia(X);
  // A declaration with ListaServicos and no Servico gets its service data here, and LerServico
  // then returns at once. When both exist LerServico runs later, so its plain assignments win.
  ObterListaServicos(X);
  LerServico(X);
  LerPrestador(X);
  LerTomadorServico(X);
  LerIntermediario(X);
  LerConstrucaoCivil(X);
  Converter(n.RegimeEspecialTributacao, X, "RegimeEspecialTributacao",
            [&](bool& ok, const std::string& c) { return p.StrToRegimeEspecialTributacao(ok, c); });
  auto simNao = [&](bool& ok, const std::string& c) { return p.StrToSimNao(ok, c); };
  Converter(n.OptanteSimplesNacional, X, "OptanteSimplesNacional", simNao);
  Converter(n.IncentivadorCultural, X, "IncentivoFiscal", simNao);
  n.DataPagamento = Data(X, "DataPagamento", TZUZaTipoCampo::tcDat);
  // Text already taken from InfNfse is kept. Only text coming from the declaration has its escaped
  // line breaks turned into semicolons.
  if (n.InformacoesComplementares.empty())
    n.InformacoesComplementares =
        SubstituirTexto(Texto(X, "InformacoesComplementares"), "&lt;br&gt;", ";");
  if (n.OutrasInformacoes.empty())
    n.OutrasInformacoes = SubstituirTexto(Texto(X, "OutrasInformacoes"), "&lt;br&gt;", ";");
}

void TNFSeR_ABRASFv2::LerRps(No X) {
  No R = Filho(X, "Rps");
  if (!R) R = X;
  TNFSe& n = NFSe();
  LerIdentificacaoRps(R, n.IdentificacaoRps, "IdentificacaoRps");
  n.DataEmissaoRps = ObterDataEmissaoRps(R);
  // An unknown nonempty code raises an alert and leaves StatusRps as it was; an empty one is
  // passed over in silence.
  if (Filho(R, "Status")) {
    bool ok = false;
    std::string c = Texto(R, "Status");
    TStatusRPS s = StrToStatusRPS(ok, c);
    if (ok)
      n.StatusRps = s;
    else if (!c.empty())
      AlertarCodigo("Status", c);
    if (n.StatusRps == TStatusRPS::srCancelado) n.SituacaoNfse = TStatusNFSe::snCancelado;
  }
  LerIdentificacaoRps(R, n.RpsSubstituido, "RpsSubstituido");
}

// Serves both the RPS itself and the one it replaces, told apart by AGrupo. A missing group leaves
// ARps alone, so an identification read from InfNfse survives a declaration that has none.
void TNFSeR_ABRASFv2::LerIdentificacaoRps(No R, TIdentificacaoRps& ARps,
                                          const std::string& AGrupo) {
  No G = Filho(R, AGrupo);
  if (!G) return;
  ARps.Numero = Texto(G, "Numero");
  ARps.Serie = Texto(G, "Serie");
  IRAZeROVaZProvider& p = *FpAOwner;
  Converter(ARps.Tipo, G, "Tipo",
            [&](bool& ok, const std::string& c) { return p.StrToTipoRPS(ok, c); });
}

// Runs twice for an issued note, on InfNfse and on the declaration. Fields assigned plainly take
// the value of the last Servico found, while the tested ones in here and in LerValores keep the
// first value read.
void TNFSeR_ABRASFv2::LerServico(No E) {
  No S = Filho(E, "Servico");
  if (!S) return;
  if (No d = Filho(S, "tcDadosServico")) S = d;
  TDadosServico& s = NFSe().Servico;
  IRAZeROVaZProvider& p = *FpAOwner;
  // Comes first because the retained ISS and the net value at the end are computed from what it
  // reads.
  LerValores(S);
  std::string item = Texto(S, "ItemListaServico");
  // Without an item code the digits of the municipal code stand in, so "01.07" yields "0107"
  // before formatting.
  if (item.empty()) item = SomenteNumeros(Texto(S, "CodigoTributacaoMunicipio"));
  // Reset on each pass, so a Servico without this element ends at rtNenhum even if an earlier one
  // had set it.
  s.ResponsavelRetencao = TnfseResponsavelRetencao::rtNenhum;
  if (!Texto(S, "ResponsavelRetencao").empty())
    Converter(s.ResponsavelRetencao, S, "ResponsavelRetencao",
              [&](bool& ok, const std::string& c) { return p.StrToResponsavelRetencao(ok, c); });
  s.ItemListaServico = FormatarItemServico(item);
  s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
  s.CodigoCnae = Texto(S, "CodigoCnae");
  s.CodigoTributacaoMunicipio = Texto(S, "CodigoTributacaoMunicipio");
  s.CodigoNBS = Texto(S, "CodigoNbs");
  s.Discriminacao = Texto(S, "Discriminacao");
  LerItensDaDiscriminacao();
  s.CodigoMunicipio = Texto(S, "CodigoMunicipio");
  if (s.CodigoMunicipio.empty()) s.CodigoMunicipio = Texto(S, "MunicipioPrestacaoServico");
  std::string uf, mun;
  BuscarMunicipioPorCodigoIBGE(CodigoInteiro(s.CodigoMunicipio), uf, mun);
  s.MunicipioPrestacaoServico = mun + "/" + uf;
  s.CodigoPais = Inteiro(S, "CodigoPais");
  Converter(s.ExigibilidadeISS, S, "ExigibilidadeISS",
            [&](bool& ok, const std::string& c) { return p.StrToExigibilidadeISS(ok, c); });
  s.IdentifNaoExigibilidade = Texto(S, "IdentifNaoExigibilidade");
  s.MunicipioIncidencia = Inteiro(S, "MunicipioIncidencia");
  s.NumeroProcesso = Texto(S, "NumeroProcesso");
  TValores& v = s.Valores;
  // Third and last place for the retention, after InfNfse and Valores; the first one to give
  // something other than stNenhum wins.
  if (v.IssRetido == TnfseSituacaoTributaria::stNenhum)
    Converter(v.IssRetido, S, "IssRetido",
              [&](bool& ok, const std::string& c) { return p.StrToSituacaoTributaria(ok, c); });
  // ISS lowers the net value only under stRetencao. With ValorServicos 1000, ValorIss 50 retained,
  // ValorPis 6.50 and the rest zero, the computed net value is 943.50; without retention it is
  // 993.50.
  v.ValorIssRetido = v.IssRetido == TnfseSituacaoTributaria::stRetencao ? v.ValorIss : TDecimal();
  // The municipality's own net value stays as it issued it; only an RPS (which has none) gets
  // the computed one.
  if (NFSe().ValoresNfse.ValorLiquidoNfse == TDecimal())
    v.ValorLiquidoNfse = v.ValorServicos - v.ValorPis - v.ValorCofins - v.ValorInss - v.ValorIr -
                         v.ValorCsll - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado;
}

void TNFSeR_ABRASFv2::LerValores(No S) {
  No V = Filho(S, "Valores");
  if (!V) return;
  TValores& v = NFSe().Servico.Valores;
  TValoresNfse& vn = NFSe().ValoresNfse;
  IRAZeROVaZProvider& p = *FpAOwner;
  const TDecimal zero;
  auto seZero = [&](TDecimal& campo, const char* nome) {
    if (campo == zero) campo = Valor(V, nome);
  };
  auto simNao = [&](bool& ok, const std::string& c) { return p.StrToSimNao(ok, c); };
  // A nonzero declared value replaces the provisional one set from the net value. The net value is
  // used again only when neither source gave a service value.
  TDecimal serv = Valor(V, "ValorServicos");
  if (serv != zero)
    v.ValorServicos = serv;
  else if (v.ValorServicos == zero)
    v.ValorServicos = v.ValorLiquidoNfse;
  v.ValorDeducoes = Valor(V, "ValorDeducoes");
  seZero(v.AliquotaPis, "AliquotaPis");
  Converter(v.RetidoPis, V, "RetidoPis", simNao);
  seZero(v.ValorPis, "ValorPis");
  seZero(v.AliquotaCofins, "AliquotaCofins");
  Converter(v.RetidoCofins, V, "RetidoCofins", simNao);
  seZero(v.ValorCofins, "ValorCofins");
  seZero(v.AliquotaInss, "AliquotaInss");
  Converter(v.RetidoInss, V, "RetidoInss", simNao);
  seZero(v.ValorInss, "ValorInss");
  seZero(v.AliquotaIr, "AliquotaIr");
  Converter(v.RetidoIr, V, "RetidoIr", simNao);
  seZero(v.ValorIr, "ValorIr");
  seZero(v.AliquotaCsll, "AliquotaCsll");
  Converter(v.RetidoCsll, V, "RetidoCsll", simNao);
  seZero(v.ValorCsll, "ValorCsll");
  seZero(v.ValorIss, "ValorIss");
  v.OutrasRetencoes = Valor(V, "OutrasRetencoes");
  v.ValorTotalTributos = Valor(V, "ValorTotTributos");
  if (vn.BaseCalculo == zero) vn.BaseCalculo = v.BaseCalculo = Valor(V, "BaseCalculo");
  // For an RPS the ValoresNfse copy is still zero here, so it receives the declared ISS and both
  // sets agree afterwards.
  if (vn.ValorIss == zero) {
    if (Filho(V, "ValorIss")) v.ValorIss = Valor(V, "ValorIss");
    vn.ValorIss = v.ValorIss;
  }
  if (v.Aliquota == zero)
    v.Aliquota = NormalizarAliquota(Valor(V, "Aliquota", TZUZaTipoCampo::tcDe4));
  // The presence test keeps an absent element from clearing the net value. Once ValoresNfse holds
  // a nonzero net value, LerServico skips its own computation.
  if (vn.ValorLiquidoNfse == zero && Filho(V, "ValorLiquidoNfse"))
    vn.ValorLiquidoNfse = v.ValorLiquidoNfse = Valor(V, "ValorLiquidoNfse");
  v.DescontoCondicionado = Valor(V, "DescontoCondicionado");
  v.DescontoIncondicionado = Valor(V, "DescontoIncondicionado");
  if (v.IssRetido == TnfseSituacaoTributaria::stNenhum)
    Converter(v.IssRetido, V, "IssRetido",
              [&](bool& ok, const std::string& c) { return p.StrToSituacaoTributaria(ok, c); });
}

void TNFSeR_ABRASFv2::ObterListaServicos(No X) {
  if (No L = Filho(X, "ListaServicos")) ObterServicosDaLista(L);
}

// Each Servico becomes a new item. The fields written to s belong to the note as a whole, so with
// several entries they end with the values of the last one.
void TNFSeR_ABRASFv2::ObterServicosDaLista(No L) {
  TDadosServico& s = NFSe().Servico;
  IRAZeROVaZProvider& p = *FpAOwner;
  for (No S : L->Childrens().FindAllAnyNs("Servico")) {
    TItemServicoCollectionItem& i = s.ItemServico.New();
    // No quantity is read from the list, so it is fixed at 1 and ValorTotal equals ValorUnitario:
    // an entry of 300 gives 1 x 300 = 300.
    i.Quantidade = 1;
    if (No V = Filho(S, "Valores")) {
      i.ValorUnitario = Valor(V, "ValorServicos");
      i.ValorDeducoes = Valor(V, "ValorDeducoes");
      i.ValorISS = Valor(V, "ValorIss");
      i.BaseCalculo = Valor(V, "BaseCalculo");
      i.Aliquota = NormalizarAliquota(Valor(V, "Aliquota", TZUZaTipoCampo::tcDe4));
      i.ValorTotal = i.Quantidade * i.ValorUnitario;
    }
    i.ItemListaServico = FormatarItemServico(Texto(S, "ItemListaServico"));
    i.CodigoCnae = Texto(S, "CodigoCnae");
    i.Descricao = Texto(S, "Discriminacao");
    s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
    s.CodigoTributacaoMunicipio = Texto(S, "CodigoTributacaoMunicipio");
    s.CodigoNBS = Texto(S, "CodigoNbs");
    s.CodigoMunicipio = Texto(S, "CodigoMunicipio");
    s.NumeroProcesso = Texto(S, "NumeroProcesso");
    s.CodigoPais = Inteiro(S, "CodigoPais");
    s.MunicipioIncidencia = Inteiro(S, "MunicipioIncidencia");
    Converter(s.ExigibilidadeISS, S, "ExigibilidadeISS",
              [&](bool& ok, const std::string& c) { return p.StrToExigibilidadeISS(ok, c); });
    Converter(s.Valores.IssRetido, S, "IssRetido",
              [&](bool& ok, const std::string& c) { return p.StrToSituacaoTributaria(ok, c); });
  }
}

void TNFSeR_ABRASFv2::LerPrestador(No X) { LerIdentificacaoPrestador(Filho(X, "Prestador")); }

void TNFSeR_ABRASFv2::LerPrestadorServico(No I) {
  No P = Filho(I, "PrestadorServico");
  if (!P) P = Filho(I, "Prestador");
  if (!P) return;
  TDadosPrestador& pr = NFSe().Prestador;
  LerIdentificacaoPrestador(P);
  if (Filho(P, "RazaoSocial")) pr.RazaoSocial = SemAmp(Texto(P, "RazaoSocial"));
  pr.NomeFantasia = Texto(P, "NomeFantasia");
  ObterEnderecoPrestador(P, "Endereco");
  if (No C = Filho(P, "Contato")) {
    pr.Contato.Telefone = Texto(C, "Telefone");
    pr.Contato.Email = Texto(C, "Email");
  }
}

// Accepts the identification inside its own group or directly in P. The document is looked for as
// a direct Cnpj, then as Cpf and last as Cnpj inside CpfCnpj; the first nonempty one is kept.
void TNFSeR_ABRASFv2::LerIdentificacaoPrestador(No P) {
  if (!P) return;
  TIdentificacao& id = NFSe().Prestador.IdentificacaoPrestador;
  No G = Filho(P, "IdentificacaoPrestador");
  No base = G ? G : P;
  std::string doc = Texto(base, "Cnpj");
  if (doc.empty()) doc = Texto(Filho(base, "CpfCnpj"), "Cpf");
  if (doc.empty()) doc = Texto(Filho(base, "CpfCnpj"), "Cnpj");
  id.CpfCnpj = doc;
  id.InscricaoMunicipal = Texto(base, "InscricaoMunicipal");
  // Without the group, P itself may carry the name; it is taken only if no earlier reader has
  // stored one.
  if (!G && NFSe().Prestador.RazaoSocial.empty())
    NFSe().Prestador.RazaoSocial = SemAmp(Texto(P, "RazaoSocial"));
}

namespace {

// Completes an address from its IBGE city code. The city name is overwritten, but a UF read from
// the XML is respected, so CodigoMunicipio and UF must be filled before the call.
void Municipio(TEndereco& e) {
  std::string uf, mun;
  BuscarMunicipioPorCodigoIBGE(CodigoInteiro(e.CodigoMunicipio), uf, mun);
  e.xMunicipio = mun;
  if (e.UF.empty()) e.UF = uf;
}

}  // namespace

void TNFSeR_ABRASFv2::ObterEnderecoPrestador(No E, const std::string& AGrupo) {
  No A = Filho(E, AGrupo);
  if (!A) return;
  TEndereco& e = NFSe().Prestador.Endereco;
  // The street may be in an inner element with the same name as the group, or in Logradouro.
  e.Endereco = Texto(A, "Endereco");
  if (e.Endereco.empty()) e.Endereco = Texto(A, "Logradouro");
  e.Numero = Texto(A, "Numero");
  e.Complemento = Texto(A, "Complemento");
  e.Bairro = Texto(A, "Bairro");
  e.CodigoMunicipio = Texto(A, "CodigoMunicipio");
  e.UF = Texto(A, "Uf");
  e.CodigoPais = Inteiro(A, "CodigoPais");
  e.CEP = Texto(A, "Cep");
  Municipio(e);
}

void TNFSeR_ABRASFv2::LerTomadorServico(No E) {
  No T = Filho(E, "TomadorServico");
  if (!T) T = Filho(E, "Tomador");
  if (!T) return;
  TDadosTomador& t = NFSe().Tomador;
  if (Filho(T, "RazaoSocial")) t.RazaoSocial = SemAmp(Texto(T, "RazaoSocial"));
  if (Filho(T, "NifTomador")) t.IdentificacaoTomador.Nif = Texto(T, "NifTomador");
  // Also reads the address and contact nested in the identification group. The two calls after it
  // read those placed directly in T, which therefore win when both exist.
  LerIdentificacaoTomador(T);
  ObterEnderecoTomador(T);
  LerContatoTomador(T);
}

void TNFSeR_ABRASFv2::LerIdentificacaoTomador(No T) {
  No G = Filho(T, "IdentificacaoTomador");
  if (!G) return;
  TIdentificacao& id = NFSe().Tomador.IdentificacaoTomador;
  if (No C = Filho(G, "CpfCnpj")) {
    id.CpfCnpj = Texto(C, "Cpf");
    if (id.CpfCnpj.empty()) id.CpfCnpj = Texto(C, "Cnpj");
  }
  id.InscricaoMunicipal = Texto(G, "InscricaoMunicipal");
  id.InscricaoEstadual = Texto(G, "InscricaoEstadual");
  if (NFSe().Tomador.RazaoSocial.empty())
    NFSe().Tomador.RazaoSocial = SemAmp(Texto(G, "RazaoSocial"));
  ObterEnderecoTomador(G);
  LerContatoTomador(G);
}

// Can run twice for one customer, so a missing group leaves the earlier address in place.
void TNFSeR_ABRASFv2::ObterEnderecoTomador(No E) {
  TEndereco& e = NFSe().Tomador.Endereco;
  if (No A = Filho(E, "Endereco")) {
    e.Endereco = Texto(A, "Endereco");
    if (e.Endereco.empty()) e.Endereco = Texto(A, "Logradouro");
    e.Numero = Texto(A, "Numero");
    e.Complemento = Texto(A, "Complemento");
    e.Bairro = Texto(A, "Bairro");
    e.CodigoMunicipio = Texto(A, "CodigoMunicipio");
    e.UF = Texto(A, "Uf");
    e.CEP = Texto(A, "Cep");
    Municipio(e);
  }
  if (No X = Filho(E, "EnderecoExterior")) {
    std::string end = Texto(X, "EnderecoCompletoExterior");
    if (!end.empty()) e.Endereco = end;
    e.CodigoPais = Inteiro(X, "CodigoPais");
    // Must follow the domestic block, where Municipio may have filled UF. A code of 1058 or zero
    // keeps that UF; another positive code replaces it with "EX".
    if (e.CodigoPais > 0 && e.CodigoPais != 1058) e.UF = "EX";
  }
}

void TNFSeR_ABRASFv2::LerContatoTomador(No E) {
  No C = Filho(E, "Contato");
  if (!C) return;
  NFSe().Tomador.Contato.Telefone = Texto(C, "Telefone");
  NFSe().Tomador.Contato.Email = Texto(C, "Email");
}

void TNFSeR_ABRASFv2::LerIntermediario(No X) {
  No I = Filho(X, "Intermediario");
  if (!I) return;
  TDadosIntermediario& in = NFSe().Intermediario;
  if (No G = Filho(I, "IdentificacaoIntermediario")) {
    No C = Filho(G, "CpfCnpj");
    in.Identificacao.CpfCnpj = Texto(C, "Cpf");
    if (in.Identificacao.CpfCnpj.empty()) in.Identificacao.CpfCnpj = Texto(C, "Cnpj");
    in.Identificacao.InscricaoMunicipal = Texto(G, "InscricaoMunicipal");
  }
  in.RazaoSocial = Texto(I, "RazaoSocial");
  in.CodigoMunicipio = Texto(I, "CodigoMunicipio");
}

void TNFSeR_ABRASFv2::LerOrgaoGerador(No I) {
  No O = Filho(I, "OrgaoGerador");
  if (!O) return;
  NFSe().OrgaoGerador.CodigoMunicipio = Texto(O, "CodigoMunicipio");
  NFSe().OrgaoGerador.Uf = Texto(O, "Uf");
}

void TNFSeR_ABRASFv2::LerConstrucaoCivil(No X) {
  No C = Filho(X, "ConstrucaoCivil");
  if (!C) return;
  NFSe().ConstrucaoCivil.CodigoObra = Texto(C, "CodigoObra");
  NFSe().ConstrucaoCivil.Art = Texto(C, "Art");
}

// Needs LerInfNfse to have run, since StatusRps takes part in the decision. Without a Confirmacao
// element the situation set earlier is left alone.
void TNFSeR_ABRASFv2::LerNfseCancelamento(No R) {
  No NC = Filho(R, "NfseCancelamento");
  if (!NC) return;
  No C = Filho(NC, "Confirmacao");
  if (!C) return;
  TNFSe& n = NFSe();
  TConfirmacaoCancelamento& cc = n.NfseCancelamento;
  if (No inf = Filho(Filho(C, "Pedido"), "InfPedidoCancelamento")) {
    TIdentificacaoNfse& id = cc.Pedido.IdentificacaoNfse;
    if (No G = Filho(inf, "IdentificacaoNfse")) {
      id.Numero = Texto(G, "Numero");
      id.Cnpj = Texto(G, "Cnpj");
      if (id.Cnpj.empty()) id.Cnpj = Texto(Filho(G, "CpfCnpj"), "Cpf");
      if (id.Cnpj.empty()) id.Cnpj = Texto(Filho(G, "CpfCnpj"), "Cnpj");
      id.InscricaoMunicipal = Texto(G, "InscricaoMunicipal");
      id.CodigoMunicipio = Texto(G, "CodigoMunicipio");
    }
    cc.Pedido.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
  }
  // The situation is decided afresh: a confirmation with no date in either place leaves the note
  // normal unless the RPS status is srCancelado. Sucesso is stored but not consulted.
  n.SituacaoNfse = TStatusNFSe::snNormal;
  if (No ic = Filho(C, "InfConfirmacaoCancelamento")) {
    if (No s = Filho(ic, "Sucesso"))
      cc.Sucesso = ObterConteudo(s, TZUZaTipoCampo::tcBool).AsBoolean();
    cc.DataHora = ObterDataConfirmacaoCancelamento(ic);
  }
  if (cc.DataHora == TDateTime()) cc.DataHora = ObterDataCancelamento(C);
  if (cc.DataHora != TDateTime() || n.StatusRps == TStatusRPS::srCancelado)
    n.SituacaoNfse = TStatusNFSe::snCancelado;
}

void TNFSeR_ABRASFv2::LerNfseSubstituicao(No R) {
  No S = Filho(Filho(R, "NfseSubstituicao"), "SubstituicaoNfse");
  if (S) NFSe().NfseSubstituidora = Texto(S, "NfseSubstituidora");
}
