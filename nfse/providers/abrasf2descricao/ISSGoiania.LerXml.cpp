/*
 * Reads the issuer's and customer's addresses from Goiânia's NFS-e and completes them from a text
 * file of cities. Both readers go through LerEndereco, which looks the municipality code up with
 * ObterCidadePorCodigo. The file is read again at each lookup, so a new folder or content counts
 * from the next address on.
 */
#include "nfse/providers/abrasf2descricao/ISSGoiania.LerXml.h"

#include <filesystem>
#include <mutex>

#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/TextFile.h"
#include "platform/ZUZaUtil.h"

namespace issgoiania {
namespace {

// Held only while the folder is set or the path is built, not while the file is read.
std::mutex gMutex;
std::string gPasta;  // guarded by gMutex

// Falls back to the current directory when the link to the executable cannot be read.
std::string PastaDoPrograma() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path().string() : exe.parent_path().string();
}

std::string ArquivoCidades() {
  std::lock_guard<std::mutex> trava(gMutex);
  return (std::filesystem::path(gPasta.empty() ? PastaDoPrograma() : gPasta) /
          "CidadesISSGoiania.txt")
      .string();
}

// The fields of an address element ("Endereco" alone: no "Logradouro" stands in for it), then
// the municipality name and, when the address has none, the state from the city file.
void LerEndereco(const TZUZaXmlNode* A, TEndereco& e) {
  e.Endereco = abrasf::Texto(A, "Endereco");
  e.Numero = abrasf::Texto(A, "Numero");
  e.Complemento = abrasf::Texto(A, "Complemento");
  e.Bairro = abrasf::Texto(A, "Bairro");
  e.CodigoMunicipio = abrasf::Texto(A, "CodigoMunicipio");
  e.UF = abrasf::Texto(A, "Uf");
  e.CEP = abrasf::Texto(A, "Cep");
  std::string uf, nome;
  TNFSeR_ISSGoiania200::ObterCidadePorCodigo(e.CodigoMunicipio, uf, nome);
  e.xMunicipio = nome;
  // The state written in the address wins over the file's.
  if (e.UF.empty()) e.UF = uf;
}

}  // namespace
}  // namespace issgoiania

void TNFSeR_ISSGoiania200::DefinirPastaArquivoCidades(const std::string& APasta) {
  std::lock_guard<std::mutex> trava(issgoiania::gMutex);
  issgoiania::gPasta = APasta;
}

// ANome is always reset, but AUF is written only on a match, so callers should pass it in empty.
void TNFSeR_ISSGoiania200::ObterCidadePorCodigo(const std::string& ACodigo, std::string& AUF,
                                                std::string& ANome) {
  ANome.clear();
  const std::string arquivo = issgoiania::ArquivoCidades();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(arquivo, ec)) return;
  std::vector<std::string> linhas;
  try {
    linhas = CarregarLinhasArquivo(arquivo);  // a file in the Windows code page reads too
  } catch (const ETextFile&) {
    return;  // unreadable: as without a file
  }
  // The file's codes lack the first digit: "5208707" is searched as "208707".
  const std::string chave = ACodigo.empty() ? "" : ACodigo.substr(1);
  for (const std::string& linha : linhas) {
    const size_t p1 = linha.find(';');
    if (p1 == std::string::npos || linha.substr(0, p1) != chave) continue;
    const size_t p2 = linha.find(';', p1 + 1);
    // Lines read "code;name;state"; without a second ";" the rest is the name and the state is
    // empty. The first match ends the search.
    ANome = Trim(linha.substr(p1 + 1, p2 == std::string::npos ? std::string::npos : p2 - p1 - 1));
    AUF = p2 == std::string::npos ? "" : Trim(linha.substr(p2 + 1));
    return;
  }
}

void TNFSeR_ISSGoiania200::ObterEnderecoPrestador(No ANode, const std::string& AGrupo) {
  No A = abrasf::Filho(ANode, AGrupo);
  if (!A) return;
  TEndereco& e = NFSe().Prestador.Endereco;
  issgoiania::LerEndereco(A, e);
  e.CodigoPais = abrasf::Inteiro(A, "CodigoPais");
}

// The foreign address is read second so that it overrides the domestic one.
void TNFSeR_ISSGoiania200::ObterEnderecoTomador(No ANode) {
  TEndereco& e = NFSe().Tomador.Endereco;
  if (No A = abrasf::Filho(ANode, "Endereco")) issgoiania::LerEndereco(A, e);
  if (No X = abrasf::Filho(ANode, "EnderecoExterior")) {
    const std::string end = abrasf::Texto(X, "EnderecoCompletoExterior");
    if (!end.empty()) e.Endereco = end;
    e.CodigoPais = abrasf::Inteiro(X, "CodigoPais");
    if (e.CodigoPais > 0 && e.CodigoPais != 1058) e.UF = "EX";
  }
}
