/*
 * Fills one made-up invoice and prints it to PDF through each template file given, dropping the
 * output. The invoice is built once and shared by the whole loop, while the printing component and
 * the output stream are made anew for each template. What remains afterwards is whatever the
 * printing itself keeps loaded in the process.
 */
#include "nfe/component/ZUZaNFeDANFeAquecimento.h"

#include <sstream>

#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/ZUZaNFeDANFeFonte.h"

namespace {

// An invoice with what the templates print: the parties, two items, totals, one instalment, the
// additional information. Its contents are never shown.
void PreencherNota(TNFe& n) {
  n.infNFe.SetVersao(4.0);
  n.infNFe.ID = "NFe35261211222333000181550010000000011000000019";
  n.Ide.cUF = 35;
  n.Ide.natOp = "VENDA DE MERCADORIA";
  n.Ide.modelo = 55;
  n.Ide.serie = 1;
  n.Ide.nNF = 1;
  n.Ide.dEmi = TDateTime::EncodeDateTime(2026, 12, 15, 10, 0, 0);
  n.Ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
  n.Emit.CNPJCPF = "11222333000181";
  n.Emit.xNome = "EMPRESA LTDA";
  n.Emit.EnderEmit.xLgr = "RUA";
  n.Emit.EnderEmit.xMun = "SAO PAULO";
  n.Emit.EnderEmit.UF = "SP";
  n.Dest.CNPJCPF = "11444777000161";
  n.Dest.xNome = "CLIENTE S.A.";
  n.Dest.EnderDest.xMun = "SAO PAULO";
  n.Dest.EnderDest.UF = "SP";
  // The figures agree with each other: 18% of 10 gives the 1.80 of ICMS, and two items of 10 give
  // the 20 used for both totals and for the instalment.
  for (int i = 1; i <= 2; ++i) {
    TDetCollectionItem& d = n.Det.New();
    d.Prod.nItem = i;
    d.Prod.cProd = "P" + std::to_string(i);
    d.Prod.xProd = "Produto ÁÉÍÓÚ çãõ 0123456789";
    d.Prod.NCM = "61091000";
    d.Prod.CFOP = "5102";
    d.Prod.uCom = "UN";
    d.Prod.qCom = 1;
    d.Prod.vUnCom = 10;
    d.Prod.vProd = 10;
    d.Imposto.ICMS.vBC = 10;
    d.Imposto.ICMS.pICMS = 18;
    d.Imposto.ICMS.vICMS = TDecimal::FromString("1.80");
  }
  n.Total.ICMSTot.vProd = 20;
  n.Total.ICMSTot.vNF = 20;
  TDupCollectionItem& u = n.Cobr.Dup.New();
  u.nDup = "001";
  u.dVenc = TDateTime::EncodeDate(2027, 1, 15);
  u.vDup = 20;
  n.InfAdic.infCpl = "Informações complementares";
}

}  // namespace

void AquecerDANFE(const std::vector<std::string>& ArquivosModelo) {
  TNFe nota;
  PreencherNota(nota);
  TZUZaNFeDANFeNotas notas;
  // The list holds a pointer, not a copy, so nota has to outlive every print in the loop.
  notas.NotasFiscais = {&nota};
  for (const std::string& arquivo : ArquivosModelo) {
    // The try sits inside the loop so that a template that fails does not stop the ones after it.
    try {
      TZUZaNFeDANFEFR danfe;
      danfe.SetZUZaNFe(&notas);
      danfe.MostraPreview = false;
      danfe.MostraStatus = false;
      danfe.SetFastFile(arquivo);
      std::ostringstream nada;
      danfe.ImprimirDANFEPDF(nada, &nota);
    } catch (const std::exception&) {
      // that template's first print pays as before, and reports what is wrong with it
    }
  }
}
