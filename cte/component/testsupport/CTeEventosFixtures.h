#pragma once
// Fixtures of the CT-e distribution, event and query tests: keys with their check digit, a CT-e
// and an event signed with the loopback PKI's client certificate (issuer CNPJ 11222333000181),
// as the authority delivers them, and the texts the requests begin with.

#include <string>

namespace cte {
class TZUZaCTe;
}

namespace teste_cte_eventos {

inline const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
inline const std::string kSoap =
    "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">";

// The component signs with the loopback PKI's client certificate (OpenSSL, libxml2) and finds
// the repository's CT-e schemas; no server involved.
void ConfigurarAssinatura(cte::TZUZaCTe& c);
// The 43 digits followed by their check digit.
std::string Chave(const std::string& digitos43);
// The text with the first occurrence of `de` replaced.
std::string Substituir(std::string s, const std::string& de, const std::string& para);
// A small CT-e 4.00 signed by the component's certificate.
std::string CTeAssinado(cte::TZUZaCTe& c, const std::string& chave);
// cteProc 4.00 of that CT-e signed by the component's certificate, with its protocol.
std::string ProcCTeAssinado(cte::TZUZaCTe& c, const std::string& chave);
// The signed disagreement event (4.00, sequence 1) of the key, with the authority's 135.
std::string EventoCTeAssinado(cte::TZUZaCTe& c, const std::string& chave);
std::string ProcEventoCTeAssinado(cte::TZUZaCTe& c, const std::string& chave);
// A CT-e summary (resCTe).
std::string ResCTe(const std::string& chave);
// retEventoCTe 4.00 with one result.
std::string RetEventoCTe(const std::string& chave, int cStat, const std::string& xMotivo,
                         const std::string& tpEvento = "610110",
                         const std::string& nProt = "135260000000077");

// The text between the first `a` and the next `b` after it; empty when either is missing.
std::string Entre(const std::string& s, const std::string& a, const std::string& b);
// retConsSitCTe 4.00 of state 35 with the groups `resto` after cUF (`atributos` go on its root).
std::string RetConsSitCTe(int cStat, const std::string& xMotivo, const std::string& resto,
                          const std::string& atributos = "");
// protCTe 4.00 of the key with protocol 135260000000001.
std::string ProtCTe(const std::string& chave, const std::string& digVal, int cStat = 100);
// Empty when xmllint validates the text against the CT-e schema of the repository (a file name
// under Schemas/CTe); else its complaint.
std::string ErrosXsdCTe(const std::string& Xml, const std::string& Xsd);
// Empty when xmlsec1 verifies the signature of infEvento against the loopback PKI's authority.
std::string ErrosAssinaturaEvento(const std::string& Xml);
// The text of the element `grupo` (the first one), tags included, as a document of its own with
// the CT-e namespace on it.
std::string DetalheComoDocumento(const std::string& Xml, const std::string& grupo);

}  // namespace teste_cte_eventos
