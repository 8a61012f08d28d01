// The content-network list: default and configured counts, the front copy of
// the network that worked, and the retry-count asset.
#include <gtest/gtest.h>

#include "assets/DownloadTestSupport.h"

namespace {

using namespace download_testing;

using List = std::vector<std::string>;

// Checks the list that CDNConfig::Init builds from a main address, an origin, backups and a
// switching flag. The list, its count and lastSuccessIndex are static, so a case starts with Init
// and then reads them directly. Retry records come from the CDNRetryData instance and shape the
// list while Init runs, so they must be installed before that call.
class CDNConfigTest : public DownloadTest {
 protected:
  // Hands ownership of the records to the process-wide instance. Calling this after Init would
  // leave the list already built unchanged.
  static void Counts(std::vector<CDNRetryConfig> records) {
    auto data = std::make_unique<CDNRetryData>();
    data->Config = std::move(records);
    CDNRetryData::SetInstance(std::move(data));
  }
};

TEST_F(CDNConfigTest, TheListFromTheReplyWithCounts) {
  struct Case {
    const char* what;
    std::vector<CDNRetryConfig> records;
    bool useRecords;
    List expected;
  };
  // Without a record the main address takes two places and the others one. A record matches on
  // part of an address: "B" fits both B1/ and B2/, so each gets two places and the later "B2"
  // record with 5 is not reached.
  const Case cases[] = {
      {"default counts", {}, false, {"H/", "H/", "O/", "B1/", "B2/"}},
      {"origin three times", {{"O/", 3}}, true, {"H/", "H/", "O/", "O/", "O/", "B1/", "B2/"}},
      {"a count of 0 drops the main network", {{"H/", 0}}, true, {"O/", "B1/", "B2/"}},
      {"a negative count too", {{"B1", -1}}, true, {"H/", "H/", "O/", "B2/"}},
      {"the first matching record wins", {{"B", 2}, {"B2", 5}}, true, {"H/", "H/", "O/", "B1/", "B1/", "B2/", "B2/"}},
  };
  for (const auto& c : cases) {
    // A row without records needs this, or an instance installed earlier would still set its
    // counts.
    CDNRetryData::Reset();
    if (c.useRecords) Counts(c.records);
    CDNConfig::Init("H/", "O/", {"B1/", "B2/"}, true);
    EXPECT_EQ(CDNConfig::CDNUrls, c.expected) << c.what;
    EXPECT_EQ(CDNConfig::CDNUrlsCount, static_cast<int>(c.expected.size())) << c.what;
    EXPECT_EQ(CDNConfig::lastSuccessIndex, 0);
  }
}

TEST_F(CDNConfigTest, EmptyAddresses) {
  CDNConfig::Init("", "", {}, false);
  EXPECT_EQ(CDNConfig::CDNUrlsCount, 0);
  EXPECT_EQ(CDNConfig::GetCDNUrl(0), "");
  // Only the main address and the origin are dropped when empty. The empty backup holds index 1,
  // so an empty answer from GetCDNUrl does not prove that the index is outside the list.
  CDNConfig::Init("", "O/", {"", "B/"}, false);
  EXPECT_EQ(CDNConfig::CDNUrls, (List{"O/", "", "B/"})) << "an empty backup is kept";
}

TEST_F(CDNConfigTest, GetCDNUrlOutsideTheList) {
  CDNConfig::Init("H/", "O/", {}, false);
  EXPECT_EQ(CDNConfig::GetCDNUrl(-1), "");
  EXPECT_EQ(CDNConfig::GetCDNUrl(2), "O/");
  EXPECT_EQ(CDNConfig::GetCDNUrl(3), "");
}

TEST_F(CDNConfigTest, TheNetworkThatWorkedIsCopiedOverPlaceZero) {
  CDNConfig::Init("H/", "O/", {"B/"}, true);
  CDNConfig::SetCDNUrl(0);
  CDNConfig::SetCDNUrl(-3);
  EXPECT_EQ(CDNConfig::CDNUrls, (List{"H/", "H/", "O/", "B/"}));
  // Place 2 holds O/, which overwrites place 0 and also stays where it was, so the length and the
  // later indexes do not shift.
  CDNConfig::SetCDNUrl(2);
  EXPECT_EQ(CDNConfig::CDNUrls, (List{"O/", "H/", "O/", "B/"}));
  EXPECT_EQ(CDNConfig::lastSuccessIndex, 2);
  CDNConfig::SetCDNUrl(1);  // the main network's second place kept its address
  EXPECT_EQ(CDNConfig::CDNUrls, (List{"H/", "H/", "O/", "B/"}));
  CDNConfig::SetCDNUrl(4);  // outside
  EXPECT_EQ(CDNConfig::lastSuccessIndex, 1);
  // Init forgets the front copy.
  CDNConfig::Init("H/", "O/", {"B/"}, true);
  EXPECT_EQ(CDNConfig::lastSuccessIndex, 0);
  // Switching off: nothing moves.
  CDNConfig::Init("H/", "O/", {"B/"}, false);
  // Index 3 is in range and holds B/, so only the false flag given to Init keeps it from the
  // front.
  CDNConfig::SetCDNUrl(3);
  EXPECT_EQ(CDNConfig::CDNUrls, (List{"H/", "H/", "O/", "B/"}));
}

// A reply cannot make the list as long as it likes: the first networks it
// names are taken, in order, and the rest are ignored with a log line.
TEST_F(CDNConfigTest, OneReplyGivesAtMostMaxNetworks) {
  List backups;
  for (int i = 1; i <= 3000; ++i) backups.push_back("B" + std::to_string(i) + "/");
  ASSERT_EQ(CDNConfig::MaxNetworks, 8) << "the default";
  CDNConfig::Init("H/", "O/", backups, false);
  // The limit counts networks, not places: H/, O/ and B1/ to B6/ are eight, and the second place
  // of H/ makes nine entries.
  EXPECT_EQ(CDNConfig::CDNUrls, (List{"H/", "H/", "O/", "B1/", "B2/", "B3/", "B4/", "B5/", "B6/"}));
  EXPECT_EQ(CDNConfig::CDNUrlsCount, 9);
  EXPECT_TRUE(m_log.Contains("CDNConfig: the reply names 3002 content networks; the first 8 are taken, 2994 ignored"));

  struct Case {
    const char* what;
    int max;
    std::string url, origin;
    List backups;
    List expected;
  };
  // With the limit 3, H/, the empty backup and B2/ use it up and B3/ goes. A limit of 0 acts as 1,
  // which leaves H/ with its two places.
  const Case cases[] = {
      {"the origin counts as one", 2, "H/", "O/", {"B1/"}, {"H/", "H/", "O/"}},
      {"an empty hot-fix base is no network", 2, "", "O/", {"B1/", "B2/"}, {"O/", "B1/"}},
      {"an empty backup is one", 3, "H/", "", {"", "B2/", "B3/"}, {"H/", "H/", "", "B2/"}},
      {"under the limit nothing goes", 8, "H/", "O/", {"B1/"}, {"H/", "H/", "O/", "B1/"}},
      {"at least one network", 0, "H/", "O/", {}, {"H/", "H/"}},
  };
  for (const Case& c : cases) {
    m_log.Clear();
    CDNConfig::MaxNetworks = c.max;
    CDNConfig::Init(c.url, c.origin, c.backups, false);
    EXPECT_EQ(CDNConfig::CDNUrls, c.expected) << c.what;
    // Each of these three limits is exceeded by its rows; only the row with 8 leaves no network
    // out and so logs nothing.
    EXPECT_EQ(m_log.Contains("ignored"), c.max == 2 || c.max == 3 || c.max == 0) << c.what;
  }
  // Retry counts apply to the networks taken, not to those left out.
  CDNConfig::MaxNetworks = 2;
  // This record would give B1/ four places, but H/ and O/ already use up the limit of 2.
  Counts({{"B", 4}});
  CDNConfig::Init("H/", "O/", {"B1/"}, false);
  EXPECT_EQ(CDNConfig::CDNUrls, (List{"H/", "H/", "O/"}));
  testing_support::ResetClientProcess();
  EXPECT_EQ(CDNConfig::MaxNetworks, 8) << "a new process has the default";
}

// Reading the asset through the loading interface is tested with the other
// configuration assets (ConfigAssetLoadTest).
TEST_F(CDNConfigTest, WithoutTheLoadingInterfaceTheDefaultCountsHold) {
  WriteResource("config/CDNRetryData.json", R"({"Config": [{"CDN": "O/", "Count": 3}]})");
  EXPECT_EQ(CDNRetryData::Instance(), nullptr) << "the asset is no built-in resource";
  CDNConfig::Init("H/", "O/", {}, false);
  EXPECT_EQ(CDNConfig::CDNUrls, (List{"H/", "H/", "O/"}));
}

}  // namespace
