#include "nfse/core/TNotasFiscais.h"

#include "nfse/core/TRAZeROVaZ.h"

namespace {

IRAZeROVaZProvider& ProviderDe(TRAZeROVaZ& comp) {
  if (!comp.Provider()) throw ERAVeZAZaException("Nenhum provedor selecionado");
  return *comp.Provider();
}

}  // namespace

bool TNotaFiscal::LerXML(const std::string& AXML) {
  IRAZeROVaZProvider& p = ProviderDe(*FRAVeZAZa);
  TtpXML tipo = TtpXML::txmlRPS;
  std::string tratado;
  bool ok = p.LerXML(AXML, FNFSe, tipo, tratado);
  switch (tipo) {
    case TtpXML::txmlNFSe:
      FXmlNfse = tratado;
      break;
    case TtpXML::txmlEspelho:
      FXmlEspelho = tratado;
      break;
    default:
      FXmlRps = tratado;
  }
  return ok;
}

void TNotaFiscal::SetXmlNfse(const std::string& AValue) {
  LerXML(AValue);
  FXmlNfse = AValue;
}

std::string TNotaFiscal::GerarXML() {
  IRAZeROVaZProvider& p = ProviderDe(*FRAVeZAZa);
  p.GerarXml(FNFSe, FXmlRps, FAlertas);
  return FXmlRps;
}

void TNotaFiscal::PrepararDANFSe() {
  TRAZeROVaZDANFSeClass* d = FRAVeZAZa->DANFSE();
  if (!d) throw ERAVeZAZaException("Componente DANFSE não associado.");
  d->Provedor = FRAVeZAZa->Configuracoes().Geral().Provedor();
  d->Producao = FRAVeZAZa->Configuracoes().WebServices().AmbienteCodigo() == 1 ? TnfseSimNao::snSim
                                                                               : TnfseSimNao::snNao;
}

void TNotaFiscal::Imprimir() {
  PrepararDANFSe();
  FRAVeZAZa->DANFSE()->ImprimirDANFSe(&FNFSe);
}

void TNotaFiscal::ImprimirPDF() {
  PrepararDANFSe();
  FRAVeZAZa->DANFSE()->ImprimirDANFSePDF(&FNFSe);
}

void TNotasFiscais::GerarNFSe() {
  for (TNotaFiscal& n : *this) n.GerarXML();
}
