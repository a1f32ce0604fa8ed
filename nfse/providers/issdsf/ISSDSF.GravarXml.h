#pragma once
// TNFSeW_ISSDSF: one TNFSe as the DSF layout's RPS element (no namespace, Id="Rps_<number>"),
// its first child the lower-case SHA-1 of the note's digest string. The same writer serves Siat.
// Besides it, the two fixed-layout strings of the layout: the digest string (94 characters) and
// the signature string (95) the provider signs into the note's Assinatura. The writer never
// fails: missing or oversized values become alerts.

#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace issdsf {
// The codes of the layout (empty for a value the layout does not know).
std::string SituacaoRps(TStatusRPS t);
std::string TipoRecolhimento(TnfseSituacaoTributaria t);
std::string Retido(TnfseSituacaoTributaria t);
std::string TipoDeducao(TTipoDeducao t);
// Area code and number of a phone: 11 digits give 3 + 8, 10 digits 2 + 8, else "" + last 8.
void Telefone(const std::string& ATelefone, std::string& ADDD, std::string& ANumero);
// The CNAE right-padded with "0" to 9 characters, cut to 9.
std::string Atividade(const std::string& ACnae);
// The SIAFI code of an IBGE code text (0 when it is no number).
std::string Siafi(const std::string& AIbge);
// The digest string, with the taxation code the provider gives the note's Tributacao.
std::string CadeiaResumo(const TNFSe& ANFSe, const std::string& ATributacao);
// The signature string (the bytes the note's Assinatura signs, before the code page).
std::string CadeiaAssinatura(const TNFSe& ANFSe);
// Lower-case hexadecimal SHA-1 of the text in code page 1252.
std::string Sha1Hexa(const std::string& ATexto);
}  // namespace issdsf

class TNFSeW_ISSDSF : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  std::string NomeClasse() const override { return "TNFSeW_ISSDSF"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Texto(const std::string& ATag, int AMin, int AMax, int AOcorr, const std::string& AValor,
           const std::string& AId = "#1");
  No Dec(const std::string& ATag, TZUZaTipoCampo ATipo, int AMin, int AMax, int AOcorr,
         const TDecimal& AValor, const std::string& AId = "#1");
  No Deducoes();
  No Itens();
};

// Siat writes the layout as it is.
class TNFSeW_Siat final : public TNFSeW_ISSDSF {
 public:
  using TNFSeW_ISSDSF::TNFSeW_ISSDSF;
};
