/*
 * Fills the NFS-e object from an XML text, which is either an issued note or an RPS; LerXml picks
 * the path by tpXML. Both paths meet in LerInfDeclaracaoPrestacaoServico, but a note passes
 * through LerInfNfse and LerValoresNfse first. That order matters, because the declaration's
 * readers test what the note has already stored before they write. FLiquidoLido carries one fact
 * between them, whether a net value was read, and LerServico decides by it whether to compute one.
 * A group reader such as LerPrestador or LerIntermediario returns at once when its group is
 * absent, leaving its fields as they were.
 */
#include "nfse/providers/codificados/Centi.LerXml.h"

#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

using namespace abrasf;

namespace {
// Derives the city name, and the state if still empty, from the IBGE code. CodigoMunicipio and UF
// must therefore be set before the call; a UF read from the XML is kept, while xMunicipio is
// overwritten on every call.
void Municipio(TEndereco& e) {
  std::string uf, mun;
  BuscarMunicipioPorCodigoIBGE(CodigoInteiro(e.CodigoMunicipio), uf, mun);
  e.xMunicipio = mun;
  if (e.UF.empty()) e.UF = uf;
}
// A value of the declaration read only where the note left the field at zero.
void SeZero(TDecimal& ACampo, No ANode, const char* ANome,
            TZUZaTipoCampo ATipo = TZUZaTipoCampo::tcDe2) {
  // A zero written in the note counts the same as a missing value: either way the declaration's
  // value is taken.
  if (ACampo.IsZero()) ACampo = Valor(ANode, ANome, ATipo);
}
// Cpf is tried first, and Cnpj is read only when Cpf comes back empty.
std::string CpfOuCnpj(No C) {
  std::string d = Texto(C, "Cpf");
  return d.empty() ? Texto(C, "Cnpj") : d;
}
}  // namespace

bool TNFSeR_Centi202::LerXml() {
  No raiz = AbrirArquivo();
  // Reset for each text, since the same reader object may load more than one; a flag left true
  // would stop LerServico from computing the net value of an RPS.
  FLiquidoLido = false;
  bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  // The nodes handed to the readers belong to this document, so it is cleared only after
  // everything has been copied into the NFS-e, and raiz must not be used past this point.
  Document().Clear();
  return ok;
}

bool TNFSeR_Centi202::LerXmlNfse(No R) {
  if (!R) return true;
  No nfse = Filho(R, "Nfse");
  // The root may be an element that holds Nfse or the Nfse itself; LerInfNfse looks for InfNfse
  // directly below whichever is passed.
  LerInfNfse(nfse ? nfse : R);
  LerCampoLink();
  return true;
}

bool TNFSeR_Centi202::LerXmlRps(No R) {
  // The RPS path does not go through LerInfNfse, so the situation is reset here. LerServico reads
  // IssRetido from Servico only while it stands at stNenhum.
  NFSe().Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum;
  if (R) LerInfDeclaracaoPrestacaoServico(R);
  return true;
}

void TNFSeR_Centi202::LerInfNfse(No E) {
  No I = Filho(E, "InfNfse");
  if (!I) return;
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  if (const TZUZaXmlAttribute* a = I->Attributes().Items(p.ConfigGeral().Identificador))
    n.InfID.ID = Trim(a->Content());
  n.Numero = Texto(I, "Numero");
  n.CodigoVerificacao = Texto(I, "CodigoVerificacao");
  n.DataEmissao = Data(I, "DataEmissao", TZUZaTipoCampo::tcDatHor);
  n.NfseSubstituida = Texto(I, "NfseSubstituida");
  // Here the element's own text is the RPS number. If the declaration has an IdentificacaoRps
  // group, LerRps later replaces it with that group's Numero; otherwise this one stays.
  n.IdentificacaoRps.Numero = Texto(I, "IdentificacaoRps");
  auto simNao = [&](bool& ok, const std::string& c) { return p.StrToSimNao(ok, c); };
  Converter(n.OptanteSimplesNacional, I, "OptanteSimplesNacional", simNao);
  n.OutrasInformacoes = Texto(I, "OutrasInformacoes");
  Converter(n.StatusRps, I, "Status",
            [&](bool& ok, const std::string& c) { return StrToStatusRPS(ok, c); });
  n.InformacoesComplementares = Texto(I, "Observacao");
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum;
  Converter(n.Servico.Valores.IssRetido, I, "IssRetido",
            [&](bool& ok, const std::string& c) { return p.StrToSituacaoTributaria(ok, c); });
  // Must run before the declaration is read, because LerValores fills taxes, base and ISS only
  // where these values are zero.
  LerValoresNfse(I);
  if (No D = Filho(I, "DeclaracaoPrestacaoServico")) LerInfDeclaracaoPrestacaoServico(D);
  // Runs after the declaration, which calls the same reader, so a ConstrucaoCivil group in the
  // note itself replaces the one found there.
  LerConstrucaoCivil(I);
}

