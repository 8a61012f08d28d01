#include "core/FastString.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/FastStringCache.h"

namespace {

using Lumora::GameFramework::FastString;
using Lumora::GameFramework::FastStringCache;

template <typename E>
std::string Failure(const std::function<void()>& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("wrong kind: ") + e.what();
  }
  return "(no exception)";
}

const std::string kNoScope = "[FastString-Scope]FastString 操作必须在一个FastStringBlock块中。";

TEST(FastStringTest, IntegerTextHasExactlyItsDigitsAndSign) {
  auto scope = FastString::Block();
  struct Case {
    int32_t value;
    const char* text;
  };
  for (const Case& c : {Case{0, "0"}, Case{-1, "-1"}, Case{7, "7"}, Case{10, "10"}, Case{-305, "-305"},
                        Case{2147483647, "2147483647"}, Case{INT32_MIN, "-2147483648"}}) {
    FastString& s = FastString::From(c.value);
    EXPECT_EQ(s.ToString(), c.text);
    EXPECT_EQ(s.Length(), static_cast<int32_t>(std::string_view(c.text).size()));
    EXPECT_EQ(s.ToString().find('X'), std::string_view::npos);  // every unit written
  }
}

TEST(FastStringTest, FormatIntIsFixedWidth) {
  auto scope = FastString::Block();
  struct Case {
    int32_t value;
    int32_t digits;
    const char* text;
  };
  for (const Case& c : {Case{5, 2, "05"}, Case{12345, 2, "45"}, Case{-7, 2, "-07"}, Case{-7, 0, "-"},
                        Case{0, 3, "000"}, Case{59, 2, "59"}, Case{INT32_MIN, 10, "-2147483648"},
                        Case{42, 6, "000042"}}) {
    EXPECT_EQ(FastString::FormatInt(c.value, c.digits).ToString(), c.text) << c.value << "/" << c.digits;
  }
  EXPECT_EQ(Failure<std::invalid_argument>([] { FastString::FormatInt(0, 0); }),
            "[FastString-GetInstance]Invalid Request Length.Value:0");
}

TEST(FastStringTest, FormatPlacesArgumentsAndKeepsTheRest) {
  auto scope = FastString::Block();
  FastString& a = FastString::From("05");
  FastString& b = FastString::From("07");
  FastString& c = FastString::From("xyz");
  struct Case {
    std::function<FastString&()> make;
    const char* text;
  };
  const Case cases[] = {
      {[&]() -> FastString& { return FastString::Format("{0}:{1}", a, b); }, "05:07"},
      {[&]() -> FastString& { return FastString::Format("{1}:{0}", a, b); }, "07:05"},
      {[&]() -> FastString& { return FastString::Format("d{0} {1}:{2}!", a, b, c); }, "d05 07:xyz!"},
      {[&]() -> FastString& { return FastString::Format("{2}{0}{1}", a, b, c); }, "xyz0507"},
      {[&]() -> FastString& { return FastString::Format("[{0}] {x} {{}", a); }, "[05] {x} {{}"},
      {[&]() -> FastString& { return FastString::Format("<{0}>", nullptr); }, "<>"},
      {[&]() -> FastString& { return FastString::Format("{0}天 {1}", a, b); }, "05天 07"},
  };
  for (const Case& cs : cases) {
    FastString& r = cs.make();
    EXPECT_EQ(r.ToString(), cs.text);
    EXPECT_EQ(r.Length(), static_cast<int32_t>(std::string_view(cs.text).size()));
  }
}

TEST(FastStringTest, EmptyResultIsTheSharedTextEvenOutsideAScope) {
  FastString& r = FastString::Format("{0}", nullptr);
  EXPECT_EQ(&r, &FastString::Empty());
  EXPECT_EQ(r.Length(), 0);
  {
    auto scope = FastString::Block();
    EXPECT_EQ(&FastString::Format("{0}", FastString::From("")), &FastString::Empty());
    EXPECT_EQ(&FastString::From(std::string_view()), &FastString::Empty());
  }
}

