#pragma once
// TNFSeR_Siappa: Siappa's RPS record (its document element "Sdt_ws_001_in_gera_nfse_token") or
// a stored note (a document holding "cabecalho" and "Detalhes_NFS_e" > "Reg_NFS_E") into a
// TNFSe. The RPS is read back without its credentials, which the note never keeps.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_Siappa : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_Siappa"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  bool LerXmlRps(No ARaiz);
  bool LerXmlNfse(No ARaiz);
  void LerTomador(No ARegistro);
};
