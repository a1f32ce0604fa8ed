#pragma once
// TNFSeW_ISSSaoPaulo: one TNFSe as São Paulo's RPS document (<RPS> in the provider's namespace,
// its first child the Assinatura the provider computed beforehand), and the two fixed-layout
// strings that provider signs: the RPS string (86 characters, 102 with an intermediary) and the
// cancellation string (20). The writer never fails: missing or oversized values become alerts.

#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace isssaopaulo {
// The codes of the layout (empty for a value the layout does not know).
std::string TipoRps(TTipoRPS t);
std::string StatusRps(TStatusRPS t);
std::string Tributacao(TTipoTributacaoRPS t);
// "true"/"false" in the XML, "S"/"N" in the signature string.
std::string Retido(TnfseSituacaoTributaria t);
std::string RetidoAssinatura(TnfseSituacaoTributaria t);
// The rate as the fraction the layout carries: 5 -> "0.05", 2.5 -> "0.025", 0 -> "0".
std::string AliquotaFracao(const TDecimal& APercentual);
// The municipal registration as the layout carries it: its digits, "0" on the left to 8.
std::string Inscricao(const std::string& AInscMun);
// The service code: its digits, "0" on the left to 4 ("1.05" -> "0105").
std::string CodigoServico(const std::string& AItem);
// The note's RPS signature string (the bytes the Assinatura signs, before the code page).
std::string CadeiaAssinaturaRps(const TNFSe& ANFSe);
// The cancellation signature string of the issuer's registration and the note number.
std::string CadeiaAssinaturaCancelamento(const std::string& AInscMun, const std::string& ANumero);
}  // namespace isssaopaulo

class TNFSeW_ISSSaoPaulo : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  std::string NomeClasse() const override { return "TNFSeW_ISSSaoPaulo"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Texto(const std::string& ATag, int AMin, int AMax, int AOcorr, const std::string& AValor,
           const std::string& ADesc = "", const std::string& AId = "#1");
  No Dec(const std::string& ATag, TZUZaTipoCampo ATipo, int AMax, int AOcorr,
         const TDecimal& AValor);
  No Documento(const std::string& ATag, const std::string& ACpfCnpj);
  No EnderecoTomador();
};
