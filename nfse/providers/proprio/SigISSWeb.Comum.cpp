#include "nfse/providers/proprio/SigISSWeb.Comum.h"

#include <cstdio>

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/tables/MunicipiosTOM.h"
#include "platform/ZUZaUtil.h"

namespace sigissweb {

namespace {

const TTributacao kTributacoes[] = {TTributacao::ttIsentaISS,
                                    TTributacao::ttImune,
                                    TTributacao::ttExigibilidadeSusp,
                                    TTributacao::ttTributavel,
                                    TTributacao::ttNaoIncidencianoMunic,
                                    TTributacao::ttTributavelSN,
                                    TTributacao::ttTributavelFixo,
                                    TTributacao::ttNaoTributavel,
                                    TTributacao::ttMEI};
const char* const kDescricoes[] = {"1 - Isenta de ISS",
                                   "2 - Imune",
                                   "3 - Exigibilidade Susp.Dec.J/Proc.A",
                                   "4 - Tributável",
                                   "5 - Não Incidência no Município",
                                   "6 - Tributável S.N.",
                                   "7 - Tributável Fixo",
                                   "8 - Não Tributável",
                                   "9 - Micro Empreendedor Individual(MEI)"};

int PosicaoTributacao(TTributacao t) {
  for (int i = 0; i < 9; ++i)
    if (kTributacoes[i] == t) return i;
  return -1;
}

}  // namespace

std::string DataHora(const TDateTime& AData) {
  int a, m, d, h, n, s, ms;
  AData.DecodeDate(a, m, d);
  AData.DecodeTime(h, n, s, ms);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", a, m, d, h, n, s);
  return buf;
}

std::string ConteudoDoElemento(const std::string& AXml, const std::string& ANome) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml(AXml);
  const TZUZaXmlNode* n = doc.Root();
  if (!n || !TextoIgualSemCaixa(n->LocalName(), ANome)) return AXml;
  std::string r;
  for (int i = 0; i < n->Childrens().Count(); ++i) r += n->Childrens()[i].OuterXml();
  return r;
}

std::string TributacaoToStr(TTributacao t) {
  const int i = PosicaoTributacao(t);
  return i < 0 ? "" : std::to_string(i + 1);
}

TTributacao StrToTributacao(bool& ok, const std::string& s) {
  for (int i = 0; i < 9; ++i)
    if (Trim(s) == std::to_string(i + 1)) {
      ok = true;
      return kTributacoes[i];
    }
  ok = false;
  return TTributacao::ttIsentaISS;
}

std::string TributacaoDescricao(TTributacao t) {
  const int i = PosicaoTributacao(t);
  return i < 0 ? "" : kDescricoes[i];
}

int ColetarErros(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R) {
  return proprio::ColetarMensagens(ANode, R, {"erros", "erro", "codigo", "descricao", ""});
}

bool MontarCancelamento(TRAZeROVaZProvider& AProvider, TNFSeCancelaNFSeResponse& R,
                        const std::string& ANameSpace) {
  const TInfCancelamento& c = R.InfCancelamento;
  if (c.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return false;
  }
  if (c.ChaveNFSe.empty()) {
    R.Erros.Adicionar("X118", nfse_erros::X118);
    return false;
  }
  if (c.DataEmissaoNFSe.IsZero()) {
    R.Erros.Adicionar("X122", X122);
    return false;
  }
  const TGeralConfNFSe& g = AProvider.RAVeZAZa().Configuracoes().Geral();
  R.ArquivoEnvio = "<cancelamentoNfseLote xmlns=\"" + EscaparXml(ANameSpace) + "\">" +
                   proprio::Tag("codigoMunicipio", CodIBGEToCodSIAFI(g.CodigoMunicipio())) +
                   proprio::Tag("dtEmissao", DataHora(c.DataEmissaoNFSe)) + "<autenticacao>" +
                   proprio::Tag("token", g.Emitente.WSChaveAutoriz) + "</autenticacao>" +
                   proprio::Tag("numeroNota", c.NumeroNFSe) +
                   proprio::Tag("chaveSeguranca", c.ChaveNFSe) + "</cancelamentoNfseLote>";
  return true;
}

void AnalisarCancelamento(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemCancelamento, [&](proprio::No raiz) {
    R.Protocolo = proprio::Texto(raiz, "protocolo");
    R.Situacao = proprio::Texto(raiz, "codigoStatus");
    ColetarErros(raiz, R);
    return !R.Protocolo.empty() || !R.Situacao.empty();
  });
}

const TOperacaoSoap kExecutar = {.Elemento = "wsn:executar",
                                 .Declaracao = " xmlns:wsn=\"http://ws.sigissweb.com.br/\"",
                                 .ParteCabecalho = "arg0",
                                 .ParteDados = "arg1"};

std::string CorpoExecutar(const std::string& ACabecalho, const std::string& AMensagem,
                          bool ADeclarar) {
  TOperacaoSoap op = kExecutar;
  if (!ADeclarar) op.Declaracao.clear();
  return MontarCorpoOperacao(op, ACabecalho, AMensagem);
}

std::string Resolver(const std::string& ABase, const std::string& APath) {
  // an address of one service ("…/rest/nfes"): the path replaces the service's
  const size_t servico = ABase.find("/rest/");
  if (servico != std::string::npos) return ABase.substr(0, servico + 1) + APath;
  if (ABase.empty() || ABase.back() == '/') return ABase + APath;
  return ABase + "/" + APath;
}

}  // namespace sigissweb
