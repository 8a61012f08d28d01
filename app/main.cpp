// cobalt-harbor: the client executable.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/ClientApp.h"

namespace {
void OnSignal(int) { cobalt_app::RequestStop(); }
}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const cobalt_app::ParseResult parsed = cobalt_app::ParseOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "cobalt-harbor: %s\n%s", parsed.error.c_str(), cobalt_app::UsageText().c_str());
    return 2;
  }
  if (parsed.options->help) {
    std::fputs(cobalt_app::UsageText().c_str(), stdout);
    return 0;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  return cobalt_app::RunClient(*parsed.options);
}
