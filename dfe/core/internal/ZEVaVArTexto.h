#pragma once
// Small text, file and secret helpers private to the DF-e core.

#include <string>
#include <string_view>
#include <vector>

namespace zevavar_interno {

std::string Trim(std::string_view s);
std::string Maiusculas(std::string_view s);
std::string Minusculas(std::string_view s);
bool IgualSemCaixa(std::string_view a, std::string_view b);
bool ComecaComSemCaixa(std::string_view texto, std::string_view prefixo);
std::string SomenteNumeros(std::string_view s);
std::string ApenasLetrasEDigitos(std::string_view s);
std::string SubstituirTodos(std::string s, std::string_view de, std::string_view para);
std::vector<std::string> DividirLinhas(const std::string& texto);
std::string JuntarLinhas(const std::vector<std::string>& linhas);
// "0.00" with a dot.
std::string FormatarVersao(double v);
// A number with "." or "," as separator; false when the text is not one.
bool LerNumero(std::string_view s, double& v);

// Folder of the running program with a trailing delimiter.
std::string PastaAplicacao();
// The text with one trailing '/' when it is not empty.
std::string ComDelimitador(const std::string& pasta);
std::string ExtrairPasta(const std::string& nomeArquivo);  // with trailing '/', or empty
std::string ExtrairNomeArquivo(const std::string& nomeArquivo);
bool LerArquivo(const std::string& nome, std::string& conteudo);
// Writes the file whole or not at all (unnamed then named, or beside the target and renamed),
// so a failed write never leaves half a file; raises std::runtime_error ("Não foi possível
// gravar o arquivo: ...") when it cannot. With criarPasta a missing folder is made.
void GravarArquivoInteiro(const std::string& nome, const std::string& conteudo,
                          bool criarPasta = false);
// A name beside the file for writing it before it replaces the file.
std::string NomeTemporario(const std::string& nome);

std::string CodificarBase64(std::string_view bytes);
bool DecodificarBase64(std::string_view texto, std::string& bytes);
// The old reversible XOR cipher of the settings: kept only to read passwords stored by it and to
// scramble the password held in memory.
std::string CifraXOR(std::string_view texto, std::string_view chave);

// Bytes of unknown origin as UTF-8: kept when valid UTF-8, otherwise read as Windows-1252.
std::string ParaUTF8(std::string_view bytes);

// True when the text declares UTF-8 in its first 50 characters ("encoding" ... "utf-8").
bool DeclaraUTF8(std::string_view xml);

}  // namespace zevavar_interno
