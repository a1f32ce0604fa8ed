#include "nfse/providers/infisc/Infisc.GravarXml.h"

#include <cstdio>

#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "platform/ZUZaUtil.h"

namespace infisc {

std::optional<int> CodigoUF(const std::string& AUF) {
  const int c = CodigoDaSiglaUF(Trim(AUF));
  if (c == 0) return std::nullopt;
  return c;
}

namespace {

// Zeros on the left up to ATamanho, then the first ATamanho characters.
std::string Preencher(const std::string& ATexto, std::size_t ATamanho) {
  const std::string t =
      ATexto.size() < ATamanho ? std::string(ATamanho - ATexto.size(), '0') + ATexto : ATexto;
  return t.substr(0, ATamanho);
}

// The byte offsets where each UTF-8 character starts.
std::vector<std::size_t> InicioDosCaracteres(const std::string& ATexto) {
  std::vector<std::size_t> r;
  for (std::size_t i = 0; i < ATexto.size(); ++i)
    if ((static_cast<unsigned char>(ATexto[i]) & 0xC0) != 0x80) r.push_back(i);
  return r;
}

}  // namespace

std::optional<std::string> ChaveNota(const std::string& AUF, const std::string& ACnpj,
                                     const std::string& AModelo, const std::string& ASerie,
                                     const std::string& ANumero, int AcNFSe) {
  const std::optional<int> uf = CodigoUF(AUF);
  if (!uf) return std::nullopt;
  return std::to_string(*uf) + Preencher(SomenteNumeros(ACnpj), 14) + AModelo +
         Preencher(Trim(Maiusculas(ASerie)), 3) + Preencher(Trim(ANumero), 9) +
         Preencher(std::to_string(AcNFSe), 9);
}

std::string Inicio(const std::string& ATexto, std::size_t ATamanho) {
  const std::vector<std::size_t> c = InicioDosCaracteres(ATexto);
  return c.size() <= ATamanho ? ATexto : ATexto.substr(0, c[ATamanho]);
}

std::vector<std::string> Pedacos(const std::string& ATexto, std::size_t ATamanho) {
  std::vector<std::string> r;
  const std::vector<std::size_t> c = InicioDosCaracteres(ATexto);
  for (std::size_t i = 0; i < c.size(); i += ATamanho) {
    const std::size_t fim = i + ATamanho < c.size() ? c[i + ATamanho] : ATexto.size();
    r.push_back(ATexto.substr(c[i], fim - c[i]));
  }
  return r;
}

}  // namespace infisc

void TNFSeW_Infisc::DefinirRegrasEscrita() {
  TNFSeWClass::DefinirRegrasEscrita();
  FPVersao = TVersaoNFSe::ve100;
}

void TNFSeW_Infisc101::DefinirRegrasEscrita() {
  TNFSeW_Infisc::DefinirRegrasEscrita();
  FPVersao = TVersaoNFSe::ve101;
}

TNFSeW_Infisc::No TNFSeW_Infisc::Campo(const std::string& ATag, int AMax, int AOcorr,
                                       const std::string& AValor) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, 1, AMax, AOcorr, AValor);
}

TNFSeW_Infisc::No TNFSeW_Infisc::Valor(const std::string& ATag, int AOcorr, const TDecimal& AValor,
                                       TZUZaTipoCampo ATipo) {
  return GerarCampo(ATipo, "", ATag, 1, 15, AOcorr, AValor);
}

int TNFSeW_Infisc::OcorrSimples() {
  const TNFSe& n = NFSe();
  return n.RegimeEspecialTributacao == TnfseRegimeEspecialTributacao::retSimplesNacional ||
                 n.OptanteSimplesNacional == TnfseSimNao::snSim
             ? 1
             : 0;
}

void TNFSeW_Infisc::AlertarLista(std::size_t AQuantidade, const std::string& ATag) {
  if (AQuantidade >= 1000)
    GerarAlerta("#54", ATag, "", "Número de ocorrências maior que o máximo permitido - Máximo 999");
}

