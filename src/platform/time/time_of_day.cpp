// The machine's clock, read as the time of day.
#include "platform/time/time_of_day.h"

#include <sys/time.h>

#include <ctime>

namespace grendara {

double realTimeOfDay() {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  const std::time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_usec / 1e6;
}

}  // namespace grendara
