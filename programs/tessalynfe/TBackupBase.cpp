#include "programs/tessalynfe/TBackupBase.h"

#include <ibase.h>

#include <QDateTime>
#include <filesystem>
#include <vector>

#include "platform/data/TDBConnection.h"

namespace {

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
    size_t c = local.find(':', local.size() > 1 && local[1] == ':' ? 2 : 0);
    host = local.substr(0, c);
    caminho = local.substr(c + 1);
  }
  std::string destino =
      (std::filesystem::path(pastaDestino) /
       ("TessalyNFe_" + QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss").toStdString() +
        ".fbk"))
          .string();

  ISC_STATUS_ARRAY status{};
  isc_svc_handle svc = 0;
  std::vector<char> spb{isc_spb_version, isc_spb_current_version};
  Item(spb, isc_spb_user_name, usuario);
  if (!senha.empty()) Item(spb, isc_spb_password, senha);
  std::string servico = host.empty() ? "service_mgr" : host + ":service_mgr";
  if (isc_service_attach(status, static_cast<unsigned short>(servico.size()), servico.c_str(), &svc,
                         static_cast<unsigned short>(spb.size()), spb.data()))
    throw EBackupBase(Erro(status));

  std::vector<char> req{isc_action_svc_backup};
  Item(req, isc_spb_dbname, caminho);
  Item(req, isc_spb_bkp_file, destino);
  req.push_back(isc_spb_verbose);
  std::string falha;
  if (isc_service_start(status, &svc, nullptr, static_cast<unsigned short>(req.size()),
                        req.data())) {
    falha = Erro(status);
  } else {
    // read the service's output until it ends; the engine reports errors in the status
    char pedido[] = {isc_info_svc_line};
    std::vector<char> resposta(8192);
    for (;;) {
      if (isc_service_query(status, &svc, nullptr, 0, nullptr, sizeof pedido, pedido,
                            static_cast<unsigned short>(resposta.size()), resposta.data())) {
        falha = Erro(status);
        break;
      }
      if (resposta[0] != isc_info_svc_line) break;
      unsigned len =
          static_cast<unsigned char>(resposta[1]) | (static_cast<unsigned char>(resposta[2]) << 8);
      if (len == 0) break;
    }
  }
  isc_service_detach(status, &svc);
  std::error_code ec;
  if (falha.empty() && host.empty() &&
      (!std::filesystem::exists(destino, ec) || std::filesystem::file_size(destino, ec) == 0))
    falha = "o arquivo da cópia não foi gravado.";
  if (!falha.empty()) {
    if (host.empty()) std::filesystem::remove(destino, ec);
    throw EBackupBase(falha);
  }
  return destino;
}
