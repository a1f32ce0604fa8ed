/*
 * Writes the admCscNFCe request field by field into Gerador, in layout order, and names the file
 * it is kept in.
 */
#include "nfe/component/pcnAdmCSCNFCe.h"

#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnConsCad.h"
#include "dfe/xml/pcnConsStatServ.h"

bool TAdmCSCNFCe::GerarXML() {
  using enum TpcnTipoCampo;
  TGerador& G = Gerador;
  G.ArquivoFormatoXML.clear();
  G.wGrupo(std::string("admCscNFCe xmlns=\"") + kNamespaceNFe + "\" versao=\"" + Versao + "\"");
  G.wCampo(tcStr, "AP03", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(tpAmb),
           "Identificação do Ambiente");
  G.wCampo(tcStr, "AP04", "indOp", 1, 1, 1, IndOperacaoParaCodigo(indOP), "Indicador de Operação");
  G.wCampo(tcStr, "AP05", "raizCNPJ", 8, 8, 1, raizCNPJ, "Raiz do CNPJ");
  if (indOP == TpcnIndOperacao::ioRevogaCSC) {
    G.wGrupo("dadosCsc");
    // Zeros on the left fill the six positions: 2 is written as 000002.
    G.wCampo(tcStr, "AP07", "idCsc", 6, 6, 1, IntParaTextoComZeros(idCsc, 6),
             "Identificador do CSC");
    G.wCampo(tcStr, "AP08", "codigoCsc", 16, 16, 1, codigoCsc, "Código do CSC");
    G.wGrupo("/dadosCsc");
  }
  G.wGrupo("/admCscNFCe");
  return G.ListaDeAlertas.empty();
}

// The stamp goes down to the second, so two requests made within the same second get the same
// name.
std::string TAdmCSCNFCe::ObterNomeArquivo() const {
  return CarimboNomeArquivo(TDateTime::Now()) + "-ped-csc.xml";  // machine clock: a file name
}