void TNFSeR_Centi202::LerValoresNfse(No I) {
  No V = Filho(I, "ValoresNfse");
  if (!V) return;
  TValoresNfse& vn = NFSe().ValoresNfse;
  TValores& v = NFSe().Servico.Valores;
  vn.BaseCalculo = Valor(V, "BaseCalculo");
  vn.Aliquota = Valor(V, "Aliquota", TZUZaTipoCampo::tcDe4);
  vn.ValorIss = Valor(V, "ValorIss");
  vn.ValorLiquidoNfse = Valor(V, "ValorLiquidoNfse");
  // Presence is what counts here, not the amount: a note stating a net value of 0.00 sets the
  // flag, and LerServico then does not compute one.
  FLiquidoLido = Filho(V, "ValorLiquidoNfse") != nullptr;
  for (auto [campo, nome] : {std::pair{&v.AliquotaIr, "AliquotaIr"},
                             {&v.AliquotaInss, "AliquotaInss"},
                             {&v.AliquotaPis, "AliquotaPis"},
                             {&v.AliquotaCofins, "AliquotaCofins"},
                             {&v.AliquotaCsll, "AliquotaCsll"},
                             {&v.ValorIr, "ValorIr"},
                             {&v.ValorInss, "ValorInss"},
                             {&v.ValorPis, "ValorPis"},
                             {&v.ValorCofins, "ValorCofins"},
                             {&v.ValorCsll, "ValorCsll"},
                             {&v.ValorServicos, "ValorServicos"},
                             {&v.DescontoIncondicionado, "DescontoIncondicionado"}})
    *campo = Valor(V, nome);
  // The figures are kept twice, in ValoresNfse and in the service's Valores. LerValores tests the
  // first set and LerServico calculates with the second, so both must start out equal.
  v.BaseCalculo = vn.BaseCalculo;
  v.Aliquota = vn.Aliquota;
  v.ValorIss = vn.ValorIss;
  v.ValorLiquidoNfse = vn.ValorLiquidoNfse;
  // Stands in for a note that gives only the net value. With a net of 950.00 and no ValorServicos,
  // the service value becomes 950.00, until a declaration stating 1000.00 replaces it in
  // LerValores.
  if (v.ValorLiquidoNfse > TDecimal() && !(v.ValorServicos > TDecimal()))
    v.ValorServicos = v.ValorLiquidoNfse;
}

void TNFSeR_Centi202::LerInfDeclaracaoPrestacaoServico(No X) {
  // Accepts the InfDeclaracaoPrestacaoServico element itself or a parent that holds it directly,
  // which serves both the note and the RPS path.
  No D = X->LocalName() == "InfDeclaracaoPrestacaoServico"
             ? X
             : Filho(X, "InfDeclaracaoPrestacaoServico");
  if (!D) return;
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  // The RPS data can stand in an Rps child or directly in the declaration, so LerRps receives the
  // whole declaration and finds out which.
  LerRps(D);
  n.Competencia = Data(D, "Competencia", TZUZaTipoCampo::tcDat);
  LerServico(D);
  LerPrestador(D);
  LerTomador(D);
  LerIntermediario(D);
  LerConstrucaoCivil(D);
  Converter(n.RegimeEspecialTributacao, D, "RegimeEspecialTributacao",
            [&](bool& ok, const std::string& c) { return p.StrToRegimeEspecialTributacao(ok, c); });
  auto simNao = [&](bool& ok, const std::string& c) { return p.StrToSimNao(ok, c); };
  Converter(n.OptanteSimplesNacional, D, "OptanteSimplesNacional", simNao);
  Converter(n.IncentivadorCultural, D, "IncentivoFiscal", simNao);
  // the note's Observacao wins
  if (n.InformacoesComplementares.empty())
    n.InformacoesComplementares =
        SubstituirTexto(Texto(D, "InformacoesComplementares"), "&lt;br&gt;", ";");
}

