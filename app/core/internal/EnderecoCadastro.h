#pragma once
// What the registers with an address share: the state box (text UF_SIGLA, item data UF_ID), the
// municipality box of the chosen state (text MI_NOME, item data MI_ID), the municipality match of
// a postal-code answer (accents and case ignored), the service chosen in the configuration and
// the texts the answers write into the row (cut to the column's size).

#include <functional>
#include <string>
#include <vector>

#include "app/core/ZUZaCEP.h"

class QComboBox;
class QPushButton;
class TClientDataSet;
class TDBConnection;
class Tdm;

namespace endereco_cadastro {

// "select uf.* from uf order by uf.uf_sigla"; nothing selected afterwards.
void CarregaUF(TDBConnection& c, QComboBox* uf);
// The municipalities of the state abbreviation, by name; nothing selected afterwards.
void CarregaMunicipio(TDBConnection& c, QComboBox* municipio, const std::string& sigla);
// Index of the item, -1 when absent.
int LocalizaUF(const QComboBox* uf, const std::string& sigla);
int LocalizaMunicipio(const QComboBox* municipio, const std::string& nome);
// The service of the active company's configuration (CONFIG_WEBSERVICE_CEP 1: ViaCEP); República
// Virtual for 0, any other value, no configuration or no company.
TZUZaCEPWebService ServicoConfigurado(Tdm& dm);
// Writes a text into a column of the row being edited, cut to the column's size.
void PoeTexto(TClientDataSet& cds, const std::string& campo, const std::string& valor);
// Where a postal-code answer goes: the row's street, complement and district columns, the state
// box (and the state column, when the register has one), the municipality box and column.
// `UFChange` is the register's state change handler (it reloads the municipality box).
struct TAlvoEndereco {
  TClientDataSet* cds = nullptr;
  std::string Logradouro, Complemento, Bairro, UF, Municipio;
  QComboBox* cbUF = nullptr;
  QComboBox* cbMunicipio = nullptr;
  std::function<void()> UFChange;
};
// Applies every address in order (the last one wins); a state or municipality not found leaves
// its box and column as they were.
void AplicaEnderecos(const std::vector<TZUZaEndereco>& enderecos, const TAlvoEndereco& alvo);
// Starts the search of `cep` on a thread of its own (the form stays usable): the button is
// disabled and the window shows it is busy until the answer reaches OnBuscaEfetuada or the
// failure is shown in an "Atenção" box. A CEP that is not eight digits raises EZUZaCEP at once;
// a click while a search runs does nothing.
void BuscaEmSegundoPlano(TZUZaCEP& busca, const std::string& cep, QPushButton* botao);
// The text without blanks, ".", "-" and "/".
std::string Limpa(const std::string& texto);
// The digits of a text.
std::string Digitos(const std::string& texto);

}  // namespace endereco_cadastro
