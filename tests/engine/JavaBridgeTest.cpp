#include "engine/javabridge/JavaBridge.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace engine::javabridge;

// Answers "twice"(int) and the field "answer"; anything else is missing.
class Strict : public HeadlessJavaClass {
 public:
  JavaValue CallStatic(std::string_view method, const std::vector<JavaValue>& args) override {
    if (method == "twice" && args.size() == 1) {
      if (const auto* i = std::get_if<int32_t>(&args[0])) return int64_t{*i} * 2;
    }
    if (method == "call" && args.size() == 1) {
      if (const auto* p = std::get_if<std::shared_ptr<JavaProxy>>(&args[0])) {
        return (*p)->Invoke("onValue", {std::string("from java")});
      }
    }
    throw JavaException("java.lang.NoSuchMethodError: " + std::string(method));
  }
  JavaValue GetStaticField(std::string_view field) override {
    if (field == "answer") return 42.5;
    return {};
  }
};

class JavaBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    JavaBridge::Register("Strict", std::make_shared<Strict>());
    JavaBridge::ClearCalls();
  }
  void TearDown() override {
    JavaBridge::Register("Strict", nullptr);
    JavaBridge::ClearCalls();
  }
};

TEST_F(JavaBridgeTest, AMissingClassGivesNoHandle) {
  EXPECT_FALSE(JavaBridge::FindClass("Nowhere").has_value());
  auto cls = JavaBridge::FindClass("Strict");
  ASSERT_TRUE(cls.has_value());
  EXPECT_EQ(cls->ClassName(), "Strict");
}

TEST_F(JavaBridgeTest, TypedResultsBoxedArgumentsAndFields) {
  auto cls = *JavaBridge::FindClass("Strict");
  EXPECT_EQ(cls.CallStatic<int64_t>("twice", int32_t{21}), 42);
  EXPECT_EQ(cls.CallStatic<std::string>("twice", int32_t{1}), "") << "another type gives the default";
  EXPECT_EQ(AndroidJavaClass::As<double>(cls.GetStatic("answer")), 42.5);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(cls.GetStatic("none")));
  const auto& calls = JavaBridge::Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].method, "twice");
  EXPECT_EQ(calls[0].args, (std::vector<JavaValue>{int32_t{21}}));
  EXPECT_TRUE(calls[2].fieldRead);
  EXPECT_EQ(calls[2].method, "answer");
}

TEST_F(JavaBridgeTest, AMissingMethodRaisesAJavaException) {
  auto cls = *JavaBridge::FindClass("Strict");
  try {
    cls.CallStaticArgs("gone", {JavaNull{}, 1.5, int64_t{3}, true});
    FAIL() << "no exception";
  } catch (const JavaException& e) {
    EXPECT_STREQ(e.what(), "java.lang.NoSuchMethodError: gone");
  }
  ASSERT_EQ(JavaBridge::Calls().size(), 1u) << "the call is recorded all the same";
  EXPECT_EQ(JavaBridge::Calls()[0].args.size(), 4u);
}

TEST_F(JavaBridgeTest, ProxiesReceiveCallsByMethodNameOnAnyThread) {
  std::vector<std::string> received;
  auto proxy = JavaBridge::CreateProxy("Listener", [&](std::string_view method, const std::vector<JavaValue>& args) {
    received.push_back(std::string(method) + ":" + std::get<std::string>(args.at(0)));
    return JavaValue(true);
  });
  EXPECT_EQ(proxy->InterfaceName(), "Listener");
  auto cls = *JavaBridge::FindClass("Strict");
  EXPECT_TRUE(cls.CallStatic<bool>("call", proxy));
  std::thread other([&] { proxy->Invoke("onOther", {std::string("thread")}); });
  other.join();
  EXPECT_EQ(received, (std::vector<std::string>{"onValue:from java", "onOther:thread"}));
}

}  // namespace
