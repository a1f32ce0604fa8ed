#pragma once
// Fiorilli: the ABRASF 2 message unescaped in the operation element, followed by the issuer's
// web-service user and password (escaped; the saved copies carry the password masked, and they
// never travel without TLS); "\s\n" as the line-break marker; the batch number in plain
// decimal form; the version attributes those of the city's layout.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasf2descricao/Descricao.Comum.h"
#include "nfse/providers/abrasf2descricao/Descricao.GravarXml.h"
#include "nfse/providers/abrasf2descricao/Descricao.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

namespace fiorilli {
// The line-break marker its services read (backslash, s, backslash, n).
inline constexpr const char* kQuebra = "\\s\\n";
// The text without the blanks, tabs and line breaks that stand alone between two tags.
std::string SemBrancosEntreTags(const std::string& ATexto);
}  // namespace fiorilli

class TRAZeROVaZWebserviceFiorilli200
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  TRAZeROVaZWebserviceFiorilli200(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL);
  // "<username>user</username><password>password</password>", both escaped.
  std::string DadosUsuario() const;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  // The credentials go right before the end tag of the operation element.
  std::string MontarCorpoRequisicao(const std::string& AMensagem, const std::string& ASoapAction,
                                    const std::vector<std::string>& ANameSpaces,
                                    const std::string& ACabecalho) override;
  // Carriage-return entities and line feeds inside texts become "\s\n"; then one level of
  // escape, the namespace prefixes and the other line breaks go. The text stays UTF-8.
  std::string TratarXmlRetornado(const std::string& ARetorno) override;
};

class TRAVeZAZaProviderFiorilli200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Fiorilli200, TNFSeR_Fiorilli200,
                             TRAZeROVaZWebserviceFiorilli200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;

 protected:
  // The batch number trimmed and in plain decimal form (0 when it is no number).
  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
};

// Registers proFiorilli, every version.
void RegistrarProvedorFiorilli();
