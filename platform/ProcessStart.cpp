#include "platform/ProcessStart.h"

#include <csignal>

namespace brumo {

void ProcessStart::IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace brumo
