/*
 * Adapts the ABRASF 1.00 writer and reader to two providers through a few overridden hooks; the
 * rest of the layout stays with the base classes.
 */
#include "nfse/providers/abrasfv1soap/BHISS.GravarXml.h"

#include "nfse/providers/abrasfv1soap/BHISS.LerXml.h"
#include "platform/ZUZaUtil.h"

void TNFSeW_BHISS::DefinirRegrasEscrita() {
  // Runs first, so that the values below have the last word over any the base sets.
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  NrOcorrCodPaisTomador = -1;
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  DivAliq100 = true;
}

TNFSeW_ABRASFv1::No TNFSeW_BHISS::EscreverIntermediarioServico() {
  const TDadosIntermediario& i = NFSe().Intermediario;
  // Either a name or a document number is enough for the group; with both empty no node is built.
  if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
  No in = CriarElemento("IntermediarioServico");
  No id = CriarElemento("IdentificacaoIntermediario");
  Anexar(*id, EscreverCpfCnpj(i.Identificacao.CpfCnpj));
  Anexar(*id, Texto("#50", "InscricaoMunicipal", 1, 15, 0, i.Identificacao.InscricaoMunicipal,
                    "Inscrição Municipal"));
  // Moving hands id to its parent, so it must be complete by here.
  Anexar(*in, std::move(id));
  Anexar(*in, Texto("#48", "RazaoSocial", 1, 115, 1, i.RazaoSocial, "Razão Social ou Nome"));
  return in;
}

void TNFSeW_CIGA::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  NrOcorrCodPaisTomador = -1;
}

std::string TNFSeR_BHISS::NormalizarEntidades(const std::string& ATexto) {
  // before the base's reading, which would keep the "&" as "&amp;"
  return TNFSeR_ABRASFv1::NormalizarEntidades(SubstituirTexto(ATexto, "&>", " "));
}
