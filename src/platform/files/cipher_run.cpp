// The cipher as a program of its own: dovadez, given the key and the file.
#include "platform/files/cipher_run.h"

#include "platform/files/save_files.h"

namespace grendara {

std::string runCipher(const SaveCipher& cipher, const std::string& file) {
  std::string errors;
  const int status = runProgram(cipher.program, {cipher.key, file}, &errors);
  if (status == 0) return {};
  std::string why = "the dovadez cipher utility failed";
  // Its own first line says why, where a player sees it.
  const std::string first = errors.substr(0, errors.find('\n'));
  if (!first.empty()) why += " (" + first.substr(0, 120) + ")";
  return why;
}

}  // namespace grendara
