#pragma once
// The national CT-e distribution by last NSU ("cteDistDFeInteresse", version 1.00, header
// "cteCabecMsg" of layout 3.00), made on an NF-e component that carries the certificate, the
// TLS settings and the folders of the received CT-e. It stands in until the CT-e component
// offers its own distribution service; the received-document run reaches it only through
// IDistribuicaoCTe (uconsultadfe.h).
//
// Each complete CT-e of a reply (cteProc, cteOSProc, GTVeProc) is saved in the download folder
// as "<key>-cte.xml", named only from a 44-digit key whose check digit holds; other documents
// are not saved. Executar is true for 137 and 138, and raises the reply's reason otherwise, the
// decoded reply staying readable.

#include <memory>
#include <string>

#include "dfe/xml/pcnRetDistDFeInt.h"
#include "nfe/component/ZUZaNFeWebServices.h"

namespace recebidos_interno {

class TDistribuicaoCTeNacional : public TNFeWebService {
 public:
  explicit TDistribuicaoCTeNacional(TZUZaNFe* AOwner);
  std::string NomeClasse() const override { return "TDistribuicaoCTeNacional"; }
  void Clear() override;

  // The service's address (the environment's national address by default).
  std::string URLServico;
  int cUFAutor = 0;
  std::string CNPJCPF;
  std::string ultNSU;
  std::string PathDownload;

  TRetDistDFeInt& retDistDFeInt() const { return *FretDistDFeInt; }

  static constexpr const char* kURLProducao =
      "https://www1.cte.fazenda.gov.br/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx";
  static constexpr const char* kURLHomologacao =
      "https://hom1.cte.fazenda.gov.br/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx";

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarVersaoDadosSoap() override;
  std::string TextoErro(const std::exception& E) override;

 private:
  std::unique_ptr<TRetDistDFeInt> FretDistDFeInt;
};

}  // namespace recebidos_interno
