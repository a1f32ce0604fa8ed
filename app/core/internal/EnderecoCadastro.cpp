#include "app/core/internal/EnderecoCadastro.h"

#include <QComboBox>
#include <QPushButton>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"

namespace endereco_cadastro {

void CarregaUF(TDBConnection& c, QComboBox* uf) {
  TSQLQuery q(c);
  q.SetSQL("select uf.uf_id, uf.uf_sigla from uf order by uf.uf_sigla");
  q.Open();
  QSignalBlocker b(uf);
  uf->clear();
  for (const auto& r : q.Rows())
    uf->addItem(QString::fromStdString(r[1].AsString()), QString::number(r[0].AsInteger()));
  uf->setCurrentIndex(-1);
}

void CarregaMunicipio(TDBConnection& c, QComboBox* municipio, const std::string& sigla) {
  TSQLQuery q(c);
  q.SetSQL(
      "select m.mi_id, m.mi_nome from municipios_ibge m left outer join uf on(uf.uf_id = "
      "m.mi_fk_uf) where uf.uf_sigla = :pSigla order by m.mi_nome");
  q.Params.ParamByName("pSigla").SetAsString(sigla);
  q.Open();
  QSignalBlocker b(municipio);
  municipio->clear();
  for (const auto& r : q.Rows())
    municipio->addItem(QString::fromStdString(r[1].AsString()), QString::number(r[0].AsInteger()));
  municipio->setCurrentIndex(-1);
}

int LocalizaUF(const QComboBox* uf, const std::string& sigla) {
  return uf->findText(QString::fromStdString(sigla), Qt::MatchFixedString);
}

int LocalizaMunicipio(const QComboBox* municipio, const std::string& nome) {
  const std::string procurado = NomeMunicipioComparavel(nome);
  if (procurado.empty()) return -1;
  for (int i = 0; i < municipio->count(); ++i)
    if (NomeMunicipioComparavel(municipio->itemText(i).toStdString()) == procurado) return i;
  return -1;
}

TZUZaCEPWebService ServicoConfigurado(Tdm& dm) {
  if (idEmpresa.empty()) return TZUZaCEPWebService::wsRepublicaVirtual;
  if (!dm.CarregaConfiguracao()) return TZUZaCEPWebService::wsRepublicaVirtual;
  TField* f = dm.cdsConfig.FindField("CONFIG_WEBSERVICE_CEP");
  if (f && !f->IsNull() && f->AsString() == "1") return TZUZaCEPWebService::wsViaCep;
  return TZUZaCEPWebService::wsRepublicaVirtual;
}

void PoeTexto(TClientDataSet& cds, const std::string& campo, const std::string& valor) {
  TField& f = cds.FieldByName(campo);
  QString v = QString::fromStdString(valor);
  if (f.Size() > 0 && v.size() > f.Size()) v.truncate(f.Size());
  f.SetAsString(v.toStdString());
}

void AplicaEnderecos(const std::vector<TZUZaEndereco>& enderecos, const TAlvoEndereco& a) {
  for (const auto& e : enderecos) {
    PoeTexto(*a.cds, a.Logradouro, e.Logradouro);
    PoeTexto(*a.cds, a.Complemento, e.Complemento);
    PoeTexto(*a.cds, a.Bairro, e.Bairro);
    const int iUF = LocalizaUF(a.cbUF, e.UF);
    if (iUF >= 0) {
      a.cbUF->setCurrentIndex(iUF);
      if (!a.UF.empty())
        a.cds->FieldByName(a.UF).SetAsString(a.cbUF->itemData(iUF).toString().toStdString());
      if (a.UFChange) a.UFChange();
    }
    const int iMun = LocalizaMunicipio(a.cbMunicipio, e.Municipio);
    if (iMun >= 0)
      a.cds->FieldByName(a.Municipio)
          .SetAsString(a.cbMunicipio->itemData(iMun).toString().toStdString());
  }
}

std::string Limpa(const std::string& texto) {
  std::string r;
  for (char c : texto)
    if (c != ' ' && c != '.' && c != '-' && c != '/') r += c;
  return r;
}

void BuscaEmSegundoPlano(TZUZaCEP& busca, const std::string& cep, QPushButton* botao) {
  if (busca.Buscando()) return;
  QWidget* janela = botao->window();
  busca.OnFalha = [](const std::string& falha) { TMensagem::Atencao(falha, TMsgIcone::miErro); };
  busca.OnTerminada = [botao, janela] {
    botao->setEnabled(true);
    janela->unsetCursor();
  };
  if (!busca.BuscarPorCEPEmSegundoPlano(cep)) return;
  botao->setEnabled(false);
  janela->setCursor(Qt::BusyCursor);
}

std::string Digitos(const std::string& texto) {
  std::string r;
  for (char c : texto)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

}  // namespace endereco_cadastro