void TNFSeR_Centi202::LerRps(No D) {
  No R = Filho(D, "Rps");
  // Without an Rps element the identification, date and status are looked for in the declaration
  // itself.
  if (!R) R = D;
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  // Shared by the RPS and the one it replaces. A missing group leaves the identification
  // untouched, which preserves the number LerInfNfse may have stored.
  auto ident = [&](TIdentificacaoRps& AId, const char* AGrupo) {
    No G = Filho(R, AGrupo);
    if (!G) return;
    AId.Numero = Texto(G, "Numero");
    AId.Serie = Texto(G, "Serie");
    Converter(AId.Tipo, G, "Tipo",
              [&](bool& ok, const std::string& c) { return p.StrToTipoRPS(ok, c); });
  };
  ident(n.IdentificacaoRps, "IdentificacaoRps");
  n.DataEmissaoRps = Data(R, "DataEmissao", TZUZaTipoCampo::tcDatHor);
  Converter(n.StatusRps, R, "Status",
            [&](bool& ok, const std::string& c) { return StrToStatusRPS(ok, c); });
  // Tested after the status is read, so that a cancelled RPS also marks the note as cancelled.
  if (n.StatusRps == TStatusRPS::srCancelado) n.SituacaoNfse = TStatusNFSe::snCancelado;
  ident(n.RpsSubstituido, "RpsSubstituido");
}

void TNFSeR_Centi202::LerServico(No D) {
  No S = Filho(D, "Servico");
  if (!S) return;
  TDadosServico& s = NFSe().Servico;
  TValores& v = s.Valores;
  IRAZeROVaZProvider& p = *FpAOwner;
  // Comes first because the retained ISS and the net value further down are worked out from the
  // amounts it stores.
  LerValores(S);
  // an RPS carries its situation here only: read, it comes back as written
  if (v.IssRetido == TnfseSituacaoTributaria::stNenhum)
    Converter(v.IssRetido, S, "IssRetido",
              [&](bool& ok, const std::string& c) { return p.StrToSituacaoTributaria(ok, c); });
  s.ResponsavelRetencao = TnfseResponsavelRetencao::rtNenhum;
  Converter(s.ResponsavelRetencao, S, "ResponsavelRetencao",
            [&](bool& ok, const std::string& c) { return p.StrToResponsavelRetencao(ok, c); });
  s.ItemListaServico = FormatarItemServico(Texto(S, "ItemListaServico"));
  // The description is looked up by the formatted item, so the formatting above has to come first.
  s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
  s.CodigoCnae = Texto(S, "CodigoCnae");
  s.CodigoTributacaoMunicipio = Texto(S, "CodigoTributacaoMunicipio");
  s.Discriminacao = Texto(S, "Discriminacao");
  s.CodigoMunicipio = Texto(S, "CodigoMunicipio");
  s.CodigoPais = Inteiro(S, "CodigoPais");
  Converter(s.ExigibilidadeISS, S, "ExigibilidadeISS",
            [&](bool& ok, const std::string& c) { return p.StrToExigibilidadeISS(ok, c); });
  s.MunicipioIncidencia = Inteiro(S, "MunicipioIncidencia");
  s.NumeroProcesso = Texto(S, "NumeroProcesso");
  // Retention is all or nothing: the whole ISS counts as retained under stRetencao and zero in
  // every other situation. IssRetido and ValorIss must both be final by now.
  v.ValorIssRetido = v.IssRetido == TnfseSituacaoTributaria::stRetencao ? v.ValorIss : TDecimal();
  // the net value the service stated stays; a text without one gets it computed
  if (!FLiquidoLido)
    v.ValorLiquidoNfse = v.ValorServicos - v.ValorPis - v.ValorCofins - v.ValorInss - v.ValorIr -
                         v.ValorCsll - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado;
}

