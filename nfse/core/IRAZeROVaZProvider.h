#pragma once
// IRAZeROVaZProvider: what the NFS-e component, the note list, the writers, the readers and the
// DANFSe know of a provider (the object that speaks to one municipal NFS-e system in one layout
// version). The component holds its provider through a shared_ptr; writers and readers hold one
// too, so a provider lives as long as anything that uses it.
//
// The services take no argument: each reads its request from, and writes its outcome to, the
// matching reply of the component's TWebServices. They report server and transport problems as
// reply errors, never by raising; they raise for missing configuration and for failures outside
// the guarded send (see TRAZeROVaZProvider).
//
// The code converters turn the note's enumerations into the layout's codes and back; a value of
// a code that is not in the table sets `ok` false and gives the table's first value.

#include <string>

#include "nfse/core/TConfigGeral.h"
#include "nfse/core/TNFSe.h"
#include "nfse/tables/ConversaoNFSe.h"

class IRAZeROVaZProvider {
 public:
  virtual ~IRAZeROVaZProvider() = default;

  // Writes the note as the provider's RPS (aXml) with the writer's alerts, one per line.
  virtual bool GerarXml(TNFSe& aNFSe, std::string& aXml, std::string& aAlerts) = 0;
  // Fills the note from an RPS or NFS-e text; ATipo says which it was, aXmlTratado the text as
  // the reader kept it, aAlerts the reader's alerts (codes it could not convert), one per line.
  virtual bool LerXML(const std::string& aXML, TNFSe& aNFSe, TtpXML& ATipo,
                      std::string& aXmlTratado, std::string& aAlerts) = 0;
  virtual void GeraLote() = 0;

  virtual void Emite() = 0;
  virtual void ConsultaSituacao() = 0;
  virtual void ConsultaLoteRps() = 0;
  virtual void ConsultaNFSeporRps() = 0;
  virtual void ConsultaNFSe() = 0;
  virtual void CancelaNFSe() = 0;
  virtual void SubstituiNFSe() = 0;
  virtual void GerarToken() = 0;
  virtual void EnviarEvento() = 0;
  virtual void ConsultarEvento() = 0;
  virtual void ConsultarDFe() = 0;
  virtual void ConsultarParam() = 0;

  virtual TConfigGeral& ConfigGeral() = 0;
  virtual TConfigWebServices& ConfigWebServices() = 0;
  virtual TConfigMsgDados& ConfigMsgDados() = 0;
  virtual TConfigAssinar& ConfigAssinar() = 0;
  virtual TConfigSchemas& ConfigSchemas() = 0;

  // The folder of the provider's XSD files: schema root + provider name + layout version.
  virtual std::string GetSchemaPath() = 0;

  virtual std::string SimNaoToStr(TnfseSimNao t) = 0;
  virtual TnfseSimNao StrToSimNao(bool& ok, const std::string& s) = 0;
  virtual std::string SimNaoDescricao(TnfseSimNao t) = 0;
  virtual std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) = 0;
  virtual TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                                      const std::string& s) = 0;
  virtual std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) = 0;
  virtual std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) = 0;
  virtual TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const std::string& s) = 0;
  virtual std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) = 0;
  virtual std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) = 0;
  virtual TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const std::string& s) = 0;
  virtual std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) = 0;
  virtual std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) = 0;
  virtual std::string TipoPessoaToStr(TTipoPessoa t) = 0;
  virtual TTipoPessoa StrToTipoPessoa(bool& ok, const std::string& s) = 0;
  virtual std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS t) = 0;
  virtual TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const std::string& s) = 0;
  virtual std::string ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) = 0;
  virtual std::string TipoRPSToStr(TTipoRPS t) = 0;
  virtual TTipoRPS StrToTipoRPS(bool& ok, const std::string& s) = 0;
  virtual std::string SituacaoTribToStr(TSituacaoTrib t) = 0;
  virtual TSituacaoTrib StrToSituacaoTrib(bool& ok, const std::string& s) = 0;
  virtual std::string TributacaoToStr(TTributacao t) = 0;
  virtual TTributacao StrToTributacao(bool& ok, const std::string& s) = 0;
  virtual std::string TributacaoDescricao(TTributacao t) = 0;
  virtual std::string TipoDeducaoToStr(TTipoDeducao t) = 0;
  virtual TTipoDeducao StrToTipoDeducao(bool& ok, const std::string& s) = 0;
};
