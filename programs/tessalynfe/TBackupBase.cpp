/*
 * Runs the engine's backup service and saves what it streams. Executa splits the location into
 * host and path, attaches to the services manager, opens the partial file, starts the backup and
 * asks for blocks until an empty one arrives. Item encodes both parameter blocks and Erro turns a
 * status vector into text. Once the partial file is open, the stages share falha: the first
 * failure fills it, the remaining stages are skipped, and a common ending detaches, closes,
 * removes the partial file and throws.
 */
#include "programs/tessalynfe/TBackupBase.h"

#include <ibase.h>

#include <QDateTime>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/data/TDBConnection.h"

namespace {

// Appends tag, length and bytes. The two-byte length goes low byte first: a 300-byte path gives
// 0x2c, 0x01. The one-byte form can state at most 255.
void Item(std::vector<char>& spb, char tag, const std::string& v) {
  spb.push_back(tag);
  if (tag == isc_spb_user_name || tag == isc_spb_password) {
    spb.push_back(static_cast<char>(v.size()));
  } else {  // two-byte lengths inside an action
    spb.push_back(static_cast<char>(v.size() & 0xff));
    spb.push_back(static_cast<char>((v.size() >> 8) & 0xff));
  }
  spb.insert(spb.end(), v.begin(), v.end());
}

std::string Erro(const ISC_STATUS* status) {
  std::string msg;
  char buf[512];
  const ISC_STATUS* p = status;
  // Each call moves p to the next message of the vector and returns zero at its end, so one error
  // may give several joined texts.
  while (fb_interpret(buf, sizeof buf, &p)) {
    if (!msg.empty()) msg += " - ";
    msg += buf;
  }
  return msg.empty() ? "erro desconhecido" : msg;
}

}  // namespace

std::string TBackupBase::Executa(const std::string& local, const std::string& pastaDestino,
                                 const std::string& usuario, const std::string& senha) {
  TDBConnection::ConfigureEmbeddedEngine();
  std::string host, caminho = local;
  if (TDBConnection::IsRemoteLocation(local)) {
    // For "srv:/dados/a.fdb" the colon at index 3 gives host "srv" and path "/dados/a.fdb"; later
    // colons stay in the path.
    size_t c = local.find(':', local.size() > 1 && local[1] == ':' ? 2 : 0);
    host = local.substr(0, c);
    caminho = local.substr(c + 1);
  }
  const QDateTime agora = QDateTime::currentDateTime();  // machine clock: the file's name
  const std::string momento = agora.toString("yyyyMMdd_HHmmss").toStdString();
  std::string destino =
      (std::filesystem::path(pastaDestino) / ("TessalyNFe_" + momento + ".fbk")).string();

  ISC_STATUS_ARRAY status{};
  isc_svc_handle svc = 0;
  std::vector<char> spb{isc_spb_version, isc_spb_current_version};
  Item(spb, isc_spb_user_name, usuario);
  if (!senha.empty()) Item(spb, isc_spb_password, senha);
  std::string servico = host.empty() ? "service_mgr" : host + ":service_mgr";
  if (isc_service_attach(status, static_cast<unsigned short>(servico.size()), servico.c_str(), &svc,
                         static_cast<unsigned short>(spb.size()), spb.data()))
    throw EBackupBase(Erro(status));

  // The engine sends the backup through the service connection ("stdout") and this program
  // writes it: with a server on another machine the copy still lands in this PC's folder. It is
  // written under a temporary name and renamed when complete, so a failed copy leaves nothing
  // that looks like a backup.
  const std::string parcial = destino + ".parcial";
  std::FILE* out = std::fopen(parcial.c_str(), "wb");
  if (!out) {
    isc_service_detach(status, &svc);
    throw EBackupBase("não foi possível criar o arquivo " + parcial + ".");
  }
  std::vector<char> req{isc_action_svc_backup};
  Item(req, isc_spb_dbname, caminho);
  Item(req, isc_spb_bkp_file, "stdout");
  std::string falha;
  if (isc_service_start(status, &svc, nullptr, static_cast<unsigned short>(req.size()),
                        req.data())) {
    // Read at once, because the detach below writes to the same status vector.
    falha = Erro(status);
  } else {
    char pedido[] = {isc_info_svc_to_eof};
    std::vector<char> resposta(32 * 1024);
    for (bool mais = true; mais && falha.empty();) {
      if (isc_service_query(status, &svc, nullptr, 0, nullptr, sizeof pedido, pedido,
                            static_cast<unsigned short>(resposta.size()), resposta.data())) {
        falha = Erro(status);
        break;
      }
      const char* p = resposta.data();
      const char* fim = p + resposta.size();
      if (*p++ != isc_info_svc_to_eof || p + 2 > fim) {
        falha = "resposta inesperada do serviço de cópia.";
        break;
      }
      // Low byte first; the inner casts keep a char above 0x7f from being sign-extended. Bytes
      // 0x00 0x7d mean 32000.
      const unsigned len = static_cast<unsigned char>(p[0]) |
                           (static_cast<unsigned>(static_cast<unsigned char>(p[1])) << 8);
      p += 2;
      if (p + len > fim || std::fwrite(p, 1, len, out) != len) {
        falha = "não foi possível gravar o arquivo da cópia.";
        break;
      }
      // a full buffer is marked truncated; the end of the stream comes as an empty block
      mais = len > 0 || (p + len < fim && p[len] == isc_info_truncated);
    }
  }
  isc_service_detach(status, &svc);
  // fclose stands first in the condition so that the file is closed after a failure too; it also
  // reports buffered data that could not be flushed.
  if (std::fclose(out) != 0 && falha.empty()) falha = "não foi possível gravar o arquivo da cópia.";
  std::error_code ec;
  if (falha.empty() && std::filesystem::file_size(parcial, ec) == 0)
    falha = "o arquivo da cópia não foi gravado.";
  if (falha.empty()) std::filesystem::rename(parcial, destino, ec);
  if (falha.empty() && ec) falha = ec.message();
  if (!falha.empty()) {
    // The error_code form does not throw, so the caller gets the failure in falha even when the
    // removal fails.
    std::filesystem::remove(parcial, ec);
    throw EBackupBase(falha);
  }
  return destino;
}
