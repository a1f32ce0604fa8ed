#pragma once
// TDistribuicaoDFe: the national distribution of the CT-e documents and events in which a CNPJ or
// CPF is a party (taker, sender, receiver...): everything after a last NSU, or one NSU. It always
// asks the national environment ("AN", version 1.00), with the "cteCabecMsg" header in layouts
// 2.00 and 3.00 and none in 4.00. Executar is true for 137 (nothing new) and 138 (documents
// found); any other status returns false with the reply's reason in Msg, the reply staying
// readable in retDistDFeInt.
//
// Each processed CT-e (cteProc, cteOSProc, GTVeProc) is named "<key>-cte.xml" and each processed
// event "<Id digits>-procEventoCTe.xml", listed in ListaArqs and saved in the download folders
// when saving is on; summaries are neither named nor saved. A name is built only from a 44-digit
// key whose check digit holds (and, for an event, an Id of "ID", six digits, that key and its
// sequence): a document carrying anything else gets no name and no file, and its refusal is
// listed in Recusados. The signature of every named document is checked when it is stored; the
// outcome is kept in Documentos, so a document whose signature fails is never taken for good.

#include <memory>
#include <string>
#include <vector>

#include "cte/component/ZUZaCTeDocumentoRecebido.h"
#include "cte/component/ZUZaCTeWebServices.h"
#include "dfe/xml/pcnRetDistDFeInt.h"

namespace cte {

class TDistribuicaoDFe : public TCTeWebService {
 public:
  explicit TDistribuicaoDFe(TZUZaCTe* AOwner);
  std::string NomeClasse() const override { return "TDistribuicaoDFe"; }
  void Clear() override;

  int cUFAutor = 0;
  std::string CNPJCPF;
  std::string ultNSU;
  std::string NSU;
  std::string chCTe;

  const std::string& NomeArq() const { return FNomeArq; }
  const std::vector<std::string>& ListaArqs() const { return FListaArqs; }
  const std::vector<TDocumentoRecebido>& Documentos() const { return FDocumentos; }
  // One line per document refused a name: its NSU and why.
  const std::vector<std::string>& Recusados() const { return FRecusados; }
  TRetDistDFeInt& retDistDFeInt() const { return *FretDistDFeInt; }

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoLog() override;
  std::string TextoErro(const std::exception& E) override;

 private:
  std::string NomeDoDocumento(const TdocZipCollectionItem& d) const;

  std::string FNomeArq;
  std::vector<std::string> FListaArqs;
  std::vector<TDocumentoRecebido> FDocumentos;
  std::vector<std::string> FRecusados;
  std::unique_ptr<TRetDistDFeInt> FretDistDFeInt;
};

}  // namespace cte
