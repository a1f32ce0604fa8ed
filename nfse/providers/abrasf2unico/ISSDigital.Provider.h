#pragma once
// ISSDigital (2.00), ISSe (2.01), ISSVitoria (2.00, data 2.01) and Link3 (2.00): the ten ABRASF 2
// services with the message alone, no header.
// - ISSDigital: ws:<op> with the message escaped in "xml", an empty SOAPAction, no client
//   certificate; the issuer's password and secret phrase go (escaped) into its RPS and, before
//   </Prestador>, into its batch query, query by RPS, range query and services-rendered query.
// - ISSe: ws:<op> with "xml"; its namespace and SOAPAction base are the services table's
//   SoapAction for the environment ("<base>#<op>"), read at each call; without one, "#<op>" and
//   the ABRASF namespace for ws (a prefix bound to nothing would make the envelope unreadable).
// - ISSVitoria: <op xmlns="ABRASF"> with "mensagemXML", SOAPAction "ABRASF/<op>", no envelope
//   namespace, the result under <op>Result.
// - Link3: tns:<action> holding the message escaped, SOAPAction the action alone (lower-case
//   first letter), the result three steps deep (return, outputXML).

#include <span>
#include <string>

#include "nfse/providers/abrasf2unico/ABRASF2Unico.GravarXml.h"
#include "nfse/providers/abrasf2unico/ABRASF2Unico.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2Unico.Comum.h"

using TClienteISSDigital =
    abrasf2unico::TCliente<TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
                           TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha>;

class TRAZeROVaZWebserviceISSDigital200 : public TClienteISSDigital {
 public:
  using TClienteISSDigital::TClienteISSDigital;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAZeROVaZWebserviceISSe201 : public TClienteISSDigital {
 public:
  using TClienteISSDigital::TClienteISSDigital;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
};

class TRAZeROVaZWebserviceISSVitoria200
    : public abrasf2unico::TCliente<TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape,
                                    TPassoLimpeza::SemDeclaracaoXml,
                                    TPassoLimpeza::EspacosEntreTags> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

// A result escaped or in CDATA is read as markup, one that is markup as it is.
class TRAZeROVaZWebserviceLink3200 : public abrasf2unico::TCliente<TPassoLimpeza::DesfazerEscape> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderISSDigital200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_ISSDigital200, TNFSeR_ISSDigital200,
                             TRAZeROVaZWebserviceISSDigital200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
};

class TRAVeZAZaProviderISSe201
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_ISSe201, TNFSeR_ISSe201,
                             TRAZeROVaZWebserviceISSe201> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

class TRAVeZAZaProviderISSVitoria200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_ISSVitoria200, TNFSeR_ISSVitoria200,
                             TRAZeROVaZWebserviceISSVitoria200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

class TRAVeZAZaProviderLink3200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Link3200, TNFSeR_Link3200,
                             TRAZeROVaZWebserviceLink3200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

void RegistrarProvedorISSDigital();
void RegistrarProvedorISSe();
void RegistrarProvedorISSVitoria();
void RegistrarProvedorLink3();
