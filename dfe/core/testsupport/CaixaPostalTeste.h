#pragma once
// A mailbox for the component's e-mail tests: the loopback SMTP server of the mail tests
// (STARTTLS, login, each message kept as a file), a mail component configured for it, and each
// received message read back by Python's email parser: its headers, its MIME tree, and every
// attachment saved under its own name, so that the test checks the bytes (and runs pdftotext
// on a PDF) as the recipient gets them.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "dfe/core/TVUDiDezu.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace teste_email {

class TCaixaPostal {
 public:
  TCaixaPostal() {
    char tmpl[] = "/tmp/tessaly-caixa-XXXXXX";
    FPasta = mkdtemp(tmpl);
    FServidor = std::make_unique<teste_rede::TProcessoServidor>(
        std::string(TESSALY_SOURCE_DIR) + "/dfe/core/testdata/servidor_smtp.py",
        std::vector<std::string>{"--cert", teste_rede::Pki().P("servidor.pem"), "--key",
                                 teste_rede::Pki().P("servidor.key"), "--dir", FPasta});
    Mail.SetHost("127.0.0.1");
    Mail.SetPort(std::to_string(FServidor->Porta));
    Mail.SetUsername("usuario");
    Mail.SetPassword("segredo");
    Mail.SetSetTLS(true);
    Mail.SetCAFile(teste_rede::Pki().P("ca.pem"));
    Mail.TimeOut = 5000;
    Mail.From = "nfe@empresa.com.br";
    Mail.FromName = "Empresa Teste";
  }
  ~TCaixaPostal() {
    FServidor.reset();
    std::error_code ec;
    std::filesystem::remove_all(FPasta, ec);
  }
  TCaixaPostal(const TCaixaPostal&) = delete;
  TCaixaPostal& operator=(const TCaixaPostal&) = delete;

  // The n-th message received (from 1): header lines, then one line per MIME part (indented by
  // depth: type, disposition, file name); attachments go to Anexo(name). Empty when none came.
  std::string Mensagem(int n = 1) {
    const std::string eml = FPasta + "/msg-" + std::to_string(n) + ".eml";
    if (!std::filesystem::exists(eml)) return "";
    std::filesystem::create_directories(FPasta + "/anexos");
    return teste_rede::Saida({teste_rede::Python(), "-c", kLeitor, eml, FPasta + "/anexos"});
  }
  std::string Anexo(const std::string& nome) const {
    return teste_rede::LerArquivo(FPasta + "/anexos/" + nome);
  }
  std::string CaminhoAnexo(const std::string& nome) const { return FPasta + "/anexos/" + nome; }
  // MAIL FROM and RCPT TO of the n-th message, one per line.
  std::string Envelope(int n = 1) const {
    return teste_rede::LerArquivo(FPasta + "/msg-" + std::to_string(n) + ".env");
  }

  TVUDiDezu Mail;

 private:
  static constexpr const char* kLeitor =
      "import email, email.policy, os, sys\n"
      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
      "for h in ('From', 'To', 'CC', 'Reply-To', 'Subject'):\n"
      "    if m[h] is not None: print('%s: %s' % (h, m[h]))\n"
      "if m.defects: print('DEFECTS', m.defects)\n"
      "def walk(p, d):\n"
      "    l = '  ' * d + p.get_content_type()\n"
      "    if p.is_multipart():\n"
      "        print(l)\n"
      "        for c in p.iter_parts(): walk(c, d + 1)\n"
      "        return\n"
      "    if p.get_content_disposition(): l += ' ' + p.get_content_disposition()\n"
      "    f = p.get_filename()\n"
      "    if f:\n"
      "        l += ' ' + f\n"
      "        open(os.path.join(sys.argv[2], os.path.basename(f)), 'wb')"
      ".write(p.get_payload(decode=True))\n"
      "    print(l)\n"
      "walk(m, 0)\n";

  std::string FPasta;
  std::unique_ptr<teste_rede::TProcessoServidor> FServidor;
};

}  // namespace teste_email