bool TNFSeW_Infisc::GerarXml() {
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  DefinirRegrasEscrita();
  Opcoes().QuebraLinha = p.ConfigGeral().QuebradeLinha;
  ListaDeAlertas.clear();
  Document().Clear();
  TZUZaXmlNode& raiz = Document().SetRoot(CriarElemento("NFS-e"));
  n.InfID.ID = n.Numero;

  No inf = CriarElemento("infNFSe");
  inf->SetAttribute("versao", p.ConfigWebServices().VersaoDados);
  const TIdentificacao& prest = n.Prestador.IdentificacaoPrestador;
  const std::optional<std::string> chave = infisc::ChaveNota(
      n.Prestador.Endereco.UF, prest.CpfCnpj, n.ModeloNFSe, n.SeriePrestacao, n.Numero, n.cNFSe);
  n.refNF = chave.value_or("");
  if (!chave)
    GerarAlerta("", "refNF", "Chave da NFS-e",
                "UF do prestador inválida [" + n.Prestador.Endereco.UF + "]");
  Anexar(*inf, EscreverIdentificacao());
  Anexar(*inf, EscreverPrestador());
  Anexar(*inf, EscreverTomador());
  if (n.EmpreitadaGlobal == TEmpreitadaGlobal::EgConstrucaoCivil) Anexar(*inf, EscreverObra());
  if (!n.Transportadora.xCpfCnpjTrans.empty()) Anexar(*inf, EscreverTransportadora());
  FPdTotBCISS = FPdTotISS = TDecimal();
  const TItemServicoCollection& itens = n.Servico.ItemServico;
  for (int i = 0; i < itens.Count(); ++i) Anexar(*inf, EscreverDetalhe(itens[i], i + 1));
  AlertarLista(static_cast<std::size_t>(itens.Count()), "det");
  if (V101() && n.Despesa.Count() > 0) Anexar(*inf, EscreverDespesas());
  Anexar(*inf, EscreverTotal());
  if (n.CondicaoPagamento.Parcelas.Count() > 0) Anexar(*inf, EscreverParcelas());
  if (!V101()) {
    if (!Trim(n.OutrasInformacoes).empty()) {
      No obs = CriarElemento("Observacoes");
      Anexar(*obs, Campo("xInf", 100, 1, infisc::Inicio(n.OutrasInformacoes, 100)));
      Anexar(*inf, std::move(obs));
    }
  } else {
    Anexar(*inf, Campo("infAdicLT", 100, 1, std::to_string(n.Servico.MunicipioIncidencia)));
    for (const std::string& pedaco : infisc::Pedacos(n.OutrasInformacoes, 250))
      Anexar(*inf, Campo("infAdic", 100, 1, pedaco));
  }
  Anexar(raiz, std::move(inf));
  return true;
}

TNFSeW_Infisc::No TNFSeW_Infisc::EscreverIdentificacao() {
  const TNFSe& n = NFSe();
  char data[16], hora[8];
  std::snprintf(data, sizeof data, "%04d-%02d-%02d", n.DataEmissao.Year(), n.DataEmissao.Month(),
                n.DataEmissao.Day());
  int h = 0, m = 0, s = 0, ms = 0;
  n.DataEmissao.DecodeTime(h, m, s, ms);
  std::snprintf(hora, sizeof hora, "%02d:%02d", h, m);
  No g = CriarElemento("Id");
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcInt, "", "cNFS-e", 1, 9, 1, n.cNFSe));
  if (!V101()) Anexar(*g, Campo("natOp", 50, 1, NaturezaOperacaoToStr(n.NaturezaOperacao)));
  Anexar(*g, Campo("mod", 2, 1, n.ModeloNFSe));
  Anexar(*g, Campo("serie", 2, 1, n.SeriePrestacao));
  Anexar(*g, Campo("nNFS-e", 9, 1, n.Numero));
  Anexar(*g, Campo("dEmi", 10, 1, data));
  Anexar(*g, Campo("hEmi", 10, 1, hora));
  Anexar(*g, Campo("tpNF", 1, 1, "1"));
  if (!V101()) Anexar(*g, Campo("cMunFG", 7, 1, n.Servico.CodigoMunicipio));
  Anexar(*g, Campo("refNF", 39, 1, n.refNF));
  Anexar(*g, Campo("tpEmis", 1, 1, n.TipoEmissao == TTipoEmissao::teContigenciaNFSe ? "C" : "N"));
  if (!V101()) {
    Anexar(*g, Campo("anulada", 1, 1, "N"));
    return g;
  }
  Anexar(*g, Campo("cancelada", 1, 1, n.StatusRps == TStatusRPS::srCancelado ? "S" : "N"));
  Anexar(*g, Campo("canhoto", 1, 1,
                   n.Canhoto == TnfseCanhoto::tcCabecalho ? "1"
                   : n.Canhoto == TnfseCanhoto::tcRodape  ? "2"
                                                          : "0"));
  Anexar(*g, Campo("ambienteEmi", 1, 1, n.Producao == TnfseSimNao::snSim ? "1" : "2"));
  Anexar(*g, Campo("formaEmi", 1, 1, "2"));
  Anexar(*g, Campo("empreitadaGlobal", 1, 1,
                   n.EmpreitadaGlobal == TEmpreitadaGlobal::EgConstrucaoCivil ? "1" : "2"));
  return g;
}

