/*
 * Fills a TNFSe from an Infisc note: the entry method opens the text, finds infNFSe and hands its
 * groups one by one to methods that write straight into the shared NFSe(). The order of the groups
 * counts, because the place of taxation can be written three times: from cMunFG in the
 * identification, then from the service lines, then from the taker's address when ISS is withheld,
 * each overriding the one before. The lists of items, expenses and instalments are emptied before
 * they are filled, so reading into a used TNFSe does not double their lines.
 */
#include "nfse/providers/infisc/Infisc.LerXml.h"

#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

namespace infisc_leitura {

using proprio::Filho;
using proprio::Texto;

TDecimal V(const TZUZaXmlNode* ANode, const std::string& ANome,
           TZUZaTipoCampo ATipo = TZUZaTipoCampo::tcDe2) {
  return proprio::Valor(ANode, ANome, ATipo);
}

// The value of the first name, or of the second when the first gives 0.
TDecimal VouV(const TZUZaXmlNode* ANode, const std::string& APrimeiro,
              const std::string& ASegundo) {
  const TDecimal a = V(ANode, APrimeiro);
  // The test is on the value, not on the element: a first name written with 0 also falls through
  // to the second, and the result is 0 only when both give 0.
  return a.IsZero() ? V(ANode, ASegundo) : a;
}

// A whole number; ADefault when the text is no number.
int Inteiro(const std::string& ATexto, int ADefault) {
  const std::string t = Trim(ATexto);
  // At most nine characters are accepted, so the largest number is 999999999 and std::stoi cannot
  // overflow an int; a text of ten digits gives ADefault.
  return !t.empty() && t.size() <= 9 && EhNumerico(t) ? std::stoi(t) : ADefault;
}

}  // namespace infisc_leitura

using infisc_leitura::Filho;
using infisc_leitura::Texto;
using infisc_leitura::V;

bool TNFSeR_Infisc::LerXml() {
  No raiz = AbrirArquivo();
  // The kind is told by a plain search of the text, not by the root element. It only sets tpXML,
  // as both branches end in LerXmlNfse.
  tpXML = Arquivo.find("NFS-e") != std::string::npos ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  const bool r = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  // The nodes handed around are pointers into this document, so it is cleared only after the
  // reading is over and its result kept in r.
  Document().Clear();
  return r;
}

bool TNFSeR_Infisc::LerXmlNfse(No ANode) {
  // the root is the note, or holds it
  No g = Filho(ANode, "infNFSe");
  if (!g)
    if (No nfse = Filho(ANode, "NFS-e")) g = Filho(nfse, "infNFSe");
  if (!g && ANode->LocalName() == "infNFSe") g = ANode;
  // A document without infNFSe is no failure: the method returns true and leaves the TNFSe
  // untouched.
  if (!g) return true;
  TNFSe& n = NFSe();
  if (No id = Filho(g, "Id")) LerIdentificacao(id);
  No prest = Filho(g, "emit");
  if (!prest) prest = Filho(g, "prest");
  if (prest) LerPrestador(prest);
  // The taker must be read before the total, since LerTotal takes the taker's municipality as the
  // place of taxation when ISS is withheld.
  if (No t = Filho(g, "TomS")) LerTomador(t);
  LerServicos(g);
  if (No t = Filho(g, "total")) LerTotal(t);
  if (No o = Filho(g, "Observacoes")) {
    n.OutrasInformacoes = Texto(o, "xInf");
    if (n.OutrasInformacoes.empty()) n.OutrasInformacoes = Texto(o, "xinf");
  }
  LerDespesas(g);
  if (No t = Filho(g, "transportadora")) LerTransportadora(t);
  LerParcelas(g);
  // 1.01 keeps the remarks in pieces; a note without them keeps what Observacoes gave
  const std::vector<No> adic = proprio::Filhos(g, "infAdic");
  if (!adic.empty()) {
    n.OutrasInformacoes.clear();
    // The pieces are joined in document order with nothing between them, so a word cut at the end
    // of one piece is whole again.
    for (No a : adic) n.OutrasInformacoes += a->Content();
  }
  LerCampoLink();
  return true;
}