void TNFSeR_Centi202::LerValores(No S) {
  No V = Filho(S, "Valores");
  if (!V) return;
  TValores& v = NFSe().Servico.Valores;
  TValoresNfse& vn = NFSe().ValoresNfse;
  IRAZeROVaZProvider& p = *FpAOwner;
  // the declaration's service value wins; without one the note's stays
  if (Filho(V, "ValorServicos")) v.ValorServicos = Valor(V, "ValorServicos");
  // Last resort when neither the declaration nor the note gave a service value: the net value read
  // so far, if there is one, takes its place.
  if (v.ValorServicos.IsZero()) v.ValorServicos = v.ValorLiquidoNfse;
  v.ValorDeducoes = Valor(V, "ValorDeducoes");
  auto simNao = [&](bool& ok, const std::string& c) { return p.StrToSimNao(ok, c); };
  // Each row ties the three fields of a tax to the suffix its elements share, so "Pis" leads to
  // AliquotaPis, RetidoPis and ValorPis. A further tax of the same pattern needs only a row.
  const struct {
    TDecimal* Aliquota;
    TnfseSimNao* Retido;
    TDecimal* Valor;
    const char* Nome;
  } impostos[] = {{&v.AliquotaPis, &v.RetidoPis, &v.ValorPis, "Pis"},
                  {&v.AliquotaCofins, &v.RetidoCofins, &v.ValorCofins, "Cofins"},
                  {&v.AliquotaInss, &v.RetidoInss, &v.ValorInss, "Inss"},
                  {&v.AliquotaIr, &v.RetidoIr, &v.ValorIr, "Ir"},
                  {&v.AliquotaCsll, &v.RetidoCsll, &v.ValorCsll, "Csll"}};
  for (const auto& i : impostos) {
    const std::string nome = i.Nome;
    SeZero(*i.Aliquota, V, ("Aliquota" + nome).c_str());
    // Read without a zero test, unlike the rate and the amount, because LerValoresNfse takes no
    // retention flags from the note.
    Converter(*i.Retido, V, "Retido" + nome, simNao);
    SeZero(*i.Valor, V, ("Valor" + nome).c_str());
  }
  SeZero(v.ValorIss, V, "ValorIss");
  v.OutrasRetencoes = Valor(V, "OutrasRetencoes");
  // The test is on the note's copy, and the assignment runs from right to left so both copies get
  // the declaration's value. A note with a base of 1000.00 keeps it even if the declaration says
  // 900.00.
  if (vn.BaseCalculo.IsZero()) vn.BaseCalculo = v.BaseCalculo = Valor(V, "BaseCalculo");
  if (vn.ValorIss.IsZero()) vn.ValorIss = v.ValorIss = Valor(V, "ValorIss");
  SeZero(v.Aliquota, V, "Aliquota", TZUZaTipoCampo::tcDe4);
  if (vn.ValorLiquidoNfse.IsZero()) {
    vn.ValorLiquidoNfse = v.ValorLiquidoNfse = Valor(V, "ValorLiquidoNfse");
    // Only a nonzero amount sets the flag here, so an RPS with a ValorLiquidoNfse of 0.00 still
    // gets its net value computed. The old flag is kept in the expression so that a zero stated by
    // the note is not forgotten.
    FLiquidoLido = FLiquidoLido || !vn.ValorLiquidoNfse.IsZero();
  }
  v.DescontoCondicionado = Valor(V, "DescontoCondicionado");
  v.DescontoIncondicionado = Valor(V, "DescontoIncondicionado");
}

