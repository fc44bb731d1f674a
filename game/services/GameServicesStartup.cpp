/*
 * Passes the data folder to the shared LocalGameService and returns its answer.
 */
#include "services/GameServicesStartup.h"

#include "services/LocalGameService.h"

bool OpenGameServices(const std::filesystem::path& dataDir) {
  return LocalGameService::Get().Open(dataDir);
}
