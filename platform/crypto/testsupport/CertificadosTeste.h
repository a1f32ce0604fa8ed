/*
 * Builds a set of X.509 test files by running openssl through the shell and hands out their paths.
 * The first call of Certificados() in a process does the work behind a static: it makes a scratch
 * folder, takes the lock on the shared folder, runs the commands only if the mark file is absent,
 * and fills the paths either way. CampoX509 then reads single fields back, with the same openssl
 * tool, for tests to compare against. A command that fails ends in std::runtime_error.
 */
#pragma once
// Test certificates made with the openssl command line, once per build tree (in
// <build>/tessaly-certificados-teste, under a file lock so parallel test processes share them): an
// ICP-Brasil-like test authority and company certificates (CNPJ in the subject and in the
// otherName 2.16.76.1.3.3), a CPF holder (2.16.76.1.3.1), one expired in 1999 (a UTCTime year), and
// PKCS#12 files in the current and the legacy (RC2/3DES) encryption, and a company whose CNPJ
// only its subject carries, punctuated.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace teste {

// Output is read to its end before pclose, which then waits for the command. The number in the
// error text is the wait status that pclose returns, not the exit code: on Linux a command that
// exits with 1 shows as 256.
inline std::string Executar(const std::string& cmd) {
  std::string out;
  FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
  if (p == nullptr) throw std::runtime_error("popen: " + cmd);
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  int rc = pclose(p);
  if (rc != 0) throw std::runtime_error("falhou (" + std::to_string(rc) + "): " + cmd);
  return out;
}

