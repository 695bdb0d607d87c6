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
  return timeOfDayToTheMicrosecond(local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec,
                                   static_cast<long>(now.tv_usec));
}

double timeOfDayToTheMicrosecond(long seconds, long micros) {
  // Both whole numbers are exact in a double, so the one division rounds once. In 64 bits:
  // a day's microseconds overflow a long of 32 bits, as the page's is.
  return static_cast<double>(static_cast<long long>(seconds) * 1'000'000LL + micros) / 1e6;
}

}  // namespace grendara