TNFSeW_Infisc::No TNFSeW_Infisc::EscreverEndereco(const char* AGrupo, const TEndereco& e,
                                                  bool ATomador) {
  const int o = ATomador ? 0 : 1;
  No g = CriarElemento(AGrupo);
  Anexar(*g, Campo("xLgr", 100, o, e.Endereco));
  Anexar(*g, Campo("nro", 15, o, e.Numero));
  Anexar(*g, Campo("xCpl", 100, 0, e.Complemento));
  Anexar(*g, Campo("xBairro", 100, o, e.Bairro));
  Anexar(*g, Campo("cMun", 7, o, e.CodigoMunicipio));
  Anexar(*g, Campo("xMun", 60, o, e.xMunicipio));
  Anexar(*g, Campo("UF", 2, o, e.UF));
  Anexar(*g, Campo("CEP", 8, o, e.CEP));
  Anexar(*g,
         GerarCampo(TZUZaTipoCampo::tcInt, "", "cPais", 1, 10, o, ATomador ? 1058 : e.CodigoPais));
  Anexar(*g, Campo("xPais", 100, o, ATomador ? std::string("Brasil") : e.xPais));
  return g;
}

TNFSeW_Infisc::No TNFSeW_Infisc::EscreverPrestador() {
  const TDadosPrestador& p = NFSe().Prestador;
  const TIdentificacao& id = p.IdentificacaoPrestador;
  No g = CriarElemento(V101() ? "prest" : "emit");
  Anexar(*g, Campo("CNPJ", 14, 1, id.CpfCnpj));
  Anexar(*g, Campo("xNome", 100, 1, p.RazaoSocial));
  Anexar(*g, Campo("xFant", 60, 0, p.NomeFantasia));
  Anexar(*g, Campo("IM", 15, 1, id.InscricaoMunicipal));
  if (V101()) {
    Anexar(*g, Campo("xEmail", 50, 0, p.Contato.Email));
    Anexar(*g, Campo("xSite", 50, 0, p.Contato.xSite));
  }
  Anexar(*g, EscreverEndereco("end", p.Endereco, false));
  Anexar(*g, Campo("fone", 100, 1, p.Contato.Telefone));
  Anexar(*g, Campo("IE", 15, 0, id.InscricaoEstadual));
  std::string regime = "1";
  switch (NFSe().RegimeEspecialTributacao) {
    case TnfseRegimeEspecialTributacao::retNenhum:
    case TnfseRegimeEspecialTributacao::retLucroReal:
    case TnfseRegimeEspecialTributacao::retLucroPresumido:
      regime = "3";
      break;
    case TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP:
      regime = "2";
      break;
    default:
      break;
  }
  Anexar(*g, Campo("regimeTrib", 1, 1, regime));
  return g;
}

TNFSeW_Infisc::No TNFSeW_Infisc::EscreverTomador() {
  const TNFSe& n = NFSe();
  const TDadosTomador& t = n.Tomador;
  const TIdentificacao& id = t.IdentificacaoTomador;
  No g = CriarElemento("TomS");
  if (id.CpfCnpj.size() == 11)
    Anexar(*g, Campo("CPF", 11, 1, id.CpfCnpj));
  else
    Anexar(*g, Campo("CNPJ", 14, 1, id.CpfCnpj));
  Anexar(*g, Campo("xNome", 100, 0, t.RazaoSocial));
  if (!t.Endereco.Endereco.empty()) Anexar(*g, EscreverEndereco("ender", t.Endereco, true));
  Anexar(*g, Campo("xEmail", 100, 0, t.Contato.Email));
  Anexar(*g, Campo("IE", 15, 0, id.InscricaoEstadual));
  Anexar(*g, Campo("IM", 15, 0, id.InscricaoMunicipal));
  Anexar(*g, Campo("fone", 100, 0, t.Contato.Telefone));
  if (!V101() && n.Servico.MunicipioIncidencia != 0) {
    std::string uf, municipio;
    try {
      BuscarMunicipioPorCodigoIBGE(n.Servico.MunicipioIncidencia, uf, municipio);
    } catch (const std::exception&) {
      uf.clear();
      municipio.clear();
    }
    Anexar(*g, Campo("Praca", 60, 1, municipio + "-" + uf));
  }
  return g;
}