void TNFSeR_Infisc::LerIdentificacao(No id) {
  TNFSe& n = NFSe();
  // Kept as a number, so zeros on the left are lost: 000012345 becomes 12345, and both
  // CodigoVerificacao and InfID.ID become "12345". A missing or unreadable cNFS-e gives "0" in
  // both.
  n.cNFSe = infisc_leitura::Inteiro(Texto(id, "cNFS-e"), 0);
  n.CodigoVerificacao = std::to_string(n.cNFSe);
  Converter(n.NaturezaOperacao, id, "natOp",
            [](bool& ok, const std::string& c) { return StrToNaturezaOperacao(ok, c); });
  n.SeriePrestacao = Texto(id, "serie");
  n.Numero = Texto(id, "nNFS-e");
  n.Competencia = proprio::Data(id, "dEmi", TZUZaTipoCampo::tcDat);
  n.refNF = Texto(id, "refNF");
  n.InfID.ID = SomenteNumeros(n.CodigoVerificacao);
  // hh:mm at fixed positions
  const std::string h = Texto(id, "hEmi");
  // For "14:35" the hour is characters 0 and 1 and the minute characters 3 and 4. The length
  // checks keep substr inside the text, so an empty hEmi gives 00:00 instead of an exception.
  const int hora = infisc_leitura::Inteiro(h.substr(0, std::min<std::size_t>(2, h.size())), 0);
  const int minuto = h.size() > 3 ? infisc_leitura::Inteiro(h.substr(3, 2), 0) : 0;
  // The time has no date of its own: without a dEmi the hour is dropped and DataEmissao stays an
  // empty TDateTime.
  n.DataEmissao = n.Competencia.IsZero()
                      ? TDateTime()
                      : TDateTime::EncodeDateTime(n.Competencia.Year(), n.Competencia.Month(),
                                                  n.Competencia.Day(), hora, minuto, 0, 0);
  n.Servico.CodigoMunicipio = Texto(id, "cMunFG");
  n.Servico.MunicipioIncidencia = infisc_leitura::Inteiro(n.Servico.CodigoMunicipio, 0);
  n.ModeloNFSe = Texto(id, "mod");
  // Only the exact text "S" marks a cancelled note; a missing element or any other text reads as
  // normal.
  n.SituacaoNfse = Texto(id, "cancelada") == "S" ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
  n.MotivoCancelamento = Texto(id, "motCanc");
  n.Producao = Texto(id, "ambienteEmi") == "1" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
}

void TNFSeR_Infisc::LerEndereco(No AEnd, TEndereco& e) {
  // A note without the address group keeps whatever address the TNFSe already held.
  if (!AEnd) return;
  e.Endereco = Texto(AEnd, "xLgr");
  e.Numero = Texto(AEnd, "nro");
  e.Complemento = Texto(AEnd, "xCpl");
  e.Bairro = Texto(AEnd, "xBairro");
  e.CodigoMunicipio = Texto(AEnd, "cMun");
  e.xMunicipio = Texto(AEnd, "xMun");
  e.UF = Texto(AEnd, "UF");
  e.CEP = Texto(AEnd, "CEP");
  e.CodigoPais = infisc_leitura::Inteiro(Texto(AEnd, "cPais"), 0);
  e.xPais = Texto(AEnd, "xPais");
  // The lookup by IBGE code runs only when the note gives no municipality name. A UF written in
  // the note wins over the one found.
  if (e.xMunicipio.empty()) {
    std::string uf, municipio;
    BuscarMunicipioPorCodigoIBGE(infisc_leitura::Inteiro(e.CodigoMunicipio, 0), uf, municipio);
    e.xMunicipio = municipio;
    if (e.UF.empty()) e.UF = uf;
  }
}

void TNFSeR_Infisc::LerPrestador(No p) {
  TNFSe& n = NFSe();
  TDadosPrestador& d = n.Prestador;
  d.RazaoSocial = Texto(p, "xNome");
  d.NomeFantasia = Texto(p, "xFant");
  d.IdentificacaoPrestador.CpfCnpj = Texto(p, "CNPJ");
  d.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "IM");
  d.IdentificacaoPrestador.InscricaoEstadual = Texto(p, "IE");
  LerEndereco(Filho(p, "end"), d.Endereco);
  // A missing or unreadable regimeTrib counts as 1, Simples Nacional; any number other than 1 and
  // 2, such as 3, ends as retLucroReal.
  switch (infisc_leitura::Inteiro(Texto(p, "regimeTrib"), 1)) {
    case 1:
      n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retSimplesNacional;
      break;
    case 2:
      n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP;
      break;
    default:
      n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retLucroReal;
  }
  d.Contato.Telefone = Texto(p, "fone");
  d.Contato.Email = Texto(p, "xEmail");
  d.Contato.xSite = Texto(p, "xSite");
}