TEST(FastStringTest, FormatErrors) {
  auto scope = FastString::Block();
  FastString& a = FastString::From("ab");
  FastString& b = FastString::From("cd");
  using std::logic_error;
  EXPECT_EQ(Failure<logic_error>([&] { FastString::Format("{a}", a); }), "[FastString-Format]Format content invalid.Value:a");
  EXPECT_EQ(Failure<logic_error>([&] { FastString::Format("{1}", a); }), "[FastString-Format]Format content invalid.Value:1");
  EXPECT_EQ(Failure<logic_error>([&] { FastString::Format("{0}{0}x", a, b); }),
            "[FastString-Format]Format content invalid.Value:0");
  EXPECT_EQ(Failure<logic_error>([&] { FastString::Format("abc{0", a); }),
            "[FastString-Format]Right bracket not found! } , or format content invalid. FormatString:abc{0");
  EXPECT_EQ(Failure<logic_error>([&] { FastString::Format("x{0)y", a); }),
            "[FastString-Format]Right bracket not found! } , or format content invalid. FormatString:x{0)y");
  // Fewer placeholders than arguments.
  EXPECT_EQ(Failure<logic_error>([&] { FastString::Format("abcdefg{0}!", a, b); }),
            "[FastString-Format]Left bracket not found!{ , FormarString:abcdefg{0}!");
  EXPECT_EQ(Failure<std::out_of_range>([&] { FastString::Format("abcdefgh{0}", a, b); }),
            "[FastString-IndexOf]Invalid Start value.start = 11");
  EXPECT_EQ(Failure<std::invalid_argument>([&] { FastString::Format(std::string_view(), a); }),
            "[FastString-Format]FormatString can not be null");
  // A computed length below zero.
  EXPECT_EQ(Failure<std::invalid_argument>([&] { FastString::Format("{0}", &FastString::From("x"), nullptr); }),
            "[FastString-GetInstance]Invalid Request Length.Value:-2");
}

TEST(FastStringTest, NoScopeMeansNoProducingOperation) {
  EXPECT_EQ(Failure<std::logic_error>([] { FastString::From(5); }), kNoScope);
  EXPECT_EQ(Failure<std::logic_error>([] { FastString::From("abc"); }), kNoScope);
  EXPECT_EQ(Failure<std::logic_error>([] { FastString::FormatInt(5, 2); }), kNoScope);
  EXPECT_EQ(Failure<std::logic_error>([] { FastString::Concat("a", "b"); }), kNoScope);
}

TEST(FastStringTest, NestedScopesReturnTheirOwnInstances) {
  auto outer = FastString::Block();
  FastString& kept = FastString::From(1234);
  FastString* inner1;
  FastString* inner2;
  {
    auto inner = FastString::Block();
    inner1 = &FastString::From(99);
    inner2 = &FastString::From("wrapped");
    EXPECT_FALSE(inner1->IsDisposed());
  }
  EXPECT_TRUE(inner1->IsDisposed());
  EXPECT_TRUE(inner2->IsDisposed());
  EXPECT_FALSE(kept.IsDisposed());
  // The outer scope is current again.
  FastString& after = FastString::From(5);
  outer.Dispose();
  EXPECT_TRUE(kept.IsDisposed());
  EXPECT_TRUE(after.IsDisposed());
  EXPECT_EQ(Failure<std::logic_error>([] { FastString::From(5); }), kNoScope);
}

TEST(FastStringTest, ManyScopesAndAnEmptyScope) {
  std::vector<FastString::BlockScope> scopes;
  for (int i = 0; i < 15; ++i) scopes.push_back(FastString::Block());  // beyond the 10 made up front
  FastString& s = FastString::From(3);
  EXPECT_EQ(s.ToString(), "3");
  while (scopes.size() > 2) scopes.pop_back();
  EXPECT_TRUE(s.IsDisposed());
  // Out of order: the outer of the two closes first; the inner stays current.
  scopes.erase(scopes.begin());
  FastString& inner = FastString::From(4);
  scopes.clear();
  EXPECT_TRUE(inner.IsDisposed());
  { auto empty = FastString::Block(); }
  EXPECT_EQ(Failure<std::logic_error>([] { FastString::From(5); }), kNoScope);
}