// A file that can't be opened gives an empty string, not an exception.
inline std::string LerArquivo(const std::string& nome) {
  std::ifstream f(nome, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

inline void GravarArquivo(const std::string& nome, const std::string& conteudo) {
  std::ofstream f(nome, std::ios::binary | std::ios::trunc);
  f << conteudo;
}

// These are paths, not contents. Pasta belongs to this process, while the files under
// PastaCertificados are read by other test processes too, so a test that has to write or alter a
// file does it in Pasta.
struct TCertificadosTeste {
  std::string Pasta;  // scratch folder of this process
  std::string PastaCertificados;
  std::string Senha = "Tessaly#2026";
  std::string CaCrt, CaKey;
  std::string EmpresaCrt, EmpresaKey, EmpresaPfx, EmpresaPfxLegado, EmpresaPem;
  std::string SemCnpjNoNomePfx;  // CN without colon; CNPJ only in the otherName
  std::string CpfPfx;            // e-CPF: the holder's data carry the CPF
  std::string ExpiradoPfx;       // notAfter 1999-12-31 23:59:59 UTC
  std::string OutraEmpresaPfx;   // another company (other CNPJ root)
  std::string AutoridadePfx;     // the authority itself: no CNPJ, no CPF
  std::string PontuadoPfx;       // CNPJ only in the subject, punctuated: 06.157.250/0001-16
};

// The static is filled once, even with several threads calling. If the lambda throws, the static
// stays unset and the next call starts again with a new scratch folder.
inline const TCertificadosTeste& Certificados() {
  static const TCertificadosTeste c = [] {
    TCertificadosTeste t;
    char modelo[] = "/tmp/tessaly-teste-XXXXXX";
    if (mkdtemp(modelo) == nullptr) throw std::runtime_error("mkdtemp");
    t.Pasta = modelo;
    t.PastaCertificados = std::string(TESSALY_BINARY_DIR) + "/tessaly-certificados-teste";
    Executar("mkdir -p " + t.PastaCertificados);
    const std::string d = t.PastaCertificados + "/";
    int trava = open((d + "trava").c_str(), O_CREAT | O_RDWR, 0600);
    if (trava < 0 || flock(trava, LOCK_EX) != 0) throw std::runtime_error("trava");
    // Gives the lock back when the lambda ends, by return or by exception, so a failed openssl
    // command doesn't leave another process waiting for as long as this one lives.
    struct TSoltar {
      int fd;
      ~TSoltar() {
        flock(fd, LOCK_UN);
        close(fd);
      }
    } soltar{trava};
    // a new certificate in this list renames the mark, so that older folders are made again
    const std::string marca = d + "pronto-2";
    const bool pronto = access(marca.c_str(), F_OK) == 0;
    // This and the next lambda hide the functions of the same name from here on. With the mark
    // present they do nothing, so the code below runs in both cases and still sets each path; new
    // steps must go through them, or they would run again over finished files.
    auto Executar = [pronto](const std::string& cmd) {
      return pronto ? std::string() : teste::Executar(cmd);
    };
    auto GravarArquivo = [pronto](const std::string& nome, const std::string& conteudo) {
      if (!pronto) teste::GravarArquivo(nome, conteudo);
    };
    const std::string pass = " -passout pass:'" + t.Senha + "'";
    t.CaCrt = d + "ca.crt";
    t.CaKey = d + "ca.key";
    Executar("openssl req -x509 -newkey rsa:2048 -nodes -keyout " + t.CaKey + " -out " + t.CaCrt +
             " -days 3650 -subj '/C=BR/O=ICP-Brasil/OU=Secretaria da Receita Federal do Brasil - "
             "RFB/CN=AC TESSALY RFB G5'");
    // Makes the .key, .csr, .ext, .crt and .pfx of one certificate and returns their common path
    // without extension, so "empresa" gives d + "empresa" and the caller adds ".pfx". The subject
    // goes in with the request, but the otherName comes from the .ext file at signing.
    auto emitir = [&](const std::string& nome, const std::string& subj, const std::string& san,
                      const std::string& serial) {
      std::string key = d + nome + ".key", csr = d + nome + ".csr", crt = d + nome + ".crt";
      GravarArquivo(d + nome + ".ext", "subjectAltName=" + san +
                                           "\nkeyUsage=digitalSignature,nonRepudiation,"
                                           "keyEncipherment\n");
      Executar("openssl req -new -newkey rsa:2048 -nodes -keyout " + key + " -out " + csr +
               " -subj '" + subj + "'");
      Executar("openssl x509 -req -in " + csr + " -CA " + t.CaCrt + " -CAkey " + t.CaKey +
               " -set_serial " + serial + " -days 730 -extfile " + d + nome + ".ext -out " + crt);
      Executar("openssl pkcs12 -export -in " + crt + " -inkey " + key + " -certfile " + t.CaCrt +
               " -out " + d + nome + ".pfx" + pass);
      return d + nome;
    };
    std::string emp = emitir("empresa",
                             "/C=BR/O=ICP-Brasil/OU=Certificado PJ A1/CN=MERCADO EXEMPLO "
                             "LTDA:11222333000181",
                             "otherName:2.16.76.1.3.3;OCTETSTRING:11222333000181", "0x0A0201");
    t.EmpresaCrt = emp + ".crt";
    t.EmpresaKey = emp + ".key";
    t.EmpresaPfx = emp + ".pfx";
    t.EmpresaPfxLegado = d + "empresa-legado.pfx";
    Executar("openssl pkcs12 -export -legacy -in " + t.EmpresaCrt + " -inkey " + t.EmpresaKey +
             " -out " + t.EmpresaPfxLegado + pass);
    t.EmpresaPem = d + "empresa-com-chave.pem";
    GravarArquivo(t.EmpresaPem, LerArquivo(t.EmpresaCrt) + LerArquivo(t.EmpresaKey));
    t.SemCnpjNoNomePfx =
        emitir("semcnpj", "/C=BR/O=ICP-Brasil/CN=COMERCIO SEM DOIS PONTOS/OU=Vendas",
               "otherName:2.16.76.1.3.3;OCTETSTRING:11444777000161", "0x7F1E") +
        ".pfx";
    t.CpfPfx = emitir("cpf", "/C=BR/O=ICP-Brasil/CN=FULANO DE TAL",
                      "otherName:2.16.76.1.3.1;OCTETSTRING:0101198011144477735000000000000000000",
                      "0x00C0FFEE") +
               ".pfx";
    t.OutraEmpresaPfx = emitir("outra", "/C=BR/O=ICP-Brasil/CN=OUTRA EMPRESA SA:11444777000161",
                               "otherName:2.16.76.1.3.3;OCTETSTRING:11444777000161", "0x3344") +
                        ".pfx";
    // Expired: signed with 'openssl ca', which takes explicit validity dates.
    Executar("mkdir -p " + d + "db && : > " + d + "db/index.txt && echo 05 > " + d + "db/serial");
    GravarArquivo(d + "ca.cnf", "[ca]\ndefault_ca = ca_teste\n[ca_teste]\ndatabase = " + d +
                                    "db/index.txt\nnew_certs_dir = " + d + "db\nserial = " + d +
                                    "db/serial\ncertificate = " + t.CaCrt +
                                    "\nprivate_key = " + t.CaKey +
                                    "\ndefault_md = sha256\npolicy = pol\nunique_subject = "
                                    "no\n[pol]\ncountryName = optional\norganizationName = "
                                    "optional\ncommonName = supplied\n");
    // Reuses the request of "empresa", so the PKCS#12 file below must take EmpresaKey. No
    // extension file is given here: the CNPJ is only in the subject, after the colon.
    Executar("openssl ca -batch -config " + d + "ca.cnf -in " + emp + ".csr -out " + d +
             "expirado.crt -startdate 19990101000000Z -enddate 19991231235959Z -notext -subj "
             "'/C=BR/O=ICP-Brasil/CN=MERCADO EXEMPLO LTDA:11222333000181'");
    t.ExpiradoPfx = d + "expirado.pfx";
    Executar("openssl pkcs12 -export -in " + d + "expirado.crt -inkey " + t.EmpresaKey + " -out " +
             t.ExpiradoPfx + pass);
    t.AutoridadePfx = d + "autoridade.pfx";
    Executar("openssl pkcs12 -export -in " + t.CaCrt + " -inkey " + t.CaKey + " -out " +
             t.AutoridadePfx + pass);
    // The slash inside the CNPJ is escaped because -subj starts a new name component at each bare
    // one; the shell receives 250\/0001. The alternative name is only an e-mail address, so a
    // reader has to take the CNPJ from the subject.
    t.PontuadoPfx =
        emitir("pontuado", "/C=BR/O=ICP-Brasil/CN=EMPRESA PONTUADA LTDA:06.157.250\\/0001-16",
               "email:fiscal@pontuada.teste", "0x5566") +
        ".pfx";
    // Written last, while the lock is still held: the mark means that every file above is
    // complete.
    GravarArquivo(marca, "1");
    return t;
  }();
  return c;
}

// What `openssl x509` prints for a field ("-serial" gives "serial=0A0201").
inline std::string CampoX509(const std::string& crtOuPfx, const std::string& opcao,
                             const std::string& senha = "") {
  std::string src = crtOuPfx;
  // openssl x509 doesn't take the password of a PKCS#12 file, so the holder's certificate is first
  // extracted to the scratch folder: "/x/empresa.pfx" becomes Pasta + "/empresa.pfx.pem". -clcerts
  // leaves the authority's certificate out, and -legacy lets the RC2/3DES file be opened as well.
  if (crtOuPfx.size() > 4 && crtOuPfx.substr(crtOuPfx.size() - 4) == ".pfx") {
    src = Certificados().Pasta + "/" + crtOuPfx.substr(crtOuPfx.rfind('/') + 1) + ".pem";
    Executar("openssl pkcs12 -in " + crtOuPfx + " -nokeys -clcerts -legacy -passin pass:'" + senha +
             "' -out " + src);
  }
  std::string s = Executar("openssl x509 -in " + src + " -noout " + opcao);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace teste
