#pragma once
// TConfiguracoesNFe: the settings of the NF-e component. It is the DF-e settings root with two
// parts of its own — TGeralConfNFe (model, layout version, the NFC-e security code and QR-code
// version, writer switches) and TArquivosConfNFe (folders of notes, events and voidings) — and
// the INI section "NFe". The web-service part reads the built-in address table
// "ZUZaNFeServicos".
//
// Promises: the CSC is a secret and is never written to the INI (LerIni still takes a plain
// "CSC" key when one is there). IdCSC always holds six digits. Nothing here raises except the
// file-system errors GetPath passes on.

#include <memory>
#include <string>

#include "dfe/core/ZEVaVArConfiguracoes.h"
#include "nfe/model/pcnConversaoNFe.h"

class TConfiguracoesNFe;

class TGeralConfNFe : public TGeralConf {
 public:
  explicit TGeralConfNFe(TConfiguracoes* AOwner);

  void Assign(const TGeralConfNFe& Source);
  using TGeralConf::Assign;
  void GravarIni(TIniFile& AIni) const override;
  void LerIni(const TIniFile& AIni) override;

  TpcnModeloDF ModeloDF() const { return FModeloDF; }
  void SetModeloDF(TpcnModeloDF AValue);
  int ModeloDFCodigo() const { return FModeloDFCodigo; }  // 55 or 65
  TpcnVersaoDF VersaoDF() const { return FVersaoDF; }
  void SetVersaoDF(TpcnVersaoDF AValue) { FVersaoDF = AValue; }
  bool AtualizarXMLCancelado() const { return FAtualizarXMLCancelado; }
  void SetAtualizarXMLCancelado(bool AValue) { FAtualizarXMLCancelado = AValue; }
  const std::string& IdCSC() const { return FIdCSC; }
  // Read as an integer (0 when it is not one) and kept as six digits.
  void SetIdCSC(const std::string& AValue);
  const std::string& CSC() const { return FCSC; }
  void SetCSC(const std::string& AValue);  // trimmed
  TpcnVersaoQrCode VersaoQRCode() const { return FVersaoQRCode; }
  void SetVersaoQRCode(TpcnVersaoQrCode AValue) { FVersaoQRCode = AValue; }
  bool CamposFatObrigatorios() const { return FCamposFatObrigatorios; }
  void SetCamposFatObrigatorios(bool AValue) { FCamposFatObrigatorios = AValue; }
  // How the receipt replies' reasons are kept. Off (the main program): a 302 protocol reads
  // "Uso Denegado: Irregularidade fiscal do destinatario" and a merged protocol's xMotivo and
  // xMsg lose their accents. On (Lumeport): both are kept exactly as SEFAZ sent them.
  bool MotivoComoRecebido() const { return FMotivoComoRecebido; }
  void SetMotivoComoRecebido(bool AValue) { FMotivoComoRecebido = AValue; }
  TForcarGeracaoTag ForcarGerarTagRejeicao938() const { return FForcarGerarTagRejeicao938; }
  void SetForcarGerarTagRejeicao938(TForcarGeracaoTag AValue) {
    FForcarGerarTagRejeicao938 = AValue;
  }
  TForcarGeracaoTag ForcarGerarTagRejeicao906() const { return FForcarGerarTagRejeicao906; }
  void SetForcarGerarTagRejeicao906(TForcarGeracaoTag AValue) {
    FForcarGerarTagRejeicao906 = AValue;
  }

 private:
  TpcnModeloDF FModeloDF = TpcnModeloDF::moNFe;
  int FModeloDFCodigo = 55;
  TpcnVersaoDF FVersaoDF = TpcnVersaoDF::ve400;
  bool FAtualizarXMLCancelado = false;
  std::string FIdCSC;
  std::string FCSC;
  TpcnVersaoQrCode FVersaoQRCode = TpcnVersaoQrCode::veqr200;
  bool FCamposFatObrigatorios = true;
  bool FMotivoComoRecebido = false;
  TForcarGeracaoTag FForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
  TForcarGeracaoTag FForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtNunca;
};

class TArquivosConfNFe : public TArquivosConf {
 public:
  explicit TArquivosConfNFe(TConfiguracoes* AOwner);

  void Assign(const TArquivosConfNFe& Source);
  using TArquivosConf::Assign;
  void GravarIni(TIniFile& AIni) const override;
  void LerIni(const TIniFile& AIni) override;

  // Folder of a note: PathNFe (or PathSalvar) with the configured sub-folders; Modelo 0 takes
  // the owner's model name, 55 "NFe", 65 "NFCe", anything else none.
  std::string GetPathNFe(TDateTime Data = TDateTime(), const std::string& CNPJ = "",
                         const std::string& IE = "", int Modelo = 0);
  // Folder of an event: PathEvento with the literal "Evento", plus the event's short name when
  // AdicionarLiteral is on; created when missing.
  std::string GetPathEvento(TpcnTpEvento tipoEvento, const std::string& CNPJ = "",
                            const std::string& IE = "", TDateTime Data = TDateTime());
  std::string GetPathInu(const std::string& CNPJ = "", const std::string& IE = "");

  bool EmissaoPathNFe() const { return FEmissaoPathNFe; }
  void SetEmissaoPathNFe(bool AValue) { FEmissaoPathNFe = AValue; }
  bool SalvarEvento() const { return FSalvarEvento; }
  void SetSalvarEvento(bool AValue) { FSalvarEvento = AValue; }
  bool SalvarApenasNFeProcessadas() const { return FSalvarApenasNFeProcessadas; }
  void SetSalvarApenasNFeProcessadas(bool AValue) { FSalvarApenasNFeProcessadas = AValue; }
  bool NormatizarMunicipios() const { return FNormatizarMunicipios; }
  void SetNormatizarMunicipios(bool AValue) { FNormatizarMunicipios = AValue; }
  const std::string& PathNFe() const { return FPathNFe; }
  void SetPathNFe(const std::string& AValue) { FPathNFe = AValue; }
  const std::string& PathInu() const { return FPathInu; }
  void SetPathInu(const std::string& AValue) { FPathInu = AValue; }
  const std::string& PathEvento() const { return FPathEvento; }
  void SetPathEvento(const std::string& AValue) { FPathEvento = AValue; }
  const std::string& PathArquivoMunicipios() const { return FPathArquivoMunicipios; }
  void SetPathArquivoMunicipios(const std::string& AValue) { FPathArquivoMunicipios = AValue; }

 private:
  bool FEmissaoPathNFe = false;
  bool FSalvarEvento = false;
  bool FSalvarApenasNFeProcessadas = false;
  bool FNormatizarMunicipios = false;
  std::string FPathNFe, FPathInu, FPathEvento, FPathArquivoMunicipios;
};

class TConfiguracoesNFe : public TConfiguracoes {
 public:
  explicit TConfiguracoesNFe(TZEVaVAr* AOwner);

  // Copies the five parts with the NF-e settings of Geral and Arquivos.
  void Assign(const TConfiguracoesNFe& Source);
  using TConfiguracoes::Assign;

  TGeralConfNFe& Geral() const { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }
  TArquivosConfNFe& Arquivos() const {
    return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos());
  }

 protected:
  std::unique_ptr<TGeralConf> CriarGeral() override;
  std::unique_ptr<TWebServicesConf> CriarWebServices() override;
  std::unique_ptr<TArquivosConf> CriarArquivos() override;
};
