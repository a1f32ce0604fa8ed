#pragma once
// Sintese (ABRASF 2.04) and SisPMJP (2.02): header and message escaped in nfseCabecMsg and
// nfseDadosMsg; Sintese names its operation elements after the messages' documents and its
// SOAPActions on its own domain, SisPMJP uses ABRASF's <op>Request and SOAPActions.
// SysISS (2.02): ws:ws.<OP> with the message escaped in ws:<Op>in and no header.

#include <span>
#include <string>

#include "nfse/providers/abrasfconfig/Configurados.Comum.h"
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"
#include "nfse/providers/abrasfconfig/Configurados.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

namespace sintese {
// Every "&" that starts no entity reference as "&amp;": a bare one is mended, an escaped one
// keeps its single level.
std::string EscaparEComercialSolto(const std::string& ATexto);
}  // namespace sintese

class TRAZeROVaZWebserviceSintese204
    : public configurados::TCliente<TPassoLimpeza::DesfazerEscape,
                                    TPassoLimpeza::SemDeclaracaoXml> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAZeROVaZWebserviceSisPMJP202
    : public configurados::TCliente<TPassoLimpeza::DesfazerEscape,
                                    TPassoLimpeza::PrefixosNamespace> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAZeROVaZWebserviceSysISS202 : public configurados::TCliente<TPassoLimpeza::DesfazerEscape> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::string TratarXmlRetornado(const std::string& ARetorno) override;
};

class TRAVeZAZaProviderSysISS202
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_SysISS202, TNFSeR_SysISS202,
                             TRAZeROVaZWebserviceSysISS202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

class TRAVeZAZaProviderSintese204
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Sintese204, TNFSeR_Sintese204,
                             TRAZeROVaZWebserviceSintese204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

class TRAVeZAZaProviderSisPMJP202
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_SisPMJP202, TNFSeR_SisPMJP202,
                             TRAZeROVaZWebserviceSisPMJP202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

void RegistrarProvedoresSintese();