TEST(FastStringTest, PoolHandsBackTheLastReturnedInstanceOfALength) {
  FastString* first;
  {
    auto scope = FastString::Block();
    first = &FastString::FormatInt(12, 2);
  }
  auto scope = FastString::Block();
  FastString& again = FastString::FormatInt(34, 2);
  EXPECT_EQ(&again, first);
  EXPECT_EQ(again.ToString(), "34");
}

TEST(FastStringTest, DisposedInstanceFailsToConvertButAnswersLength) {
  FastString* stale;
  {
    auto scope = FastString::Block();
    stale = &FastString::Concat("ab", "cde");
    EXPECT_EQ(stale->ToString(), "abcde");
  }
  EXPECT_EQ(stale->Length(), 5);
  EXPECT_EQ(Failure<std::logic_error>([&] { (void)FastString::Convert(stale); }),
            "[FastString-Scope]FastString has been disposed");
  EXPECT_EQ(Failure<std::logic_error>([&] { (void)stale->ToString(); }),
            "[FastString-Scope]This FastString instance has been disposed");
  EXPECT_EQ(Failure<std::logic_error>([&] { (void)stale->Intern(); }),
            "[FastString-Scope]This FastString instance has been disposed");
  EXPECT_EQ(Failure<std::logic_error>([&] { stale->Dispose(); }), "[FastString-Scope]FastString has been disposed");
  EXPECT_EQ(Failure<std::invalid_argument>([] { (void)FastString::Convert(nullptr); }),
            "[FastString-Convert]FastString Convert to string failed.FastString reference can not be null.");

  auto scope = FastString::Block();
  FastString& live = FastString::From("x");
  EXPECT_EQ(Failure<std::runtime_error>([&] { FastString::Format("{0}{1}", &live, stale); }),
            "[FastString-Scope]This FastString instance has been disposed");
  EXPECT_EQ(Failure<std::logic_error>([&] { (void)(live + *stale); }), "[FastString-Scope]FastString has been disposed");
}

TEST(FastStringTest, JoiningAndComparing) {
  auto scope = FastString::Block();
  FastString& ab = FastString::From("ab") + FastString::From("");
  EXPECT_EQ(ab.ToString(), "ab");
  EXPECT_EQ(Failure<std::invalid_argument>([] { FastString::From("") + FastString::From(""); }),
            "[FastString-GetInstance]Invalid Request Length.Value:0");
  EXPECT_EQ(Failure<std::invalid_argument>([] { FastString::Concat(std::string_view(), "a"); }),
            "[FastString-Concat]Concat string can not be null");
  FastString& joined = FastString::From(12) + FastString::From(":") + FastString::FormatInt(3, 2);
  EXPECT_EQ(std::string_view(joined), "12:03");

  FastString& same = FastString::From("12:03");
  EXPECT_TRUE(joined.Equals(&same));
  EXPECT_FALSE(joined.Equals(nullptr));
  EXPECT_FALSE(joined != same);
  EXPECT_TRUE(joined != ab);
  EXPECT_EQ(joined.GetHashCode(), same.GetHashCode());
}

TEST(FastStringTest, InternIsStableAndShared) {
  const std::string* first;
  const std::string* second;
  {
    auto scope = FastString::Block();
    FastString& t = FastString::Format("{0}:{1}", FastString::FormatInt(9, 2), FastString::FormatInt(41, 2));
    first = &t.Intern();
    second = &FastString::Concat("09:", "41").Intern();
  }
  EXPECT_EQ(first, second);
  {
    // Reusing the pooled instance of that length leaves the interned copy alone.
    auto scope = FastString::Block();
    FastString::Format("{0}:{1}", FastString::FormatInt(1, 2), FastString::FormatInt(2, 2));
    EXPECT_EQ(*first, "09:41");
  }
}