TNFSeW_Infisc::No TNFSeW_Infisc::EscreverObra() {
  const TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  const TEndereco& e = c.Endereco;
  No g = CriarElemento("dadosDaObra");
  Anexar(*g, Campo("xLogObra", 100, 1, e.Endereco));
  Anexar(*g, Campo("xComplObra", 100, 1, e.Complemento));
  Anexar(*g, Campo("vNumeroObra", 6, 1, e.Numero));
  Anexar(*g, Campo("xBairroObra", 100, 1, e.Bairro));
  Anexar(*g, Campo("xCepObra", 8, 1, e.CEP));
  Anexar(*g, Campo("cCidadeObra", 7, 1, e.CodigoMunicipio));
  Anexar(*g, Campo("xCidadeObra", 60, 1, e.xMunicipio));
  Anexar(*g, Campo("xUfObra", 2, 1, e.UF));
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcInt, "", "cPaisObra", 1, 10, 1, e.CodigoPais));
  Anexar(*g, Campo("xPaisObra", 100, 1, e.xPais));
  Anexar(*g, Campo("numeroArt", 12, 0, c.Art));
  Anexar(*g, Campo("numeroCei", 12, 0, c.nCei));
  Anexar(*g, Campo("numeroProj", 15, 0, c.nProj));
  Anexar(*g, Campo("numeroMatri", 15, 0, c.nMatri));
  return g;
}

TNFSeW_Infisc::No TNFSeW_Infisc::EscreverTransportadora() {
  const TDadosTransportadora& t = NFSe().Transportadora;
  No g = CriarElemento("transportadora");
  Anexar(*g, Campo("xNomeTrans", 100, 1, t.xNomeTrans));
  Anexar(*g, Campo("xCpfCnpjTrans", 14, 1, t.xCpfCnpjTrans));
  Anexar(*g, Campo("xInscEstTrans", 15, 1, t.xInscEstTrans));
  Anexar(*g, Campo("xPlacaTrans", 7, 1, t.xPlacaTrans));
  Anexar(*g, Campo("xEndTrans", 100, 1, t.xEndTrans));
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcInt, "", "cMunTrans", 1, 7, 1, t.cMunTrans));
  Anexar(*g, Campo("xMunTrans", 60, 1, t.xMunTrans));
  Anexar(*g, Campo("xUfTrans", 2, 1, t.xUFTrans));
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcInt, "", "cPaisTrans", 1, 4, 1, t.cPaisTrans));
  Anexar(*g, Campo("xPaisTrans", 100, 1, t.xPaisTrans));
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcInt, "", "vTipoFreteTrans", 1, 1, 1,
                        t.vTipoFreteTrans == TnfseFrete::tfTomador ? 1 : 0));
  return g;
}

