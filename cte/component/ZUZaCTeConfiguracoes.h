#pragma once
// TConfiguracoesCTe: the settings of the CT-e component. It is the DF-e settings root with two
// parts of its own — TGeralConfCTe (model and layout version) and TArquivosConfCTe (folders of
// documents, voidings and events, and the writer's municipality switch) — and the INI section
// "CTe". The web-service part reads the built-in address table "ZUZaCTeServicos".
//
// Promises: the certificate password and the CSRT never reach the INI in the clear (the DF-e
// settings' rule, kept by the inherited parts). Nothing here raises except the file-system
// errors GetPath passes on.

#include <memory>
#include <string>

#include "cte/model/pcteConversaoCTe.h"
#include "dfe/core/ZEVaVArConfiguracoes.h"

namespace cte {

class TGeralConfCTe : public TGeralConf {
 public:
  explicit TGeralConfCTe(TConfiguracoes* AOwner);

  void Assign(const TGeralConfCTe& Source);
  using TGeralConf::Assign;
  void GravarIni(TIniFile& AIni) const override;
  void LerIni(const TIniFile& AIni) override;

  TModeloCTe ModeloDF() const { return FModeloDF; }
  void SetModeloDF(TModeloCTe AValue);
  int ModeloDFCodigo() const { return FModeloDFCodigo; }  // 57, 67 or 64
  TVersaoCTe VersaoDF() const { return FVersaoDF; }
  void SetVersaoDF(TVersaoCTe AValue) { FVersaoDF = AValue; }

 private:
  TModeloCTe FModeloDF = TModeloCTe::moCTe;
  int FModeloDFCodigo = 57;
  TVersaoCTe FVersaoDF = TVersaoCTe::ve300;
};

class TArquivosConfCTe : public TArquivosConf {
 public:
  explicit TArquivosConfCTe(TConfiguracoes* AOwner);

  void Assign(const TArquivosConfCTe& Source);
  using TArquivosConf::Assign;
  void GravarIni(TIniFile& AIni) const override;
  void LerIni(const TIniFile& AIni) override;

  // Folder of a document: PathCTe (or PathSalvar) with the configured sub-folders; Modelo 0
  // takes the owner's model name, 57 "CTe", 64 "GTVe", 67 "CTeOS", anything else none.
  std::string GetPathCTe(TDateTime Data = TDateTime(), const std::string& CNPJ = "",
                         const std::string& IE = "", int Modelo = 0);
  // Folder of a voiding: always under the current date (a voiding has no document date).
  std::string GetPathInu(const std::string& CNPJ = "", const std::string& IE = "");
  // Folder of an event: PathEvento with the literal "Evento", plus the event's short name when
  // AdicionarLiteral is on; created when missing.
  std::string GetPathEvento(TpcnTpEvento tipoEvento, const std::string& CNPJ = "",
                            const std::string& IE = "", TDateTime Data = TDateTime());

  bool EmissaoPathCTe() const { return FEmissaoPathCTe; }
  void SetEmissaoPathCTe(bool AValue) { FEmissaoPathCTe = AValue; }
  bool SalvarApenasCTeProcessados() const { return FSalvarApenasCTeProcessados; }
  void SetSalvarApenasCTeProcessados(bool AValue) { FSalvarApenasCTeProcessados = AValue; }
  bool NormatizarMunicipios() const { return FNormatizarMunicipios; }
  void SetNormatizarMunicipios(bool AValue) { FNormatizarMunicipios = AValue; }
  const std::string& PathCTe() const { return FPathCTe; }
  void SetPathCTe(const std::string& AValue) { FPathCTe = AValue; }
  const std::string& PathInu() const { return FPathInu; }
  void SetPathInu(const std::string& AValue) { FPathInu = AValue; }
  const std::string& PathEvento() const { return FPathEvento; }
  void SetPathEvento(const std::string& AValue) { FPathEvento = AValue; }
  const std::string& PathArquivoMunicipios() const { return FPathArquivoMunicipios; }
  void SetPathArquivoMunicipios(const std::string& AValue) { FPathArquivoMunicipios = AValue; }

 private:
  bool FEmissaoPathCTe = false;
  bool FSalvarApenasCTeProcessados = false;
  bool FNormatizarMunicipios = false;
  std::string FPathCTe, FPathInu, FPathEvento, FPathArquivoMunicipios;
};

class TConfiguracoesCTe : public TConfiguracoes {
 public:
  explicit TConfiguracoesCTe(TZEVaVAr* AOwner);

  // Copies the five parts with the CT-e settings of Geral and Arquivos.
  void Assign(const TConfiguracoesCTe& Source);
  using TConfiguracoes::Assign;

  TGeralConfCTe& Geral() const { return static_cast<TGeralConfCTe&>(TConfiguracoes::Geral()); }
  TArquivosConfCTe& Arquivos() const {
    return static_cast<TArquivosConfCTe&>(TConfiguracoes::Arquivos());
  }

 protected:
  std::unique_ptr<TGeralConf> CriarGeral() override;
  std::unique_ptr<TWebServicesConf> CriarWebServices() override;
  std::unique_ptr<TArquivosConf> CriarArquivos() override;
};

}  // namespace cte
