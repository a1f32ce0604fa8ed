/*
 * Keeps the two-way link between a report and its component consistent, raises for each print
 * operation a derived class does not override, and derives the separate-PDF folder from the linked
 * component's first note.
 */
#include "nfse/core/TRAZeROVaZDANFSeClass.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "platform/ZUZaUtil.h"

TRAZeROVaZDANFSeClass::~TRAZeROVaZDANFSeClass() {
  if (FRAVeZAZa) FRAVeZAZa->SetDANFSE(nullptr);
}

void TRAZeROVaZDANFSeClass::SetRAVeZAZa(TRAZeROVaZ* AValue) {
  if (AValue == FRAVeZAZa) return;
  // The old component lets go before the new one takes the report. FRAVeZAZa is not assigned here;
  // the change goes through SetDANFSE.
  if (FRAVeZAZa) FRAVeZAZa->SetDANFSE(nullptr);
  if (AValue) AValue->SetDANFSE(this);
}

void TRAZeROVaZDANFSeClass::VisualizarDANFSe(TNFSe*) { throw ERAZeROVaZDANFSe("VisualizarDANFSe"); }
void TRAZeROVaZDANFSeClass::ImprimirDANFSe(TNFSe*) { throw ERAZeROVaZDANFSe("ImprimirDANFSe"); }
void TRAZeROVaZDANFSeClass::ImprimirDANFSePDF(TNFSe*) {
  throw ERAZeROVaZDANFSe("ImprimirDANFSePDF");
}
void TRAZeROVaZDANFSeClass::ImprimirDANFSePDF(std::ostream&, TNFSe*) {
  throw ERAZeROVaZDANFSe("ImprimirDANFSePDF");
}

std::string TRAZeROVaZDANFSeClass::MontarPathPDFSeparado(const std::string& Folder) const {
  if (!FRAVeZAZa || FRAVeZAZa->NotasFiscais().Count() == 0) return Folder;
  const TNFSe& n = FRAVeZAZa->NotasFiscais()[0].NFSe();
  TArquivosConfNFSe& a = FRAVeZAZa->Configuracoes().Arquivos();
  TDateTime data = a.EmissaoPathNFSe ? n.DataEmissao : TDateTime::Now();  // machine clock: a folder
  std::string literal = a.AdicionarLiteral() ? FRAVeZAZa->GetNomeModeloDFe() : "";
  const TIdentificacao& p = n.Prestador.IdentificacaoPrestador;
  // Punctuation is dropped first, so 12.345.678/0001-95 reaches GetPath as 12345678000195.
  return a.GetPath(Folder, literal, SomenteNumeros(p.CpfCnpj), SomenteNumeros(p.InscricaoEstadual),
                   data);
}
