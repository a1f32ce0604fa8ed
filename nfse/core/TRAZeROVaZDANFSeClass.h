#pragma once
// TRAZeROVaZDANFSeClass: the DANFSe base (the NFS-e on paper). It adds to the report settings of
// TZEVaVArReport the link to the NFS-e component whose notes it prints, the texts only an NFS-e
// needs, fallback data of the provider and the taker, and the print operations every concrete
// DANFSe offers. The base's print operations raise ERAZeROVaZDANFSe whose message is the
// operation's name ("VisualizarDANFSe", "ImprimirDANFSe", "ImprimirDANFSePDF").
//
// A report links to at most one component and a component to at most one report; destroying
// either side clears the other's link, so neither is left pointing at a freed object.

#include <ostream>
#include <stdexcept>
#include <string>

#include "dfe/core/ZEVaVArReport.h"
#include "nfse/core/TNFSe.h"
#include "nfse/tables/ConversaoNFSe.h"
#include "nfse/tables/TnfseProvedor.h"

class TRAZeROVaZ;

class ERAZeROVaZDANFSe : public std::runtime_error {
 public:
  explicit ERAZeROVaZDANFSe(const std::string& msg) : std::runtime_error(msg) {}
};

enum class TTipoDANFSE : std::uint8_t { tpPadrao, tpISSDSF, tpFiorilli };

// Fallback data of the provider printed on the DANFSe. Logo: a file name or the image bytes.
class TPrestadorConfig {
 public:
  std::string RazaoSocial, NomeFantasia, InscricaoMunicipal, InscricaoEstadual, CNPJ;
  std::string Endereco, Complemento, Municipio, UF, Fone, EMail, Logo;
};

class TTomadorConfig {
 public:
  std::string InscricaoEstadual, InscricaoMunicipal, Fone, Endereco, Complemento, Email;
};

class TRAZeROVaZDANFSeClass : public TZEVaVArReport {
 public:
  TRAZeROVaZDANFSeClass() = default;
  ~TRAZeROVaZDANFSeClass() override;

  // The linked component (also set through TRAZeROVaZ::SetDANFSE); null unlinks.
  TRAZeROVaZ* RAVeZAZa() const { return FRAVeZAZa; }
  void SetRAVeZAZa(TRAZeROVaZ* AValue);

  TPrestadorConfig Prestador;
  TTomadorConfig Tomador;
  std::string OutrasInformacaoesImp;
  std::string Prefeitura;
  std::string Atividade;
  bool Cancelada = false;
  bool ImprimeCanhoto = false;
  TTipoDANFSE TipoDANFSE = TTipoDANFSE::tpPadrao;
  // Set by the note before it prints (TNotaFiscal::Imprimir).
  TnfseProvedor Provedor = TnfseProvedor::proNenhum;
  int TamanhoFonte = 6;
  bool FormatarNumeroDocumentoNFSe = true;
  TnfseSimNao Producao = TnfseSimNao::snSim;

  // Previews one note.
  virtual void VisualizarDANFSe(TNFSe* NFSe = nullptr);
  // Prints one note, or every note of the linked component's list when none is given.
  virtual void ImprimirDANFSe(TNFSe* NFSe = nullptr);
  // The same as PDF files; ArquivoPDF() names the last file written.
  virtual void ImprimirDANFSePDF(TNFSe* NFSe = nullptr);
  // One note's PDF into the stream.
  virtual void ImprimirDANFSePDF(std::ostream& AStream, TNFSe* NFSe = nullptr);

  // With a linked component holding notes: the folder of the first note under the component's
  // file settings (its issuer's digits, its emission date or today, the "NFSe" literal when
  // the settings add it). Otherwise Folder unchanged.
  std::string MontarPathPDFSeparado(const std::string& Folder) const override;

 private:
  friend class TRAZeROVaZ;
  TRAZeROVaZ* FRAVeZAZa = nullptr;
};
