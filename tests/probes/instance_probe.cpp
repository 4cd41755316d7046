// A second process for the single-instance tests: claims the state folder given on the
// command line, says how the claim went on standard output, and when it won stays until
// it is killed (answering knocks meanwhile).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/single_instance.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string stateFolder = argv[1];
  const std::string socketFolder = std::string(argv[2]) == "-" ? std::string() : argv[2];
  InstanceHandle handle;
  std::string error;
  const InstanceClaim claim = ClaimSingleInstance(stateFolder, socketFolder, [] {}, handle, &error);
  const char* said = claim == InstanceClaim::First ? "first" : claim == InstanceClaim::Another ? "another" : "in-use";
  std::printf("%s\n", said);
  std::fflush(stdout);
  if (claim == InstanceClaim::First) {
    for (;;) pause();
  }
  return 0;
}
