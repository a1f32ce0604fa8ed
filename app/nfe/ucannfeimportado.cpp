#include "app/nfe/ucannfeimportado.h"

#include <stdexcept>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/nfe/ugerarqnfe.h"
#include "platform/data/TSQLQuery.h"

namespace {

// A column of the grid's current row; empty when there is none.
std::string DaGrade(Tdm& dm, const char* coluna) {
  TClientDataSet& g = dm.cdsGridImpNF;
  if (!g.Active() || g.IsEmpty()) return "";
  const TField* f = g.FindField(coluna);
  return f && !f->IsNull() ? f->AsString() : std::string();
}

TDBValue Empresa() { return TDBValue::Integer(idEmpresa.empty() ? -1 : std::stoll(idEmpresa)); }

}  // namespace

TfrmCancNFeImportado::TfrmCancNFeImportado(TfrmGerArqNFe& g, QWidget* parent)
    : TTelaCancelamento(
          g.Dm(), "frmCancNFeImportado", "Cancelamento NF-e", "btnCancelarNFe",
          {DaGrade(g.Dm(), "IMPNF_NUMERO"), DaGrade(g.Dm(), "IMPNF_SERIE"),
           DaGrade(g.Dm(), "IMPNF_DEST_RAZAO"), DaGrade(g.Dm(), "IMPNF_NATUREZA_OPERACAO"),
           DaGrade(g.Dm(), "IMPNF_JUST_CANCELAMENTO")},
          parent),
      btnCancelarNFe(btnEnviar),
      gerencia_(g) {
  const std::string id = DaGrade(dm_, "IMPNF_ID");
  if (!id.empty()) id_ = std::stoll(id);
}

TfrmCancNFeImportado::~TfrmCancNFeImportado() = default;

std::string TfrmCancNFeImportado::XmlAutorizado() {
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(dm_.FDConexao,
                   "select impnf_situacao, impnf_xml_autorizado from import_nf where impnf_id = ? "
                   "and impnf_fk_empresa = ?",
                   {TDBValue::Integer(id_), Empresa()}, campos, linhas);
  if (linhas.empty() || linhas[0][0].IsNull() || linhas[0][0].AsString() != "1")
    throw std::runtime_error("Somente uma NF-e autorizada pode ser cancelada.");
  return linhas[0][1].IsNull() ? std::string() : linhas[0][1].AsString();
}

void TfrmCancNFeImportado::Configura(TpcnTipoEmissao forma) {
  gerencia_.ConfigurandoZuza(forma, ZUZaNFe1);
}

TClientDataSet& TfrmCancNFeImportado::Resultados() { return dm_.cdsNFImpErro; }