TNFSeW_Infisc::No TNFSeW_Infisc::EscreverDetalhe(const TItemServicoCollectionItem& i, int AIndice) {
  const TNFSe& n = NFSe();
  const TDecimal zero;
  No det = CriarElemento("det");
  Anexar(*det, Campo("nItem", 2, 1, std::to_string(AIndice)));
  No s = CriarElemento("serv");
  Anexar(*s, Campo("cServ", 2, 1, i.CodServ));
  if (V101()) Anexar(*s, Campo("cLCServ", 2, 1, i.CodLCServ));
  Anexar(*s,
         Campo("xServ", 12, 1,
               i.ItemListaServico.empty() ? i.Descricao
                                          : i.Descricao + " (Class.: " + i.ItemListaServico + ")"));
  if (V101()) {
    Anexar(*s, Campo("localTributacao", 4, 1, std::to_string(n.Servico.MunicipioIncidencia)));
    Anexar(*s, Campo("localVerifResServ", 4, 1, "1"));
  }
  Anexar(*s, Campo("uTrib", 6, 1, i.Unidade));
  Anexar(*s, Valor("qTrib", 1, i.Quantidade));
  Anexar(*s, Valor("vUnit", 1, i.ValorUnitario,
                   V101() ? TZUZaTipoCampo::tcDe4 : TZUZaTipoCampo::tcDe3));
  Anexar(*s, Valor("vServ", 0, i.ValorTotal));
  Anexar(*s, Valor("vDesc", 0, i.DescontoIncondicionado));
  if (V101()) Anexar(*s, Valor("vDed", 0, i.ValorDeducoes));
  const int simples = OcorrSimples();
  if (i.ValorISSST.IsZero()) Anexar(*s, Valor("vBCISS", simples, i.BaseCalculo));
  Anexar(*s, Valor("pISS", simples, i.Aliquota));
  Anexar(*s, Valor("vISS", simples, i.ValorISS));
  FPdTotBCISS += i.BaseCalculo;
  FPdTotISS += i.ValorISS;
  Anexar(*s, Valor("pRed", 0, i.AliqReducao));
  Anexar(*s, Valor("vRed", 0, i.ValorReducao));
  EscreverRetencoesItem(*s, i);
  Anexar(*det, std::move(s));
  if (i.ValorISSST > zero) {
    No st = CriarElemento("ISSST");
    if (V101()) {
      Anexar(*st, Valor("vRedBCST", 1, zero));
      Anexar(*st, Valor("vBCST", 0, i.BaseCalculo));
      Anexar(*st, Valor("pISSST", 0, i.AliqISSST));
    }
    Anexar(*st, Valor("vISSST", 0, i.ValorISSST));
    Anexar(*det, std::move(st));
  }
  return det;
}

void TNFSeW_Infisc::EscreverRetencoesItem(TZUZaXmlNode& s, const TItemServicoCollectionItem& i) {
  const TDecimal zero;
  const auto texto = [&](const char* ATag, const char* ATexto) {
    Anexar(s, Campo(ATag, 100, 1, ATexto));
  };
  const auto valor = [&](const char* ATag, const TDecimal& AValor) {
    Anexar(s, Valor(ATag, 1, AValor));
  };
  if (!V101()) {
    if (i.ValorINSS > zero) valor("vRetINSS", i.ValorINSS);
    if (i.ValorIRRF > zero) {
      texto("xRetIRF", "Retenção IRRF");
      valor("vRetIRF", i.ValorIRRF);
    }
    if (i.ValorPIS > zero) {
      texto("xRetLei10833-PIS-PASEP", "Retenção PIS");
      valor("vRetLei10833-PIS-PASEP", i.ValorPIS);
    }
    if (i.ValorCOFINS > zero) {
      texto("xRetLei10833-COFINS", "Retenção COFINS");
      valor("vRetLei10833-COFINS", i.ValorCOFINS);
    }
    if (i.ValorCSLL > zero) {
      texto("xRetLei10833-CSLL", "Retenção CSLL");
      valor("vRetLei10833-CSLL", i.ValorCSLL);
    }
    return;
  }
  const auto bloco = [&](const TDecimal& AValor, const char* ABase, const TDecimal& ABaseV,
                         const char* AAliq, const TDecimal& AAliqV, const char* ATagValor) {
    if (AValor <= zero) return;
    valor(ABase, ABaseV);
    valor(AAliq, AAliqV);
    valor(ATagValor, AValor);
  };
  bloco(i.ValorINSS, "vBCINSS", i.ValorBCINSS, "pRetINSS", i.AliqRetINSS, "vRetINSS");
  bloco(i.ValorIRRF, "vBCRetIR", i.ValorBCRetIRRF, "pRetIR", i.AliqRetIRRF, "vRetIR");
  bloco(i.ValorCOFINS, "vBCCOFINS", i.ValorBCCOFINS, "pRetCOFINS", i.AliqRetCOFINS, "vRetCOFINS");
  bloco(i.ValorCSLL, "vBCCSLL", i.ValorBCCSLL, "pRetCSLL", i.AliqRetCSLL, "vRetCSLL");
  bloco(i.ValorPIS, "vBCPISPASEP", i.ValorBCPIS, "pRetPISPASEP", i.AliqRetPIS, "vRetPISPASEP");
}

