#pragma once
// The taxpayer register query and the NFC-e CSC administration.
//
// TNFeConsultaCadastro asks a state's register for one taxpayer by IE, CNPJ or CPF (setting
// one empties the other two); the records stay in RetConsCad. True for 111 and 112. MT at
// layout 4.00 takes its own body element and a wrapped message, for that call only.
//
// TAdministrarCSCNFCe consults, creates or revokes the NFC-e security codes. The codes travel
// in the reply (and a revocation's in the request), so this call saves no request or reply
// file. True for 150 to 153.

#include <memory>
#include <string>

#include "dfe/xml/pcnRetConsCad.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "nfe/component/pcnRetAdmCSCNFCe.h"

class TNFeConsultaCadastro : public TNFeWebService {
 public:
  explicit TNFeConsultaCadastro(TZUZaNFe* AOwner);
  std::string NomeClasse() const override { return "TNFeConsultaCadastro"; }
  void Clear() override;

  std::string UF;
  const std::string& IE() const { return FIE; }
  const std::string& CNPJ() const { return FCNPJ; }
  const std::string& CPF() const { return FCPF; }
  void SetIE(const std::string& AValue);
  void SetCNPJ(const std::string& AValue);
  void SetCPF(const std::string& AValue);

  std::string versao;
  std::string verAplic;
  std::string xMotivo;
  int cStat = 0;
  int cUF = 0;
  TDateTime DhCons;
  TRetConsCad& RetConsCad() const { return *FRetConsCad; }

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  std::string MontarElementoUF() override;
  bool TratarResposta() override;
  std::string TextoLog() override;
  void EncerrarServico() override;

 private:
  std::string FIE, FCNPJ, FCPF;
  std::string FOldBodyElement;
  std::unique_ptr<TRetConsCad> FRetConsCad;
};

class TAdministrarCSCNFCe : public TNFeWebService {
 public:
  explicit TAdministrarCSCNFCe(TZUZaNFe* AOwner);
  std::string NomeClasse() const override { return "TAdministrarCSCNFCe"; }
  void Clear() override;

  std::string RaizCNPJ;
  TpcnIndOperacao indOP = TpcnIndOperacao::ioConsultaCSC;
  int idCsc = 0;
  std::string codigoCsc;
  TRetAdmCSCNFCe& retAdmCSCNFCe() const { return *FRetAdmCSCNFCe; }

 protected:
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoLog() override;
  std::string TextoErro(const std::exception& E) override;
  // The security codes are never written to disk in clear.
  void GravarRequisicao() override {}
  void GravarRetorno() override {}

 private:
  std::unique_ptr<TRetAdmCSCNFCe> FRetAdmCSCNFCe;
};
