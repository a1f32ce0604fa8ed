/*
 * Prepares the requests of providers with an XML layout of their own and hands each prepared set
 * of parameters to a message hook. Emission and substitution check the note list first, then work
 * out namespaces and prefixes, then run each RPS through PrepararRps, because the prefix found in
 * the second step goes into the signing of the third. Problems of the request end as errors in the
 * reply, while a service without an override ends in Recusar, which throws. The note query only
 * routes by type, once for the request and once for the reply, so both switches have to keep the
 * same grouping.
 */
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "platform/ZUZaUtil.h"

using namespace nfse_erros;

namespace {

// Only a declaration at the very start is cut, up to and including the first "?>": "<?xml
// version="1.0"?><a/>" gives "<a/>". Text without one, or with one that is never closed, comes
// back whole.
std::string SemDeclaracaoXml(const std::string& AXml) {
  if (AXml.rfind("<?xml", 0) != 0) return AXml;
  size_t fim = AXml.find("?>");
  return fim == std::string::npos ? AXml : AXml.substr(fim + 2);
}

// The value is escaped before the quotes go round it, so a quote inside it cannot end the
// attribute early.
std::string Aspas(const std::string& s) { return "\"" + EscaparXml(s) + "\""; }

}  // namespace

// The base runs first, so its defaults cannot overwrite the layout set here.
void TRAVeZAZaProviderProprio::DefinirConfiguracao() {
  TRAZeROVaZProvider::DefinirConfiguracao();
  ConfigGeral().Layout = TLayout::loProprio;
}

std::string TRAVeZAZaProviderProprio::ConverterXmlParaUtf8(const std::string& AXml) {
  // Lower case makes "UTF-8" and "utf-8" match alike; text shorter than 50 characters is simply
  // taken whole.
  std::string ini = Minusculas(AXml.substr(0, 50));
  size_t enc = ini.find("encoding");
  if (enc != std::string::npos && ini.find("utf-8", enc) != std::string::npos) return AXml;
  // The text is UTF-8 inside already: only the declaration says so.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + AXml;
}

std::string TRAVeZAZaProviderProprio::AjustarQuebraDeLinha(const std::string& AXml,
                                                           const std::string& AQuebra) {
  if (Trim(AXml).empty()) return AXml;
  // CR LF must be replaced before the lone CR; the other way round "a\r\nb" would become "a\n\nb"
  // and count as two breaks.
  std::string r = SubstituirTexto(SubstituirTexto(AXml, "\r\n", "\n"), "\r", "\n");
  if (AQuebra != "\n") r = SubstituirTexto(r, "\n", AQuebra);
  return r;
}

void TRAVeZAZaProviderProprio::Recusar() {
  // The status is set before the throw, since nothing after it runs and the component would keep
  // the status it had.
  RAVeZAZa().SetStatus(TStatusRAVeZAZa::stNFSeIdle);
  throw EZEVaVArException("Serviço não implementado para este provedor.");
}

// With Prefixo "P", E.xmlns "urn:a", C "urn:a" and an RPS namespace "urn:b", the result is
// xmlns:P="urn:a" plus xmlns="urn:b"; with PrefixoTS "T" the second becomes xmlns:T="urn:b" and
// Prefixo2 "T:".
void TRAVeZAZaProviderProprio::DefinirNameSpace(const TDocElement& E, const std::string& C,
                                                TNFSeParamsResponse& P) {
  const TConfigMsgDados& m = ConfigMsgDados();
  if (E.xmlns.empty()) {
    P.NameSpace.clear();
  } else if (!m.Prefixo.empty()) {
    P.NameSpace = " xmlns:" + m.Prefixo + "=" + Aspas(E.xmlns);
    P.Prefixo = m.Prefixo + ":";
  } else {
    P.NameSpace = " xmlns=" + Aspas(E.xmlns);
  }
  if (m.XmlRps.xmlns.empty()) return;
  // With neither prefix set, the message element already takes the default xmlns, and a second
  // default on the same element would not be well-formed XML.
  if (m.XmlRps.xmlns != C && (!m.Prefixo.empty() || !m.PrefixoTS.empty())) {
    if (!m.PrefixoTS.empty()) {
      P.NameSpace += " xmlns:" + m.PrefixoTS + "=" + Aspas(m.XmlRps.xmlns);
      P.Prefixo2 = m.PrefixoTS + ":";
    } else {
      P.NameSpace += " xmlns=" + Aspas(m.XmlRps.xmlns);
    }
  } else if (!m.PrefixoTS.empty()) {
    P.Prefixo2 = m.PrefixoTS + ":";
  }
}

