#pragma once
// TNFSeW_WebFisco: one TNFSe as the EnvNfe message of WebFisco's service (one note per call):
// the credentials, the taker, up to three service items, the totals and the Simples Nacional
// block, every element typed xsi:type="xsd:string" and always written. In homologation the
// fixed test identities stand for the municipality and the issuer. A note without service
// items cannot be written: GerarXml returns false with an alert and produces no RPS.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace webfisco {
// The test identities of the homologation service: the municipality and the two issuers (one
// optant of the Simples Nacional, one not).
inline constexpr const char* kCnpjPrefeituraTeste = "00.000.000/0001-91";
inline constexpr const char* kCnpjOptanteTeste = "11.111.111/0001-11";
inline constexpr const char* kCnpjNaoOptanteTeste = "22.222.222/0001-22";
// The alert (and the emission's error) of a note without service items.
inline constexpr const char* kCodigoSemItens = "X130";
inline constexpr const char* kSemItens = "Nenhum item de serviço informado.";
// "<ANome xsi:type="xsd:string">" + AValor escaped + "</ANome>".
std::string Campo(const std::string& ANome, const std::string& AValor);
// "DD/MM/YYYY".
std::string DataBR(const TDateTime& AData);
// The root of a message: ANome declaring xsi and xsd around AConteudo.
std::string Mensagem(const std::string& ANome, const std::string& AConteudo);
}  // namespace webfisco

class TNFSeW_WebFisco : public TNFSeWClass {
 public:
  TNFSeW_WebFisco(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_WebFisco"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  void Tipado(std::unique_ptr<TZUZaXmlNode> ACampo);
  void Texto(const std::string& ATag, int AMax, const std::string& AValor);
  void Valor(const std::string& ATag, int AMax, const TDecimal& AValor);
  TZUZaXmlNode* FRaiz = nullptr;
};
