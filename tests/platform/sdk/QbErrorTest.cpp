#include "platform/sdk/QbError.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"

namespace {

using qbgame::QbError;
using qbgame::QbPaymentError;

class QbErrorTest : public testing_support::CoreTest {
 protected:
  size_t ParseErrorLines() const {
    size_t n = 0;
    for (const auto& line : m_log.Messages(engine::LogType::Log)) n += line.find("JSON parse error: ") != std::string::npos;
    return n;
  }
};

TEST_F(QbErrorTest, OnlyAnErrorCode) {
  auto e = QbError::FromMessage(R"({"errorCode":12})");
  EXPECT_EQ(e->ErrorCode, 12);
  EXPECT_EQ(e->uniErrorCode, 0);
  EXPECT_EQ(e->paymentError, nullptr);
  EXPECT_FALSE(e->extra.has_value());
  EXPECT_FALSE(m_log.Contains("parse error"));
}

TEST_F(QbErrorTest, UnreadableTextsGive9999WithOneErrorLine) {
  struct Case {
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"not json", "not JSON"},
      {"[1,2]", "an array"},
      {R"({"errorCode":12.0})", "a float code"},
      {R"({"errorCode":"12"})", "a string code"},
      {R"({"uniCode":3})", "no code"},
      {R"({"errorCode":4,"paymentError":{"product_id":"p"}})", "payment error as an object"},
      {R"({"errorCode":4,"uniCode":"x"})", "uniCode as a string"},
      {R"({"errorCode":4,"uniMsg":5})", "uniMsg as a number"},
      {R"({"errorCode":4,"paymentError":"{\"product_id\":7}"})", "a payment entry not a string"},
      {"", "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    m_log.Clear();
    auto e = QbError::FromMessage(c.text);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ErrorCode, 9999);
    EXPECT_EQ(e->paymentError, nullptr) << "what was read so far is dropped";
    // "log E" is a plain line of the engine log; the message line a warning.
    EXPECT_EQ(ParseErrorLines(), 1u);
    EXPECT_EQ(m_log.Count(engine::LogType::Warning), 1u) << "the message line";
  }
}

TEST_F(QbErrorTest, ParseErrorsGiveKindAndOffsetNotTheInput) {
  QbError::FromMessage(R"({"errorCode": secret-value})");
  const auto errors = m_log.Messages(engine::LogType::Log);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "[qb] JSON parse error: syntax error at byte 15");
  EXPECT_FALSE(m_log.Contains("secret-value"));
  EXPECT_FALSE(m_log.Contains("last read"));
  EXPECT_TRUE(m_log.Contains("[qb] QbError message: <27 bytes, not JSON>"));
}

TEST_F(QbErrorTest, ExtraHoldingAnObjectBecomesItsJsonText) {
  auto e = QbError::FromMessage(R"({"errorCode":3,"extra":{"order":"A-1","n":2}})");
  EXPECT_EQ(e->ErrorCode, 3);
  ASSERT_TRUE(e->extra.has_value());
  EXPECT_EQ(*e->extra, R"({"n":2,"order":"A-1"})");
  EXPECT_TRUE(m_log.Contains("[qb] Exception extra:"));
  EXPECT_FALSE(m_log.Contains("A-1")) << "string values are masked";
  EXPECT_TRUE(m_log.Contains("\"n\":2")) << "numbers stay readable";

  auto plain = QbError::FromMessage(R"({"errorCode":3,"extra":"free text"})");
  EXPECT_EQ(plain->extra, "free text");
}

TEST_F(QbErrorTest, PaymentErrorFromItsInnerText) {
  auto e = QbError::FromMessage(
      R"({"errorCode":8,"uniCode":41,"uniMsg":"m","paymentError":"{\"product_id\":\"gem_1\",\"not_match_uid\":\"u9\"}"})");
  EXPECT_EQ(e->ErrorCode, 8);
  EXPECT_EQ(e->uniErrorCode, 41);
  EXPECT_EQ(e->uniMsg, "m");
  ASSERT_NE(e->paymentError, nullptr);
  EXPECT_EQ(e->paymentError->ErrorProductId, "gem_1");
  EXPECT_EQ(e->paymentError->ErrorNotMatchUid, "u9");
  EXPECT_FALSE(e->paymentError->ErrorThroughCargo.has_value());
  EXPECT_TRUE(m_log.Contains("[qb] Error message paymentDict:"));
  EXPECT_FALSE(m_log.Contains("gem_1"));

  // An inner text that is JSON but no object still gives an empty record.
  auto empty = QbError::FromMessage(R"({"errorCode":8,"paymentError":"[1]"})");
  ASSERT_NE(empty->paymentError, nullptr);
  EXPECT_FALSE(empty->paymentError->ErrorProductId.has_value());
}

TEST_F(QbErrorTest, KeyOrdersOfTheWrittenTexts) {
  EXPECT_EQ(QbError::E(5)->ToJsonString(), R"({"errorCode":5,"uniCode":0})");

  QbPaymentError onlyUid;
  onlyUid.ErrorNotMatchUid = "u";
  EXPECT_EQ(onlyUid.ToJsonString(), R"({"productId":null})");

  QbPaymentError full;
  full.ErrorOriginalResponse = "r";
  full.ErrorProviderOrderId = "o";
  full.ErrorThroughCargo = "c";
  full.ErrorProductId = "p";
  EXPECT_EQ(full.ToJsonString(),
            R"({"productId":"p","ErrorThroughCargo":"c","ErrorProviderOrderId":"o","ErrorOriginalResponse":"r"})");

  QbError e;
  e.uniCause = "cause";
  e.uniMsg = "msg";
  e.uniContext = "";
  e.extra = "x";
  e.ErrorCode = 7;
  e.uniErrorCode = 2;
  e.paymentError = QbPaymentError::E();
  EXPECT_EQ(e.ToJsonString(),
            R"({"errorCode":7,"paymentError":"{\"productId\":null}","extra":"x","uniCode":2,"uniMsg":"msg","uniCause":"cause"})");
}

TEST_F(QbErrorTest, FactoriesAndConstants) {
  auto e = QbError::E(4001, "why");
  EXPECT_EQ(e->GetErrorCode(), QbError::LM_FAILED_TO_CREATE_WEB_REQUEST);
  EXPECT_EQ(e->GetExtra(), "why");
  EXPECT_EQ(QbError::LM_LMID_UNLOGIN_ERROR, 2700);
  EXPECT_EQ(QbError::LM_LMID_UNINITED_ERROR, 2701);
  EXPECT_EQ(QbError::FromJsonObj(nullptr)->ErrorCode, 9999);
}

}  // namespace
