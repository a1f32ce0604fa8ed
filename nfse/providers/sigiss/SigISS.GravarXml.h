#pragma once
// TNFSeW_SigISS (layout 1.00) and TNFSeW_SigISS103 (layout 1.03): one TNFSe as SigISS's
// "GerarNota" in "urn:sigiss_ws", holding one "DescricaoRps" with the issuer's registration,
// CNPJ and web-service password (layout 1.03 also the user's CPF), the service, the taker and
// the RPS. Values are written with a decimal comma. NFSe.InfID.ID is the last 15 characters of
// zeros, the RPS number's digits and its series. Bad values become alerts.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace sigiss {
inline constexpr const char* kNameSpace = "urn:sigiss_ws";
}  // namespace sigiss

class TNFSeW_SigISS : public TNFSeWClass {
 public:
  TNFSeW_SigISS(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_SigISS"; }
  bool GerarXml() override;

 protected:
  using No = std::unique_ptr<TZUZaXmlNode>;
  virtual No GerarDescricaoRps();
  No Texto(const std::string& ATag, int AMax, int AOcorr, const std::string& AValor,
           const std::string& ADescricao = "");
  No Valor(TZUZaTipoCampo ATipo, const std::string& ATag, int AOcorr, const TDecimal& AValor);
  // DescricaoRps with the issuer's ccm and cnpj.
  No IniciarDescricaoRps();
  // tomador_tipo to tomador_fone (tomador_fantasia only on layout 1.00).
  void GerarTomador(TZUZaXmlNode& d, bool AFantasia);
  // rps_num to rps_ano.
  void GerarIdentificacaoRps(TZUZaXmlNode& d);
  // senha: the password; its alerts never carry it.
  No GerarSenha();
  // "dd", "MM" or "yyyy" of DataEmissaoRps; empty without a date.
  std::string ParteData(char AParte);
};

class TNFSeW_SigISS103 : public TNFSeW_SigISS {
 public:
  using TNFSeW_SigISS::TNFSeW_SigISS;
  std::string NomeClasse() const override { return "TNFSeW_SigISS103"; }

 protected:
  No GerarDescricaoRps() override;
};