void TNFSeR_Infisc::LerTomador(No t) {
  TDadosTomador& d = NFSe().Tomador;
  d.RazaoSocial = Texto(t, "xNome");
  // The choice rests on the CNPJ element being there, not on its content; CPF is read only when
  // there is no such element.
  d.IdentificacaoTomador.CpfCnpj = Filho(t, "CNPJ") ? Texto(t, "CNPJ") : Texto(t, "CPF");
  d.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "IM");
  d.IdentificacaoTomador.InscricaoEstadual = Texto(t, "IE");
  LerEndereco(Filho(t, "ender"), d.Endereco);
  d.Contato.Telefone = Texto(t, "fone");
  d.Contato.Email = Texto(t, "xEmail");
}

void TNFSeR_Infisc::LerServicos(No g) {
  TDadosServico& s = NFSe().Servico;
  // the place of taxation of the first line that names one (1.01); 1.00 keeps cMunFG's
  int local = 0;
  s.ItemServico.Clear();
  for (No det : proprio::Filhos(g, "det")) {
    No x = Filho(det, "serv");
    // A det without serv adds no item, so the index of an item can differ from the position of its
    // det.
    if (!x) continue;
    TItemServicoCollectionItem& i = s.ItemServico.New();
    i.CodServ = Texto(x, "cServ");
    // The code is put before the text: cServ 101 and xServ Limpeza give "101 - Limpeza". The
    // separator is there even when one of them is empty.
    i.Descricao = i.CodServ + " - " + Texto(x, "xServ");
    i.Unidade = Texto(x, "uTrib");
    i.Quantidade = V(x, "qTrib");
    i.ValorUnitario = V(x, "vUnit", TZUZaTipoCampo::tcDe4);
    i.ValorTotal = V(x, "vServ");
    i.DescontoIncondicionado = V(x, "vDesc");
    i.ValorDeducoes = V(x, "vDed");
    i.Aliquota = V(x, "pISS");
    i.ValorISS = V(x, "vISS");
    i.BaseCalculo = V(x, "vBCISS");
    i.AliqReducao = V(x, "pRed");
    i.ValorReducao = V(x, "vRed");
    // 1.00 names the income tax vRetIRF, 1.01 vRetIR
    i.ValorIRRF = infisc_leitura::VouV(x, "vRetIR", "vRetIRF");
    i.AliqRetIRRF = V(x, "pRetIR");
    i.ValorBCRetIRRF = V(x, "vBCRetIR");
    i.ValorPIS = infisc_leitura::VouV(x, "vRetLei10833-PIS-PASEP", "vRetPISPASEP");
    i.AliqRetPIS = V(x, "pRetPISPASEP");
    i.ValorBCPIS = V(x, "vBCPISPASEP");
    i.ValorCOFINS = infisc_leitura::VouV(x, "vRetLei10833-COFINS", "vRetCOFINS");
    i.AliqRetCOFINS = V(x, "pRetCOFINS");
    i.ValorBCCOFINS = V(x, "vBCCOFINS");
    i.ValorCSLL = infisc_leitura::VouV(x, "vRetLei10833-CSLL", "vRetCSLL");
    i.AliqRetCSLL = V(x, "pRetCSLL");
    i.ValorBCCSLL = V(x, "vBCCSLL");
    i.ValorINSS = V(x, "vRetINSS");
    i.AliqRetINSS = V(x, "pRetINSS");
    i.ValorBCINSS = V(x, "vBCINSS");
    i.CodLCServ = Texto(x, "cLCServ");
    if (No st = Filho(det, "ISSST")) {
      i.AliqISSST = V(st, "pISSST");
      i.ValorISSST = V(st, "vISSST");
      // Tested by presence, so a vBCST written as 0 does replace the base read from vBCISS, while
      // a missing one leaves it.
      if (Filho(st, "vBCST")) i.BaseCalculo = V(st, "vBCST");
    }
    // Only the first line with a nonzero code counts: codes 0, 4305108 and 4314902 on three lines
    // give 4305108.
    if (local == 0) local = infisc_leitura::Inteiro(Texto(x, "localTributacao"), 0);
  }
  if (local != 0) s.MunicipioIncidencia = local;
}

