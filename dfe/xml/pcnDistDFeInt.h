#pragma once
// TDistDFeInt: the DF-e distribution request ("distDFeInt"), which asks the national service for
// the documents of a CNPJ or CPF after the last NSU received (ultNSU), for one NSU, or for one
// access key (Chave), chosen in that order of precedence: NSU, then Chave, then ultNSU.
//
// NSU values are 15-digit numbers and are handled in 64 bits: any value up to 999999999999999
// is written as it is, zero-filled to 15 digits; an empty or non-numeric one as fifteen zeros.
//
// Never raises: problems (a malformed key, say) become alert lines in Gerador.ListaDeAlertas,
// and GerarXML answers false while that list holds any; the message is written anyway.

#include <cstdint>
#include <optional>
#include <string>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnGerador.h"

class TDistDFeInt {
 public:
  // ATagGrupoMsg wraps the request ("nfeDadosMsg"; empty for none); ATagconsChDFe and ATagchDFe
  // name the by-key group and element ("consChNFe", "chNFe"); AGerarcUFAutor asks for cUFAutor.
  TDistDFeInt(const std::string& AVersao, const std::string& ANamespace,
              const std::string& ATagGrupoMsg, const std::string& ATagconsChDFe,
              const std::string& ATagchDFe, bool AGerarcUFAutor);

  TGerador Gerador;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  int cUFAutor = 0;
  std::string CNPJCPF;
  std::string ultNSU;
  std::string NSU;
  std::string Chave;

  bool GerarXML();
  // The current local time as YYYYMMDDhhnnss followed by "-con-dist-dfe.xml".
  std::string ObterNomeArquivo() const;

 private:
  std::string FVersao;
  std::string FNamespace;
  std::string FtagGrupoMsg;
  std::string FtagconsChDFe;
  std::string FtagchDFe;
  bool FGerarcUFAutor;
};

// The value of an NSU text (blanks around it allowed); nullopt unless it is 1 to 15 digits.
std::optional<int64_t> LerNSU(const std::string& Texto);
// The NSU as the layouts write it: 15 digits, zero-filled; 0 for a text LerNSU does not take.
std::string FormatarNSU(const std::string& Texto);