void TNFSeR_Centi202::LerPrestador(No D) {
  No P = Filho(D, "Prestador");
  if (!P) return;
  TDadosPrestador& pr = NFSe().Prestador;
  TIdentificacao& id = pr.IdentificacaoPrestador;
  No IP = Filho(P, "IdentificacaoPrestador");
  // The document numbers may sit in IdentificacaoPrestador or straight under Prestador; base is
  // whichever applies.
  No base = IP ? IP : P;
  id.CpfCnpj = Texto(base, "Cnpj");
  // A Cnpj directly under base wins; the CpfCnpj group is consulted only when that one is empty.
  if (id.CpfCnpj.empty()) id.CpfCnpj = CpfOuCnpj(Filho(base, "CpfCnpj"));
  id.InscricaoMunicipal = Texto(base, "InscricaoMunicipal");
  // The name is taken from here only in the layout without IdentificacaoPrestador, and never over
  // one already present.
  if (!IP && pr.RazaoSocial.empty()) pr.RazaoSocial = SemAmp(Texto(P, "RazaoSocial"));
  if (No A = Filho(P, "Endereco")) {
    TEndereco& e = pr.Endereco;
    e.Endereco = Texto(A, "Endereco");
    e.Numero = Texto(A, "Numero");
    e.Complemento = Texto(A, "Complemento");
    e.Bairro = Texto(A, "Bairro");
    e.CodigoMunicipio = Texto(A, "CodigoMunicipio");
    e.UF = Texto(A, "Uf");
    e.CodigoPais = Inteiro(A, "CodigoPais");
    e.CEP = Texto(A, "Cep");
    Municipio(e);
  }
  if (No C = Filho(P, "Contato")) {
    pr.Contato.Telefone = Texto(C, "Telefone");
    pr.Contato.Email = Texto(C, "Email");
  }
}

void TNFSeR_Centi202::LerTomador(No D) {
  No T = Filho(D, "TomadorServico");
  // Two names are accepted for the taker's group, with TomadorServico preferred when both exist.
  if (!T) T = Filho(D, "Tomador");
  if (!T) return;
  TDadosTomador& t = NFSe().Tomador;
  t.RazaoSocial = SemAmp(Texto(T, "RazaoSocial"));
  if (No IT = Filho(T, "IdentificacaoTomador")) {
    if (No C = Filho(IT, "CpfCnpj")) t.IdentificacaoTomador.CpfCnpj = CpfOuCnpj(C);
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(IT, "InscricaoMunicipal");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(IT, "InscricaoEstadual");
    // The name under the identification is a fallback for a taker whose own RazaoSocial is empty.
    if (t.RazaoSocial.empty()) t.RazaoSocial = SemAmp(Texto(IT, "RazaoSocial"));
    LerEnderecoTomador(IT);
    LerContatoTomador(IT);
  }
  // the taker's own address and contact win over those under its identification
  LerEnderecoTomador(T);
  LerContatoTomador(T);
}

// Called up to twice for one taker. An Endereco group replaces the address as a whole, not field
// by field: if the second one has no Uf, the state from the first is dropped and Municipio derives
// it again from the city code.
void TNFSeR_Centi202::LerEnderecoTomador(No X) {
  No A = Filho(X, "Endereco");
  if (!A) return;
  TEndereco& e = NFSe().Tomador.Endereco;
  e.Endereco = Texto(A, "Endereco");
  e.Numero = Texto(A, "Numero");
  e.Complemento = Texto(A, "Complemento");
  e.Bairro = Texto(A, "Bairro");
  e.CodigoMunicipio = Texto(A, "CodigoMunicipio");
  e.UF = Texto(A, "Uf");
  e.CEP = Texto(A, "Cep");
  Municipio(e);
}

// As with the address, a later Contato group overwrites both fields, and a missing one leaves the
// earlier contact in place.
void TNFSeR_Centi202::LerContatoTomador(No X) {
  No C = Filho(X, "Contato");
  if (!C) return;
  NFSe().Tomador.Contato.Telefone = Texto(C, "Telefone");
  NFSe().Tomador.Contato.Email = Texto(C, "Email");
}

void TNFSeR_Centi202::LerIntermediario(No D) {
  No I = Filho(D, "Intermediario");
  if (!I) return;
  TDadosIntermediario& i = NFSe().Intermediario;
  i.RazaoSocial = Texto(I, "RazaoSocial");
  // The CpfCnpj group and the municipal registration are read directly under Intermediario, with
  // no identification group between.
  if (No C = Filho(I, "CpfCnpj")) i.Identificacao.CpfCnpj = CpfOuCnpj(C);
  i.Identificacao.InscricaoMunicipal = Texto(I, "InscricaoMunicipal");
}

// Runs for the declaration and then again for the note, so the absent-group return is what keeps
// the first result when the note has no such group.
void TNFSeR_Centi202::LerConstrucaoCivil(No X) {
  No C = Filho(X, "ConstrucaoCivil");
  if (!C) return;
  NFSe().ConstrucaoCivil.CodigoObra = Texto(C, "CodigoObra");
  NFSe().ConstrucaoCivil.Art = Texto(C, "Art");
}