void TNFSeR_Infisc::LerTotal(No t) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  v.ValorServicos = V(t, "vServ");
  v.DescontoIncondicionado = V(t, "vDesc");
  v.ValorLiquidoNfse = V(t, "vtLiq");
  v.ValorDespesasNaoTributaveis = V(t, "vtDespesas");
  if (No iss = Filho(t, "ISS")) {
    v.BaseCalculo = V(iss, "vBCISS");
    v.ValorIss = V(iss, "vISS");
    v.ValorIssRetido = V(iss, "vSTISS");
    if (v.ValorIssRetido > TDecimal()) {
      v.IssRetido = TnfseSituacaoTributaria::stRetencao;
      // Withheld ISS moves the place of taxation to the taker's municipality, over what cMunFG or
      // the service lines gave. It becomes 0 when the taker's address has no readable code.
      n.Servico.MunicipioIncidencia =
          infisc_leitura::Inteiro(n.Tomador.Endereco.CodigoMunicipio, 0);
    }
  }
  if (No r = Filho(t, "Ret")) {
    v.ValorIr = V(r, "vRetIR");
    v.ValorPis = V(r, "vRetPISPASEP");
    v.ValorCofins = V(r, "vRetCOFINS");
    v.ValorCsll = V(r, "vRetCSLL");
    v.ValorInss = V(r, "vRetINSS");
  }
}

void TNFSeR_Infisc::LerDespesas(No g) {
  TDespesaCollection& lista = NFSe().Despesa;
  lista.Clear();
  const auto ler = [&](No x) {
    TDespesaCollectionItem& d = lista.New();
    d.nItemDesp = Texto(x, "nItemDesp");
    d.xDesp = Texto(x, "xDesp");
    d.dDesp = proprio::Data(x, "dDesp", TZUZaTipoCampo::tcDat);
    d.vDesp = V(x, "vDesp");
  };
  // one despesa per expense, as written; a list holding the fields itself is one expense
  for (No ds : proprio::Filhos(g, "despesas")) {
    const std::vector<No> itens = proprio::Filhos(ds, "despesa");
    // A despesas element with no despesa inside is passed whole, and the loop below then has
    // nothing to do, so no expense is read twice.
    if (itens.empty()) ler(ds);
    for (No x : itens) ler(x);
  }
}

void TNFSeR_Infisc::LerTransportadora(No t) {
  TDadosTransportadora& d = NFSe().Transportadora;
  d.xNomeTrans = Texto(t, "xNomeTrans");
  d.xCpfCnpjTrans = Texto(t, "xCpfCnpjTrans");
  d.xInscEstTrans = Texto(t, "xInscEstTrans");
  d.xPlacaTrans = Texto(t, "xPlacaTrans");
  d.xEndTrans = Texto(t, "xEndTrans");
  d.cMunTrans = infisc_leitura::Inteiro(Texto(t, "cMunTrans"), 0);
  d.xMunTrans = Texto(t, "xMunTrans");
  d.xUFTrans = Texto(t, "xUfTrans");
  d.cPaisTrans = infisc_leitura::Inteiro(Texto(t, "cPaisTrans"), 0);
  d.xPaisTrans = Texto(t, "xPaisTrans");
  // Only "1" means freight paid by the taker; an absent element reads as tfPrestador.
  d.vTipoFreteTrans =
      Texto(t, "vTipoFreteTrans") == "1" ? TnfseFrete::tfTomador : TnfseFrete::tfPrestador;
}

void TNFSeR_Infisc::LerParcelas(No g) {
  TParcelasCollection& p = NFSe().CondicaoPagamento.Parcelas;
  p.Clear();
  // 1.01's faturas/fat and 1.00's cobr/dup
  const struct {
    const char *Lista, *Item, *Parcela, *Valor;
  } formas[] = {{"faturas", "fat", "nFat", "vFat"}, {"cobr", "dup", "nDup", "vDup"}};
  // Both forms are tried whatever the version, and a note holding both would give the faturas
  // entries first, then those of cobr.
  for (const auto& f : formas)
    for (No x : proprio::Filhos(Filho(g, f.Lista), f.Item)) {
      TParcelasCollectionItem& i = p.New();
      i.Parcela = Texto(x, f.Parcela);
      i.DataVencimento = proprio::Data(x, "dVenc", TZUZaTipoCampo::tcDat);
      i.Valor = V(x, f.Valor);
    }
}
