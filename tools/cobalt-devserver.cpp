// The development content server's command line; see DevServer.h. Serves
// until SIGINT or SIGTERM, then stops within a few seconds.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "tools/DevServer.h"

int main(int argc, char** argv) {
  const devserver::CommandLine line = devserver::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.help) {
    std::cout << devserver::UsageText();
    return 0;
  }
  if (!line.options) {
    std::cerr << "cobalt-devserver: " << line.error << "\n" << devserver::UsageText();
    return 2;
  }
  // The signals are taken by sigwait below, so every thread must block them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  devserver::Options options = *line.options;
  if (!line.quiet) options.log = &std::cerr;
  devserver::DevServer server(options);
  try {
    server.Start();
  } catch (const std::exception& e) {
    std::cerr << "cobalt-devserver: " << e.what() << "\n";
    return 1;
  }
  std::cout << "cobalt-devserver: serving " << server.Root().string() << " at " << server.Base() << std::endl;
  int received = 0;
  sigwait(&signals, &received);
  server.Stop();
  std::cout << "cobalt-devserver: stopped" << std::endl;
  return 0;
}