void TRAVeZAZaProviderProprio::ColetarMensagensRetorno(const TZUZaXmlNode*,
                                                       TNFSeWebserviceResponse&, const std::string&,
                                                       const std::string&) {}

std::string TRAVeZAZaProviderProprio::PrepararRps(TNotaFiscal& ANota, bool AAssinar,
                                                  const std::string& APrefixo2) {
  // The lambda calls both virtual methods through this, so a provider's overrides of them apply
  // here too. The declaration is settled first, then the line breaks go.
  return RpsParaEnvio(ANota, AAssinar, APrefixo2 + ConfigMsgDados().XmlRps.DocElemento,
                      [this](const std::string& xml) {
                        return AjustarQuebraDeLinha(ConverterXmlParaUtf8(xml), "");
                      });
}

void TRAVeZAZaProviderProprio::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  if (notas.Count() == 0) R.Erros.Adicionar("X002", X002);
  if (R.MaxRps < notas.Count()) R.Erros.Adicionar("X003", X003(R.MaxRps, notas.Count()));
  // Leaves before any RPS is generated, so a refused batch does not touch the notes. An error
  // already in the reply stops the build as well.
  if (R.Erros.Count() > 0) return;

  const TConfigMsgDados& m = ConfigMsgDados();
  const TDocElement& E = R.ModoEnvio == TmodoEnvio::meLoteSincrono ? m.LoteRpsSincrono
                         : R.ModoEnvio == TmodoEnvio::meUnitario   ? m.GerarNFSe
                                                                   : m.LoteRps;
  TNFSeParamsResponse P;
  P.TagEnvio = E.DocElemento;
  // The RPS namespace is compared with that of LoteRps in every mode, even when E is the element
  // of another one.
  DefinirNameSpace(E, m.LoteRps.xmlns, P);

  const bool lote =
      R.ModoEnvio == TmodoEnvio::meLoteAssincrono || R.ModoEnvio == TmodoEnvio::meLoteSincrono;
  // Batch modes follow ConfigAssinar().Rps and the single mode follows RpsGerarNFSe; neither
  // setting affects the other's mode.
  const bool assinar = (ConfigAssinar().Rps && lote) ||
                       (ConfigAssinar().RpsGerarNFSe && R.ModoEnvio == TmodoEnvio::meUnitario);
  std::string conteudo;
  // Each prepared RPS starts with its own XML declaration, which is only allowed at the start of a
  // document, so it is cut before the texts are joined.
  for (TNotaFiscal& n : notas)
    conteudo += AjustarTagRps(SemDeclaracaoXml(PrepararRps(n, assinar, P.Prefixo2)));

  P.NameSpace2 = m.GerarNSLoteRps ? P.NameSpace : "";
  const TConfigWebServices& w = ConfigWebServices();
  if (!w.AtribVerLote.empty()) P.Versao = " " + w.AtribVerLote + "=" + Aspas(w.VersaoDados);
  P.IdAttr = AtributoIdLote(R.NumeroLote);
  P.Xml = AjustarQuebraDeLinha(conteudo, "");
  MontarMensagemEmite(R, P);
}

void TRAVeZAZaProviderProprio::MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) {
  // Returns at once, so a missing cancellation request is reported alone, whatever the note list
  // holds.
  if (R.PedCanc.empty()) {
    R.Erros.Adicionar("X107", X107);
    return;
  }
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  if (notas.Count() == 0) R.Erros.Adicionar("X002", X002);
  if (notas.Count() > 1) R.Erros.Adicionar("X003", X003(1, notas.Count()));
  if (R.Erros.Count() > 0) return;

  const TConfigMsgDados& m = ConfigMsgDados();
  TNFSeParamsResponse P;
  DefinirNameSpace(m.SubstituirNFSe, m.SubstituirNFSe.xmlns, P);
  // The checks above leave exactly one note, so index 0 exists.
  TNotaFiscal& n = notas[0];
  std::string xml = PrepararRps(n, ConfigAssinar().RpsSubstituirNFSe, P.Prefixo2);
  P.Xml = AjustarTagRps(SemDeclaracaoXml(xml));
  const std::string& id = ConfigGeral().Identificador;
  // Without a configured Identificador no attribute is written; with "Id" and RPS number "12" it
  // is Id="Sub_12", led by a space so that it can follow the tag name directly.
  if (!id.empty())
    P.IdAttr = " " + id + "=" + Aspas("Sub_" + SomenteNumeros(n.NFSe().IdentificacaoRps.Numero));
  P.TagEnvio = m.SubstituirNFSe.DocElemento;
  // This base's version of the hook throws, so a provider that offers substitution has to override
  // it.
  MontarMensagemSubstituiNFSe(R, P);
}

