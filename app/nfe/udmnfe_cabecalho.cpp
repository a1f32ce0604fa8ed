// The run of the builder, the identification and the parties.
#include <algorithm>
#include <cctype>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/nfe/internal/udmnfe_montagem.h"
#include "platform/ZUZaUtil.h"

namespace {
using udmnfe::CodigoInvalido;
using udmnfe::Converte;
using udmnfe::D;
using udmnfe::GeraCodigoNumerico;
using udmnfe::Inteiro;
using udmnfe::Nulo;
using udmnfe::S;
using udmnfe::UmDe;
}  // namespace

namespace udmnfe {

// Reads an unsigned whole number, ignoring blanks around it. "007" gives 7, while an empty text,
// "-5" or "1.5" throws with the field's name, so callers with an optional field must supply a
// default themselves.
int Inteiro(const std::string& texto, const std::string& campo) {
  const std::string t = Trim(texto);
  // Nine digits at most keeps stoi within a 32-bit int: 999999999 fits below 2147483647, but ten
  // digits might not. The lambda takes unsigned char because isdigit is undefined for negative
  // char values, as accented letters can be.
  if (t.empty() || t.size() > 9 ||
      !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
    throw EdmNFe("ERRO. O campo " + campo + " não é um número válido: \"" + texto + "\".");
  return std::stoi(t);
}

// Never returns normally, so code after a call to it is not reached.
void CodigoInvalido(const std::string& onde, const std::string& campo, const std::string& codigo) {
  throw EdmNFe("ERRO. " + onde + ": código \"" + codigo + "\" inválido em " + campo + ".");
}

// The match is exact, with no trimming or change of case, and an empty list gives false.
bool UmDe(const std::string& v, std::initializer_list<const char*> lista) {
  for (const char* c : lista)
    if (v == c) return true;
  return false;
}

}  // namespace udmnfe

namespace {
const char* kHomologacao = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

// Each caller names the punctuation its field may carry. Whatever else is in the text is not its
// concern, so numeric fields still go through Inteiro afterwards.
std::string Digitos(const std::string& s, const std::string& tirar) {
  return TacUtils::RemoveCarecter(s, tirar);
}

int CEP(const std::string& s, const std::string& campo) {
  // A missing postcode becomes 0 instead of an error. As the result is an int, leading zeros are
  // lost: "01000-000" becomes 1000000.
  const std::string d = Digitos(s, ".-");
  return d.empty() ? 0 : Inteiro(d, campo);
}
}  // namespace

bool TdmNFe::GerandoCabecalhoNFe(TpcnTipoEmissao tEmissao, TNFe& NFe,
                                 const std::string& xJustificativa) {
  // one transaction for every read: the document comes from one consistent state of the
  // invoice, and the engine does not open and close one per statement
  TDBConnection& c = dm.FDConexao;
  // `propria` records whether this call opened the transaction. If the caller already had one
  // open, committing or rolling back stays with the caller, also when the build fails.
  const bool propria = !c.InTransaction();
  if (propria) c.StartTransaction();
  try {
    Monta(tEmissao, NFe, xJustificativa);
  } catch (...) {
    // The transaction may already have ended by the time the error arrives, so its state is asked
    // again. A failing rollback is swallowed so that it can't replace the error that explains the
    // problem.
    if (propria && c.InTransaction()) {
      try {
        c.Rollback();
      } catch (const std::exception&) {
      }
    }
    // Rethrows the original exception. NFe may be partly filled by then, so the caller must not
    // use it.
    throw;
  }
  // The result is always true; failure is reported by exception only.
  if (propria) c.Commit();
  return true;
}

void TdmNFe::Monta(TpcnTipoEmissao tEmissao, TNFe& NFe, const std::string& xJustificativa) {
  // `st` carries what one step finds out and another needs, such as the two states and the year of
  // a referenced document. The time is taken once so that the date rules that read it agree within
  // one document.
  TEstadoMontagem st;
  st.hoje = Agora();

  // The loads come first because the build steps read the data sets directly. Their order matters
  // too: the company row supplies the UF_ID for CarregaUF and the issuer's state for `st`.
  CarregaDadosEmpresa(idEmpresa);
  CarregaOperacaoFiscal(S(cdsNF, "NF_FK_OPERACAO_FISCAL"));
  dm.CarregaConfiguracao();
  CarregaVencimentos(S(cdsNF, "NF_ID"));
  CarregaUF(S(dm.cdsEmpresa, "UF_ID"), "");
  st.ufEmit = S(dm.cdsEmpresa, "UF_SIGLA");
  CarregaTransportadora(S(cdsNF, "NF_FK_TRANSPORTADORA"));
  if (CarregaDestinatario(S(cdsNF, "NF_DEST_ID"))) {
    // "T" loads a pick-up place and "G" a delivery place. MontaDestinatario tests the same field
    // again before it uses either data set.
    const std::string usar = S(cdsNF, "NF_USAR_ENDERECO");
    if (usar == "T")
      CarregaLocalRetirada(S(dm.cdsDestinatario, "DEST_FK_END_RETIRADA"));
    else if (usar == "G")
      CarregaLocalEntrega(S(dm.cdsDestinatario, "DEST_ID"));
    else
      CarregaLocalRetirada("-1");
  }
  st.ufDest = S(cdsNF, "NF_DEST_UF");

  MontaIdentificacao(st, tEmissao, NFe, xJustificativa);
  MontaEmitente(st, NFe);
  MontaDestinatario(st, NFe);
  MontaItens(st, NFe);

  // a recipient exempt from registration that received ST sends no IE
  if (D(cdsNF, "NF_ICMS_ST_VALOR").Sign() > 0 && S(cdsNF, "NF_DEST_CNPJCPF").size() >= 12 &&
      S(cdsNF, "NF_DEST_IE") == "ISENTO") {
    // This has to come after MontaDestinatario, which copies "ISENTO" and the indicator from the
    // invoice and would undo it. The length test keeps individuals out: a bare CPF has 11 digits,
    // a CNPJ 14.
    NFe.Dest.IE.clear();
    NFe.Dest.indIEDest = TpcnindIEDest::inIsento;
  }

  MontaTotais(st, NFe);

  getNFAutorizacao(S(cdsNF, "NF_ID"));
  for (cdsAutorizacao.First(); !cdsAutorizacao.Eof(); cdsAutorizacao.Next())
    NFe.autXML.New().CNPJCPF = S(cdsAutorizacao, "NFXMLAUTO_CNPJ");

  NFe.infRespTec.CNPJ = RespTec.CNPJ;
  NFe.infRespTec.xContato = RespTec.xContato;
  NFe.infRespTec.email = RespTec.email;
  NFe.infRespTec.fone = RespTec.fone;

  MontaTransporte(st, NFe);
  if (S(cdsOF, "OF_TIPO_OPERACAO") == "S" && S(cdsOF, "OF_NF_IMPORT_EXPORT") == "S") {
    // The state of exit is looked up only when the field is filled; the two place names are copied
    // as they are, even when empty.
    if (!Trim(S(cdsNF, "NF_FK_UF_EXPORTACAO")).empty())
      NFe.exporta.UFSaidaPais = dm.getUFSigla(cdsNF.FieldByName("NF_FK_UF_EXPORTACAO").AsInteger());
    NFe.exporta.xLocExporta = S(cdsNF, "NF_LOCAL_EMBARQUE_EXP");
    NFe.exporta.xLocDespacho = S(cdsNF, "NF_LOCAL_DESPACHO_EXP");
  }
  MontaPagamentos(st, NFe);
  if ((S(cdsNF, "NF_AMBIENTE") == "H" || st.hoje >= TDateTime::EncodeDate(2021, 9, 1)) &&
      S(cdsNF, "NF_INTERMEDIADOR") == "1") {
    // These details need the value "1", while MontaIdentificacao sets the indicator for any filled
    // value. Both share the same date condition, so they have to be changed together.
    NFe.infIntermed.CNPJ = Digitos(S(cdsNF, "NF_INTERMEDIADOR_CNPJ"), "./-");
    NFe.infIntermed.idCadIntTran = S(cdsNF, "NF_INTERMEDIADOR_NOME");
  }
  MontaCobranca(st, NFe);
  MontaInfAdic(st, NFe);
}

void TdmNFe::MontaIdentificacao(TEstadoMontagem& st, TpcnTipoEmissao tEmissao, TNFe& NFe,
                                const std::string& xJustificativa) {
  TIde& ide = NFe.Ide;
  NFe.infNFe.ID = S(cdsNF, "NF_NUMERO");
  ide.tpEmis = tEmissao;
  // The reason and the time of entry into contingency are written for every form except the normal
  // one.
  if (tEmissao != TpcnTipoEmissao::teNormal) {
    ide.xJust = xJustificativa;
    ide.dhCont = Agora();
  }
  // A value other than "1" to "4" raises no error here and leaves finNFe as it was.
  const std::string fin = S(cdsNF, "NF_FINALIDADE_NFE");
  if (fin == "1") ide.finNFe = TpcnFinalidadeNFe::fnNormal;
  if (fin == "2") ide.finNFe = TpcnFinalidadeNFe::fnComplementar;
  if (fin == "3") ide.finNFe = TpcnFinalidadeNFe::fnAjuste;
  if (fin == "4") ide.finNFe = TpcnFinalidadeNFe::fnDevolucao;
  ide.indFinal =
      (S(cdsNF, "NF_CONSUMIDOR_FINAL") == "S" || S(cdsOF, "OF_NF_DEVOLUCAO_CONS_FINAL") == "S")
          ? TpcnConsumidorFinal::cfConsumidorFinal
          : TpcnConsumidorFinal::cfNao;

  CarregaNFReferenciadas(S(cdsNF, "NF_ID"));
  // Counts the rows so that an invalid code can be reported with its place in the list, as in
  // "Documento referenciado 2".
  int n = 0;
  for (cdsNFREF.First(); !cdsNFREF.Eof(); cdsNFREF.Next()) {
    ++n;
    const std::string onde = "Documento referenciado " + std::to_string(n);
    TNFrefCollectionItem& r = ide.NFref.New();
    const std::string modelo = Trim(S(cdsNFREF, "NFREF_MODELO"));
    // An access key takes precedence over the model and the other columns. If several keyed rows
    // have a date, the year kept in `st` is that of the last one.
    if (!Nulo(cdsNFREF, "NFREF_CHAVE_NFE")) {
      r.refNFe = S(cdsNFREF, "NFREF_CHAVE_NFE");
      if (!Nulo(cdsNFREF, "NFREF_DATA_EMISSAO")) {
        int a, m, d;
        cdsNFREF.FieldByName("NFREF_DATA_EMISSAO").AsDateTime().DecodeDate(a, m, d);
        st.anoReferencia = a;
      }
    } else if (modelo != "55" && modelo != "65") {
      r.RefECF.modelo = Converte<TpcnECFModRef>(CodigoParaECFModRef, modelo, onde, "NFREF_MODELO");
      r.RefECF.nECF = S(cdsNFREF, "NFREF_ORDEM_SEQ_ECF");
      r.RefECF.nCOO = S(cdsNFREF, "NREF_ORDEM_OPERACAO_COO");
    } else {
      r.RefNF.cUF = static_cast<int>(cdsNFREF.FieldByName("UF_COD_IBGE").AsInteger());
      int a, m, d;
      cdsNFREF.FieldByName("NFREF_DATA_EMISSAO").AsDateTime().DecodeDate(a, m, d);
      char aamm[8];
      // Two digits of the year followed by the month: March 2026 gives "2603".
      std::snprintf(aamm, sizeof aamm, "%02d%02d", a % 100, m);
      r.RefNF.AAMM = aamm;
      r.RefNF.CNPJ = Digitos(S(cdsNFREF, "NFREF_CNPJ"), "./-");
      r.RefNF.modelo = 1;
      const std::string serie = Trim(S(cdsNFREF, "NFREF_SERIE"));
      // Inteiro refuses an empty text, so a missing series is turned into "0" first. The number on
      // the next line has no such default and must be filled.
      r.RefNF.serie = Inteiro(serie.empty() ? "0" : serie, "NFREF_SERIE");
      r.RefNF.nNF = Inteiro(S(cdsNFREF, "NFREF_NUMERO"), "NFREF_NUMERO");
    }
  }

  const std::string pres = S(cdsNF, "NF_INDICADOR_PRESENCA_COMP");
  static const TpcnPresencaComprador kPres[] = {
      TpcnPresencaComprador::pcNao,
      TpcnPresencaComprador::pcPresencial,
      TpcnPresencaComprador::pcInternet,
      TpcnPresencaComprador::pcTeleatendimento,
      TpcnPresencaComprador::pcEntregaDomicilio,
      TpcnPresencaComprador::pcPresencialForaEstabelecimento};
  // The digit is the index into kPres, so the table's order must not change: "3" gives
  // pcTeleatendimento. The size is tested first so that pres[0] is not read from an empty text;
  // "9" falls outside the table and is handled apart.
  if (pres.size() == 1 && pres[0] >= '0' && pres[0] <= '5') ide.indPres = kPres[pres[0] - '0'];
  if (pres == "9") ide.indPres = TpcnPresencaComprador::pcOutros;

  // a fixed calendar date, never read through the operator's date format
  if ((S(cdsNF, "NF_AMBIENTE") == "H" || st.hoje >= TDateTime::EncodeDate(2021, 9, 1)) &&
      !Trim(S(cdsNF, "NF_INTERMEDIADOR")).empty())
    ide.indIntermed =
        Converte<TindIntermed>(TextoParaIndIntermed, Trim(S(cdsNF, "NF_INTERMEDIADOR")),
                               "Identificação", "NF_INTERMEDIADOR");

  ide.natOp = S(cdsNF, "NF_NATUREZA_OPERACAO");
  const std::string serie = Trim(S(cdsNF, "NF_SERIE"));
  ide.serie = Inteiro(serie.empty() ? "0" : serie, "NF_SERIE");
  ide.nNF = Inteiro(S(cdsNF, "NF_NUMERO"), "NF_NUMERO");
  const int codigo = GeraCodigoNumerico(ide.nNF);
  ide.cNF = codigo == 0 ? -2 : codigo;  // -2: the code really is zero
  ide.modelo = Inteiro(S(cdsNF, "NF_MODELO_DOC_FISCAL"), "NF_MODELO_DOC_FISCAL");
  ide.dEmi = cdsNF.FieldByName("NF_DATA_EMISSAO").AsDateTime();
  ide.tpImp = S(dm.cdsConfig, "CONFIG_TIPO_DANFE") == "R" ? TpcnTipoImpressao::tiRetrato
                                                          : TpcnTipoImpressao::tiPaisagem;
  // The date and the time of departure come from two separate columns and are joined here without
  // the milliseconds. With no departure date, dSaiEnt is left untouched.
  if (!Nulo(cdsNF, "NF_DATA_SAIDA")) {
    int a, m, d, h, mi, s, ms;
    cdsNF.FieldByName("NF_DATA_SAIDA").AsDateTime().DecodeDate(a, m, d);
    cdsNF.FieldByName("NF_DATA_HORA_SAIDA").AsDateTime().DecodeTime(h, mi, s, ms);
    ide.dSaiEnt = TDateTime::EncodeDateTime(a, m, d, h, mi, s);
  }
  ide.tpNF = S(cdsNF, "NF_TIPO_OPERACAO") == "E" ? TpcnTipoNFe::tnEntrada : TpcnTipoNFe::tnSaida;
  ide.verProc = "3.18 - TessalyNFe";
  ide.cUF = static_cast<int>(dm.cdsEmpresa.FieldByName("UF_COD_IBGE").AsInteger());
  ide.cMunFG = Inteiro(S(dm.cdsEmpresa, "MI_CODIGO"), "MI_CODIGO");
}

void TdmNFe::MontaEmitente(TEstadoMontagem& st, TNFe& NFe) {
  TClientDataSet& e = dm.cdsEmpresa;
  TEmit& emitente = NFe.Emit;
  const std::string regime = S(e, "EMP_REGIME_TRIBUTARIO");
  // Any regime other than "N" or "S", an empty one included, ends up as crtSimplesExcessoReceita.
  emitente.CRT = regime == "N"   ? TpcnCRT::crtRegimeNormal
                 : regime == "S" ? TpcnCRT::crtSimplesNacional
                                 : TpcnCRT::crtSimplesExcessoReceita;
  emitente.CNPJCPF = S(e, "EMP_CNPJ");
  emitente.xNome = S(e, "EMP_RAZAO");
  emitente.xFant = S(e, "EMP_FANTASIA");
  emitente.IE = S(e, "EMP_IE");
  emitente.IM = S(e, "EMP_IM");
  // cdsUF holds the row Monta loaded for the company's own state. Loading another state in between
  // would put the wrong registration here.
  emitente.IEST = S(dm.cdsUF, "UF_IE_SUBSTIUICAO");
  TenderEmit& end = emitente.EnderEmit;
  end.xLgr = S(e, "EMP_LOGRADOURO");
  end.nro = S(e, "EMP_NUMERO");
  end.xCpl = S(e, "EMP_COMPLEMENTO");
  end.xBairro = S(e, "EMP_BAIRRO");
  end.cMun = Inteiro(S(e, "MI_CODIGO"), "MI_CODIGO");
  end.xMun = S(e, "MI_NOME");
  end.UF = st.ufEmit;
  end.CEP = Inteiro(S(e, "EMP_CEP"), "EMP_CEP");
  end.cPais = 1058;
  end.xPais = "BRASIL";
  // Punctuation is removed before the cut so that it does not use up any of the eleven places.
  // substr accepts a shorter or empty text.
  end.fone = Digitos(S(e, "EMP_TELEFONE"), ".-").substr(0, 11);
}

void TdmNFe::MontaDestinatario(TEstadoMontagem& st, TNFe& NFe) {
  TDest& dest = NFe.Dest;
  TenderDest& end = dest.EnderDest;
  end.xLgr = S(cdsNF, "NF_DEST_LOGRADOURO");
  end.nro = S(cdsNF, "NF_DEST_NUMERO");
  end.xCpl = S(cdsNF, "NF_DEST_COMPLEMENTO");
  end.xBairro = S(cdsNF, "NF_DEST_BAIRRO");
  end.UF = st.ufDest;
  end.fone = S(cdsNF, "NF_DEST_TELEFONE");
  // A foreign recipient has no Brazilian registration, so those fields are emptied and the foreign
  // document is used. Municipality and postcode get fixed values instead of the invoice's, while
  // the country comes from the invoice.
  if (st.ufDest == "EX") {
    NFe.Ide.idDest = TpcnDestinoOperacao::doExterior;
    dest.CNPJCPF.clear();
    dest.IE.clear();
    dest.idEstrangeiro = S(cdsNF, "NF_DEST_DOC_ESTRANGEIRO");
    dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
    end.CEP = 0;
    end.cMun = 9999999;
    end.xMun = "EXTERIOR";
    end.cPais = Inteiro(S(cdsNF, "NF_DEST_COD_PAIS"), "NF_DEST_COD_PAIS");
    end.xPais = S(cdsNF, "NF_DEST_NOME_PAIS");
  } else {
    dest.IE = S(cdsNF, "NF_DEST_IE");
    const std::string ind = S(cdsNF, "DEST_INDICADOR_IE");
    if (ind == "1") dest.indIEDest = TpcnindIEDest::inContribuinte;
    if (ind == "2") dest.indIEDest = TpcnindIEDest::inIsento;
    if (ind == "9") dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
    dest.CNPJCPF = S(cdsNF, "NF_DEST_CNPJCPF");
    // The counterpart of the foreign branch: only one of CNPJCPF and idEstrangeiro is left filled.
    dest.idEstrangeiro.clear();
    end.CEP = CEP(S(cdsNF, "NF_DEST_CEP"), "NF_DEST_CEP");
    end.cMun = Inteiro(S(cdsNF, "NF_DEST_COD_IBGE_MUNICIPIO"), "NF_DEST_COD_IBGE_MUNICIPIO");
    end.xMun = S(cdsNF, "NF_DEST_MUNICIPIO");
    end.cPais = 1058;
    end.xPais = "BRASIL";
    if (S(cdsOF, "OF_NF_ZONA_FRANCA_MANAUS") == "S") dest.ISUF = S(cdsNF, "NF_DEST_SUFRAMA");
    // The same state on both sides is an internal operation, for instance SP to SP; SP to RJ is
    // interstate.
    NFe.Ide.idDest = st.ufDest == ufEmpresa ? TpcnDestinoOperacao::doInterna
                                            : TpcnDestinoOperacao::doInterestadual;
  }
  // In homologation the fixed text replaces the recipient's name, for foreign recipients as well,
  // since this comes after both branches.
  dest.xNome = S(cdsNF, "NF_AMBIENTE") == "H" ? kHomologacao : S(cdsNF, "NF_DEST_RAZAO_SOCIAL");

  // Pick-up and delivery places are left out for a foreign recipient, whatever NF_USAR_ENDERECO
  // says.
  if (st.ufDest == "EX") return;
  const std::string usar = S(cdsNF, "NF_USAR_ENDERECO");
  if (usar == "T" && dm.cdsLocalRetirada.Active() && !dm.cdsLocalRetirada.IsEmpty()) {
    TClientDataSet& r = dm.cdsLocalRetirada;
    TRetirada& ret = NFe.Retirada;
    ret.CNPJCPF = S(r, "LOCRET_CNPJ_CPF");
    ret.CEP = CEP(S(r, "LOCRET_CEP"), "LOCRET_CEP");
    ret.xLgr = S(r, "LOCRET_LOGRADOURO");
    ret.nro = S(r, "LOCRET_NUMERO");
    ret.xCpl = S(r, "LOCRET_COMPLEMENTO");
    ret.xBairro = S(r, "LOCRET_BAIRRO");
    ret.cMun = Inteiro(S(r, "MI_CODIGO"), "MI_CODIGO");
    ret.xMun = S(r, "MI_NOME");
    ret.UF = S(r, "UF_SIGLA");
  }
  if (usar == "G" && dm.cdsLocalEntrega.Active() && !dm.cdsLocalEntrega.IsEmpty()) {
    TClientDataSet& l = dm.cdsLocalEntrega;
    // Only the first delivery place is used, and one without a street leaves the whole Entrega
    // group unfilled.
    l.First();
    if (!Trim(S(l, "DLOCENT_LOGRADOURO")).empty()) {
      TEntrega& ent = NFe.Entrega;
      // The document number is the recipient's, taken from the invoice; the pick-up place above
      // uses the one from its own row.
      ent.CNPJCPF = S(cdsNF, "NF_DEST_CNPJCPF");
      ent.CEP = CEP(S(l, "DLOCENT_CEP"), "DLOCENT_CEP");
      ent.xLgr = S(l, "DLOCENT_LOGRADOURO");
      ent.nro = S(l, "DLOCENT_NUMERO");
      ent.xCpl = S(l, "DLOCENT_COMPLEMENTO");
      ent.xBairro = S(l, "DLOCENT_BAIRRO");
      ent.cMun = Inteiro(S(l, "MI_CODIGO"), "MI_CODIGO");
      ent.xMun = S(l, "MI_NOME");
      ent.UF = S(l, "UF_SIGLA");
    }
  }
}
