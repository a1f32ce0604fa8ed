#include "nfse/core/TNFSeWClass.h"

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TNFSeRClass.h"
#include "platform/ZUZaUtil.h"

TNFSeWClass::TNFSeWClass(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
    : FpAOwner(std::move(AOwner)), FNFSe(&ANFSe) {
  DefinirRegrasEscrita();
}

void TNFSeWClass::DefinirRegrasEscrita() {
  FormatoEmissao = TZUZaTipoCampo::tcDatHor;
  FormatoCompetencia = TZUZaTipoCampo::tcDatHor;
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacao;
  FormatoAliq = TZUZaTipoCampo::tcDe4;
  DivAliq100 = false;
  NrMinExigISS = 1;
  NrMaxExigISS = 1;
  NrOcorrItemListaServico = 1;
  GerarIDRps = false;
  GerarNSRps = true;
}

bool TNFSeWClass::GerarXml() {
  throw EZEVaVArException(NomeClasse() + ".GerarXml, não implementado");
}

std::string TNFSeWClass::ObterNomeArquivo() { return SomenteNumeros(FNFSe->InfID.ID) + ".xml"; }

std::string TNFSeWClass::ConteudoTxt() const {
  std::string r;
  for (const std::string& l : FConteudoTxt) r += l + "\r\n";
  return r;
}

bool TNFSeRClass::LerXml() { throw EZEVaVArException(NomeClasse() + ".LerXml, não implementado"); }