void TRAVeZAZaProviderProprio::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  switch (R.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorNumero:
      // No break is needed: Recusar never returns, so control cannot fall into the range case.
      Recusar();
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo:
      MontarPedidoConsultaNFSePorFaixa(R);
      break;
    case TtpConsulta::tcServicoPrestado:
      MontarPedidoConsultaNFSeServicoPrestado(R);
      break;
    case TtpConsulta::tcServicoTomado:
      MontarPedidoConsultaNFSeServicoTomado(R);
      break;
    // Types without a case get an error in the reply instead of an exception.
    default:
      R.Erros.Adicionar("X001", X001);
  }
}

void TRAVeZAZaProviderProprio::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  switch (R.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo:
      AnalisarRetornoConsultaNFSePorFaixa(R);
      break;
    case TtpConsulta::tcServicoPrestado:
      AnalisarRetornoConsultaNFSeServicoPrestado(R);
      break;
    case TtpConsulta::tcServicoTomado:
      AnalisarRetornoConsultaNFSeServicoTomado(R);
      break;
    default:
      break;
  }
}

// --- the services this base does not offer -----------------------------------------------

#define PROPRIO_RECUSA(Hook, TResposta) \
  void TRAVeZAZaProviderProprio::Hook(TResposta&) { Recusar(); }
// The second form is for the message hooks, which also take the prepared parameters. Both macros
// are undefined after the list.
#define PROPRIO_RECUSA_MSG(Hook, TResposta) \
  void TRAVeZAZaProviderProprio::Hook(TResposta&, TNFSeParamsResponse&) { Recusar(); }
PROPRIO_RECUSA(MontarPedidoConsultaSituacao, TNFSeConsultaSituacaoResponse)
PROPRIO_RECUSA(MontarPedidoConsultaLoteRps, TNFSeConsultaLoteRpsResponse)
PROPRIO_RECUSA(MontarPedidoConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse)
PROPRIO_RECUSA(MontarPedidoCancelaNFSe, TNFSeCancelaNFSeResponse)
PROPRIO_RECUSA(MontarPedidoGerarToken, TNFSeGerarTokenResponse)
PROPRIO_RECUSA(MontarPedidoEnviarEvento, TNFSeEnviarEventoResponse)
PROPRIO_RECUSA(MontarPedidoConsultarEvento, TNFSeConsultarEventoResponse)
PROPRIO_RECUSA(MontarPedidoConsultarDFe, TNFSeConsultarDFeResponse)
PROPRIO_RECUSA(MontarPedidoConsultarParam, TNFSeConsultarParamResponse)
PROPRIO_RECUSA(MontarPedidoConsultaNFSePorFaixa, TNFSeConsultaNFSeResponse)
PROPRIO_RECUSA(MontarPedidoConsultaNFSeServicoPrestado, TNFSeConsultaNFSeResponse)
PROPRIO_RECUSA(MontarPedidoConsultaNFSeServicoTomado, TNFSeConsultaNFSeResponse)
PROPRIO_RECUSA_MSG(MontarMensagemSubstituiNFSe, TNFSeSubstituiNFSeResponse)
PROPRIO_RECUSA_MSG(MontarMensagemGerarToken, TNFSeGerarTokenResponse)
PROPRIO_RECUSA_MSG(MontarMensagemEnviarEvento, TNFSeEnviarEventoResponse)
PROPRIO_RECUSA_MSG(MontarMensagemConsultarEvento, TNFSeConsultarEventoResponse)
PROPRIO_RECUSA_MSG(MontarMensagemConsultarDFe, TNFSeConsultarDFeResponse)
PROPRIO_RECUSA_MSG(MontarMensagemConsultarParam, TNFSeConsultarParamResponse)
#undef PROPRIO_RECUSA
#undef PROPRIO_RECUSA_MSG

void TRAVeZAZaProviderProprio::MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse&,
                                                                  TNFSeParamsResponse&) {}
// The message and reply hooks of the three queries do nothing instead of throwing; a provider that
// overrides one of the query requests has to supply the matching pair itself.
void TRAVeZAZaProviderProprio::AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse&) {}
void TRAVeZAZaProviderProprio::MontarMensagemConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse&,
                                                                         TNFSeParamsResponse&) {}
void TRAVeZAZaProviderProprio::AnalisarRetornoConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse&) {}
void TRAVeZAZaProviderProprio::MontarMensagemConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse&,
                                                                       TNFSeParamsResponse&) {}
void TRAVeZAZaProviderProprio::AnalisarRetornoConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse&) {}
