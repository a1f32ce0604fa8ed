#include "nfse/core/TNFSeWebserviceResponse.h"

#include "nfse/core/TRAZeROVaZProvider.h"
#include "platform/ZUZaUtil.h"

bool TNFSeCancelamento::Cancelada() const {
  return DataHora > TDateTime() && !Trim(Motivo).empty();
}

void TNFSeWebserviceResponse::Clear() {
  Situacao.clear();
  NumeroLote.clear();
  Sucesso = false;
  Envio = TEnvioNFSe::enNaoEnviado;
  CodigoHttp = 0;
  RecusouNota = false;
  TNFSeWebserviceResponse::EsquecerNota();
  Protocolo.clear();
  NumeroRps.clear();
  SerieRps.clear();
  CodigoVerificacao.clear();
  idEvento.clear();
  tpEvento = TtpEvento::teCancelamento;
  nSeqEvento = 0;
  HtmlRetorno.clear();
  Erros.Clear();
  Alertas.Clear();
  Resumos.Clear();
  ArquivoEnvio.clear();
  ArquivoRetorno.clear();
  EnvelopeEnvio.clear();
  EnvelopeRetorno.clear();
}

void TNFSeWebserviceResponse::RecusarNota(const std::string& AMotivo) {
  RecusouNota = true;
  for (const TNFSeEventoCollectionItem& e : Erros)
    if (e.Codigo == "X203" && e.Correcao == AMotivo) return;
  Erros.Adicionar("X203", nfse_erros::X203, AMotivo);
}

void TNFSeWebserviceResponse::EsquecerNota() {
  DescSituacao.clear();
  NumeroNota.clear();
  SerieNota.clear();
  Data = TDateTime();
  DataCanc = TDateTime();
  idNota.clear();
  Link.clear();
}

void TNFSeEmiteResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  MaxRps = 0;
  ModoEnvio = TmodoEnvio::meLoteAssincrono;
  CodigoVerificacao.clear();
  NomeArq.clear();
}

void TNFSeConsultaSituacaoResponse::Clear() { TNFSeWebserviceResponse::Clear(); }

void TNFSeConsultaLoteRpsResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  CodigoVerificacao.clear();
}

void TNFSeConsultaNFSeporRpsResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  NumeroRps.clear();
  SerieRps.clear();
  TipoRps.clear();
  CodigoVerificacao.clear();
  NumNotaSubstituidora.clear();
  Cancelamento = TNFSeCancelamento();
}

void TNFSeConsultaNFSeporRpsResponse::EsquecerNota() {
  TNFSeWebserviceResponse::EsquecerNota();
  Cancelamento = TNFSeCancelamento();
  NumNotaSubstituidora.clear();
}

void TNFSeConsultaNFSeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Metodo = TMetodo::tmConsultarNFSe;
  InfConsultaNFSe = TInfConsultaNFSe();
}

void TNFSeCancelaNFSeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  CodigoVerificacao.clear();
  InfCancelamento = TInfCancelamento();
  RetCancelamento.NumeroLote.clear();
  RetCancelamento.Situacao.clear();
  RetCancelamento.DataHora = TDateTime();
  RetCancelamento.MsgCanc.clear();
  RetCancelamento.Sucesso.clear();
  RetCancelamento.Link.clear();
  RetCancelamento.NumeroNota.clear();
  RetCancelamento.Pedido = TPedidoCancelamento();
  RetCancelamento.NotasCanceladas.Clear();
}

void TNFSeSubstituiNFSeResponse::Clear() {
  TNFSeCancelaNFSeResponse::Clear();
  NumeroRps.clear();
  SerieRps.clear();
  TipoRps.clear();
  CodigoVerificacao.clear();
  PedCanc.clear();
  NumNotaSubstituida.clear();
  NumNotaSubstituidora.clear();
}

void TNFSeGerarTokenResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Token.clear();
  DataExpiracao = TDateTime();
}

void TNFSeAbreSessaoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  HashIdent.clear();
}

void TNFSeFechaSessaoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  HashIdent.clear();
}

void TNFSeEnviarEventoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Token.clear();
  DataExpiracao = TDateTime();
}

void TNFSeConsultarEventoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  ChaveNFSe.clear();
  tpEvento = TtpEvento::teNenhum;
  nSeqEvento = 0;
}

void TNFSeConsultarDFeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  NSU = -1;
  ChaveNFSe.clear();
}

void TNFSeConsultarParamResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  tpParamMunic = TParamMunic::pmConvenio;
  CodigoMunicipio = 0;
  CodigoServico.clear();
  Competencia = TDateTime();
  NumeroBeneficio.clear();
  Parametros.clear();
}
