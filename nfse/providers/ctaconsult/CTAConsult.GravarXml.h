#pragma once
// TNFSeW_CTAConsult: one TNFSe as CTAConsult's RPS: "nfse" holding the provider, the taker (only
// "tomadorIdentificado" 2 without CPF/CNPJ), the intermediary when it has one, the activity, the
// deduction and the note's detail (items, totals, federal taxes). Item quantities keep their
// fractions (1.5 stays 1.5). The lot around it is the provider's. Bad values become alerts; the
// writer raises nothing of its own.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

class TNFSeW_CTAConsult : public TNFSeWClass {
 public:
  TNFSeW_CTAConsult(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_CTAConsult"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Texto(const std::string& ATag, int AMin, int AMax, int AOcorr, const std::string& AValor);
  No Decimal(TZUZaTipoCampo ATipo, const std::string& ATag, int AMax, const TDecimal& AValor);
  // tipoPessoa and cnpj or cpf of a document.
  void Documento(TZUZaXmlNode& AGrupo, const std::string& ACpfCnpj);
  No Endereco(const TEndereco& AEndereco);
  No Pessoa(const std::string& AGrupo, const TIdentificacao& AId, const std::string& ARazao,
            const TEndereco& AEndereco, const TContato& AContato);
};
