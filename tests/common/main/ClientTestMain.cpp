// The main of the test programs that link the whole client: the client's
// layers register once before any test, as the client does before its first
// scene.
#include <gtest/gtest.h>

#include "app/ClientLayers.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  Lumora::GameFramework::RegisterClientLayers();
  return RUN_ALL_TESTS();
}
