#include "fx/sprite/BattleLog.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace Lumora::GameFramework {

void BattleLog::Save(std::string_view log, std::string_view path) {
  const std::string file(path);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("BattleLog.Save: cannot open '" + file + "': " + std::strerror(errno));
  out.write(log.data(), static_cast<std::streamsize>(log.size()));
  out.close();
  if (!out) throw std::runtime_error("BattleLog.Save: cannot write '" + file + "'");
}

}  // namespace Lumora::GameFramework
