// The time of day: the length of a day, and the machine's clock as the
// seconds since midnight a run starts its game clock at.
#pragma once

namespace grendara {

inline constexpr int kSecondsPerDay = 86400;

// The local time of day now, in seconds since midnight, to the microsecond.
double realTimeOfDay();

// `seconds` since midnight and `micros` more, as the double nearest that
// decimal: written with six decimals at most it reads back to this very value.
double timeOfDayToTheMicrosecond(long seconds, long micros);

}  // namespace grendara
