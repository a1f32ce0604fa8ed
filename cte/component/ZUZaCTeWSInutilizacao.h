#pragma once
// The CT-e number voiding and the taxpayer-register query.
//
// TCTeInutilizacao voids a range of numbers of one model and series. The justification is
// checked when set (trimmed; empty or shorter than 15 characters raises). A request whose
// generation gave alerts (a field longer than its width, a final number below the initial one,
// an invalid CNPJ or state) is refused before it is signed, with the alerts as the message. An
// answer 102 (voided) or 682 (the range was voided before) writes the processed voiding file
// procInutCTe (the signed request and the answer) as NomeArquivo; Executar is true only for 102.
// Either answer also becomes the voiding the component's DACTE prints (FonteDACTE().Inutilizacao);
// a new voiding forgets the previous one before anything is sent.
//
// TCTeConsultaCadastro asks a state's register for one taxpayer by IE, CNPJ or CPF (setting one
// empties the other two), with the NF-e register message in an envelope of its own without a SOAP
// header; the records stay in RetConsCad. True for 111 and 112. For MT in layouts 3.00 and 4.00
// the message goes under "consultaCadastro" wrapped once in "nfeDadosMsg", as that state reads it.

#include <memory>
#include <string>

#include "cte/component/ZUZaCTeWebServices.h"
#include "dfe/core/ZEVaVArFalhaEnvio.h"
#include "dfe/xml/pcnRetConsCad.h"

namespace cte {

class TRetInutCTe;

// FalhaEnvio() tells a voiding whose answer was lost (sent again, SEFAZ answers 682 with the
// first protocol) from one that never left.
class TCTeInutilizacao : public TComFalhaEnvio<TCTeWebService> {
 public:
  explicit TCTeInutilizacao(TZUZaCTe* AOwner);
  std::string NomeClasse() const override { return "TCTeInutilizacao"; }
  void Clear() override;

  std::string ID;
  std::string Protocolo;
  int Modelo = 57;
  int Serie = 0;
  std::string CNPJ;
  int Ano = 0;
  int NumeroInicial = 0;
  int NumeroFinal = 0;
  const std::string& Justificativa() const { return FJustificativa; }
  void SetJustificativa(const std::string& AValue);

  std::string versao;
  TpcnTipoAmbiente TpAmb = TpcnTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TDateTime dhRecbto;
  std::string XML_procInutCTe;
  std::string NomeArquivo;

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoLog() override;
  std::string TextoErro(const std::exception& E) override;
  std::string CarimboArquivo() override;

 private:
  void GuardarParaImpressao(const TRetInutCTe& Ret);
  std::string FJustificativa;
};

class TCTeConsultaCadastro : public TCTeWebService {
 public:
  explicit TCTeConsultaCadastro(TZUZaCTe* AOwner);
  std::string NomeClasse() const override { return "TCTeConsultaCadastro"; }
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
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TDateTime DhCons;
  TRetConsCad& RetConsCad() const { return *FRetConsCad; }

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  void EncerrarServico() override;
  std::string TextoLog() override;

 private:
  bool MTEmbrulhado() const;
  std::string FIE, FCNPJ, FCPF;
  std::string FOldBodyElement;
  std::unique_ptr<TRetConsCad> FRetConsCad;
};

}  // namespace cte