TNFSeW_Infisc::No TNFSeW_Infisc::EscreverDespesas() {
  No g = CriarElemento("despesas");
  for (const TDespesaCollectionItem& d : NFSe().Despesa) {
    No x = CriarElemento("despesa");
    Anexar(*x, Campo("nItemDesp", 100, 1, d.nItemDesp));
    Anexar(*x, Campo("xDesp", 100, 1, d.xDesp));
    Anexar(*x, GerarCampo(TZUZaTipoCampo::tcDat, "", "dDesp", 1, 15, 1, d.dDesp));
    Anexar(*x, Valor("vDesp", 1, d.vDesp));
    Anexar(*g, std::move(x));
  }
  AlertarLista(static_cast<std::size_t>(NFSe().Despesa.Count()), "despesa");
  return g;
}

TNFSeW_Infisc::No TNFSeW_Infisc::EscreverTotal() {
  const TValores& v = NFSe().Servico.Valores;
  const TDecimal zero;
  No g = CriarElemento("total");
  if (!V101()) Anexar(*g, Valor("vReemb", 1, zero));
  Anexar(*g, Valor("vServ", 0, v.ValorServicos));
  Anexar(*g, Valor("vDesc", 0, v.DescontoIncondicionado));
  if (!V101()) Anexar(*g, Valor("vOutro", 0, v.OutrosDescontos));
  Anexar(*g, Valor("vtNF", 1, v.ValorServicos));
  Anexar(*g, Valor("vtLiq", 1, v.ValorLiquidoNfse));
  if (v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorInss > zero) {
    No r = CriarElemento("Ret");
    const struct {
      const char *Descricao, *TagDescricao, *TagValor;
      const TDecimal& Valor;
    } ret[] = {
        {"Retenção IRRF", "xRetIRF", "vRetIR", v.ValorIr},
        {"Retenção PIS", "xRetLei10833-PIS-PASEP", "vRetPISPASEP", v.ValorPis},
        {"Retenção COFINS", "xRetLei10833-COFINS", "vRetCOFINS", v.ValorCofins},
        {"Retenção CSLL", "xRetLei10833-CSLL", "vRetCSLL", v.ValorCsll},
        {"Retenção INSS", "xRetINSS", "vRetINSS", v.ValorInss},
    };
    for (const auto& x : ret) {
      if (x.Valor <= zero) continue;
      if (!V101()) Anexar(*r, Campo(x.TagDescricao, 100, 1, x.Descricao));
      Anexar(*r, Valor(x.TagValor, 1, x.Valor));
    }
    Anexar(*g, std::move(r));
  }
  if (V101()) Anexar(*g, Valor("vtLiqFaturas", 0, v.ValorLiquidoNfse));
  No iss = CriarElemento("ISS");
  if (v.IssRetido == TnfseSituacaoTributaria::stNormal) {
    Anexar(*iss, Valor("vBCISS", 0, FPdTotBCISS));
    Anexar(*iss, Valor("vISS", 0, FPdTotISS));
  } else if (v.IssRetido == TnfseSituacaoTributaria::stRetencao) {
    Anexar(*iss, Valor("vBCSTISS", 0, v.ValorServicos));
    Anexar(*iss, Valor("vSTISS", 0, v.ValorIssRetido));
  }
  Anexar(*g, std::move(iss));
  return g;
}

TNFSeW_Infisc::No TNFSeW_Infisc::EscreverParcelas() {
  const TParcelasCollection& p = NFSe().CondicaoPagamento.Parcelas;
  No g = CriarElemento(V101() ? "faturas" : "cobr");
  for (int k = 0; k < p.Count(); ++k) {
    const TParcelasCollectionItem& i = p[k];
    No x = CriarElemento(V101() ? "fat" : "dup");
    if (V101()) {
      Anexar(*x, Campo("nItem", 9, 1, std::to_string(k + 1)));
      Anexar(*x, Campo("nFat", 9, 1, i.Parcela));
    } else {
      Anexar(*x, Campo("nDup", 9, 1, i.Parcela));
    }
    Anexar(*x, GerarCampo(TZUZaTipoCampo::tcDat, "", "dVenc", 1, 10, 1, i.DataVencimento));
    Anexar(*x, Valor(V101() ? "vFat" : "vDup", 1, i.Valor));
    if (!V101()) Anexar(*x, Campo("bBol", 1, 1, "2"));
    Anexar(*g, std::move(x));
  }
  AlertarLista(static_cast<std::size_t>(p.Count()), V101() ? "fat" : "dup");
  return g;
}