TEST(FastStringTest, LongTextsGoThroughTheMapAndChainsSurviveGrowth) {
  // Length 57 is used by no other test: 70 new instances, all returned at once,
  // need more slots than the 64 made up front.
  constexpr int kCount = 70;
  const std::string filler(57, 'a');
  std::vector<FastString*> handed;
  {
    auto scope = FastString::Block();
    for (int i = 0; i < kCount; ++i) handed.push_back(&FastString::GetFastStringInstFromCache(57));
  }
  EXPECT_GE(FastString::Cache().SlotCapacity(), 128);
  std::vector<FastString*> again;
  {
    auto scope = FastString::Block();
    for (int i = 0; i < kCount; ++i) again.push_back(&FastString::GetFastStringInstFromCache(57));
  }
  // The scope returned them last handed out first, so the chain gives them back in
  // the order they were first handed out.
  EXPECT_EQ(again, handed);
  EXPECT_EQ(std::set<FastString*>(again.begin(), again.end()).size(), static_cast<size_t>(kCount));
}

TEST(FastStringCacheTest, ChainsAreLastInFirstOutPerKey) {
  FastStringCache cache(2, 4);
  auto p = [](uintptr_t v) { return reinterpret_cast<FastString*>(v * 16); };
  cache.Push(1, p(1));
  cache.Push(1, p(2));
  cache.Push(9, p(3));  // a key past the direct table
  cache.Push(9, p(4));
  EXPECT_EQ(cache.SlotCapacity(), 4);
  FastString* out = nullptr;
  ASSERT_TRUE(cache.TryPop(9, out));
  EXPECT_EQ(out, p(4));
  ASSERT_TRUE(cache.TryPop(1, out));
  EXPECT_EQ(out, p(2));
  cache.Push(1, p(5));  // reuses a freed slot
  EXPECT_EQ(cache.SlotCapacity(), 4);
  ASSERT_TRUE(cache.TryPop(1, out));
  EXPECT_EQ(out, p(5));
  ASSERT_TRUE(cache.TryPop(1, out));
  EXPECT_EQ(out, p(1));
  ASSERT_TRUE(cache.TryPop(9, out));
  EXPECT_EQ(out, p(3));
  EXPECT_FALSE(cache.TryPop(9, out));
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(cache.GetHead(9), -1);
  EXPECT_FALSE(cache.TryPop(2, out));
}

TEST(FastStringTest, RawHelpers) {
  EXPECT_EQ(FastString::IndexOf("a{b{", '{', 2, 2), 3);
  EXPECT_EQ(FastString::IndexOf("abc", '{', 0, 3), -1);
  EXPECT_EQ(FastString::IndexOf("abc", 'a', 1, 0), -1);
  EXPECT_EQ(Failure<std::out_of_range>([] { FastString::IndexOf("abc", 'a', 1, 5); }),
            "[FastString-IndexOf]Invalid Count value.count = 5 start+count=6");
  EXPECT_EQ(Failure<std::out_of_range>([] { FastString::IndexOf("abc", 'a', -1, 1); }),
            "[FastString-IndexOf]Invalid Start value.start = -1");
  EXPECT_EQ(Failure<std::invalid_argument>([] { FastString::IndexOf(std::string_view(), 'a', 0, 1); }),
            "[FastString-IndexOf]Base string can not be null");
  for (auto [n, d] : std::vector<std::pair<uint32_t, int>>{{0, 1}, {9, 1}, {10, 2}, {99999, 5}, {100000, 6},
                                                            {999999999, 9}, {1000000000, 10}, {UINT32_MAX, 10}}) {
    EXPECT_EQ(FastString::GetDigitCount(n), d) << n;
  }
  std::string dst = "xxx";
  FastString::Memcpy(&dst, "abc");
  EXPECT_EQ(dst, "abc");
  FastString::Memcpy(&dst, std::string_view());
  EXPECT_EQ(dst, "abc");
  EXPECT_EQ(Failure<std::logic_error>([&] { FastString::Memcpy(&dst, "ab"); }), "[FastString-Memcpy]String length mismatch");
  EXPECT_EQ(Failure<std::invalid_argument>([] { FastString::Memcpy(nullptr, "ab"); }),
            "[FastString-Memcpy]Destination string can not be null");
  char buf[6] = "#####";
  FastString::Intcpy(buf, 1234567, 1, 3);
  EXPECT_STREQ(buf, "#567#");
}

}  // namespace
