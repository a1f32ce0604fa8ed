#pragma once
// TDistribuicaoDFe: the national distribution of the documents of interest to a CNPJ or CPF —
// everything after a last NSU, one NSU, or one access key. Each document of the reply is named
// (resNFe, procNFe, resEvento, procEventoNFe), listed in ListaArqs and saved in the download
// folders when saving is on (events only with SalvarEvento). A file name is built only from the
// digits of a 44-digit access key whose check digit holds: a document carrying anything else is
// not named nor saved, its refusal is listed in Recusados, and the documents before and after it
// are handled as usual. Executar is true for 137 (nothing new) and 138 (documents found).

#include <string>
#include <utility>
#include <vector>

#include "dfe/xml/pcnRetDistDFeInt.h"
#include "nfe/component/ZUZaNFeWebServices.h"

class TDistribuicaoDFe : public TNFeWebService {
 public:
  explicit TDistribuicaoDFe(TZUZaNFe* AOwner);
  std::string NomeClasse() const override { return "TDistribuicaoDFe"; }
  void Clear() override;

  int cUFAutor = 0;
  std::string CNPJCPF;
  std::string ultNSU;
  std::string NSU;
  std::string chNFe;

  std::string NomeArq;
  std::vector<std::string> ListaArqs;
  // One line per document refused a name: its NSU and why.
  std::vector<std::string> Recusados;
  TRetDistDFeInt& retDistDFeInt() const { return *FretDistDFeInt; }

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoLog() override;
  std::string TextoErro(const std::exception& E) override;

 private:
  // The reply's documents in their files (path, text), in one pass after reading it.
  void GravarArquivosDaResposta(
      const std::vector<std::pair<std::string, const std::string*>>& arquivos);
  std::unique_ptr<TRetDistDFeInt> FretDistDFeInt;
};
