#pragma once
// Protection of the secrets kept in a settings INI: AES-256-GCM under a key derived from a
// per-user key file (32 random bytes, owner-only permissions, made on first use) and the
// component's ChaveCryptINI. Nothing of the key is built into the program.

#include <string>

namespace zevavar_interno {

inline constexpr const char* kPrefixoSegredo = "enc1:";

// The default key file: $XDG_CONFIG_HOME (or $HOME/.config) + "/TessalyNFe/chave-ini.key".
std::string ArquivoChavePadrao();
// "enc1:" + Base64(nonce | ciphertext | tag); empty when the key file cannot be used or made.
std::string CifrarSegredo(const std::string& segredo, const std::string& arquivoChave,
                          const std::string& chaveExtra);
// False when the text is not of that form, the key file is missing or the text was altered.
bool DecifrarSegredo(const std::string& gravado, const std::string& arquivoChave,
                     const std::string& chaveExtra, std::string& segredo);

}  // namespace zevavar_interno
