#include "ReplayHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>

namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;
using win32::ReadOutcome;

// A write, a reply that comes 50 ms later, a read that times out.
const std::string kRecording = "# pelmark-flash 1.0.0.1 image " + std::string(64, 'a') +
                               " input 3 output 3\n"
                               "100 out 00aabb\n"
                               "150 in 00ccdd\n"
                               "700 in timeout\n";
const Bytes kWrite = {0x00, 0xAA, 0xBB};

class ReplayHostTest : public ::testing::Test {
protected:
    ReplayHostTest() : m_useClock(m_clock)
    {
        sim::Recording recording;
        std::string error;
        EXPECT_TRUE(sim::ParseRecording(kRecording, recording, error)) << error;
        m_host.emplace(std::move(recording), [this](const std::string& line) { m_divergences.push_back(line); });
        const auto paths = m_host->Enumerate();
        EXPECT_EQ(paths.size(), 1u);
        m_connection = m_host->Open(paths.at(0));
    }

    long long NowMs() { return std::chrono::duration_cast<milliseconds>(m_clock.Now()).count(); }

    ReadOutcome Read(milliseconds timeout, Bytes& report)
    {
        report.assign(2, 0);
        std::size_t length = 0;
        const ReadOutcome outcome = m_connection->Read(report, length, timeout);
        report.resize(length);
        return outcome;
    }

    win32::VirtualClock m_clock;
    win32::ScopedClock m_useClock;
    std::optional<sim::ReplayHost> m_host;
    std::unique_ptr<win32::HidConnection> m_connection;
    std::vector<std::string> m_divergences;
};

TEST_F(ReplayHostTest, AnswersEachReadAsRecordedAtTheRecordedTime)
{
    ASSERT_TRUE(m_connection->Write(kWrite));
    EXPECT_EQ(NowMs(), 100);
    Bytes report;
    EXPECT_EQ(Read(milliseconds(0), report), ReadOutcome::TimedOut) << "the reply is not there yet";
    EXPECT_EQ(Read(milliseconds(20), report), ReadOutcome::TimedOut) << "nor within this wait";
    EXPECT_EQ(NowMs(), 120);
    ASSERT_EQ(Read(milliseconds(500), report), ReadOutcome::Report);
    EXPECT_EQ(NowMs(), 150);
    EXPECT_EQ(report, (Bytes{0xCC, 0xDD})) << "as hidraw hands it over: no report ID byte";
    EXPECT_EQ(Read(milliseconds(0), report), ReadOutcome::TimedOut);
    EXPECT_EQ(Read(milliseconds(500), report), ReadOutcome::TimedOut);
    EXPECT_EQ(NowMs(), 650);

    EXPECT_EQ(m_host->Unplayed(), std::nullopt);
    EXPECT_TRUE(m_divergences.empty());
}

TEST_F(ReplayHostTest, AWriteThatFailedWhenRecordedFailsAgain)
{
    sim::Recording recording;
    std::string error;
    ASSERT_TRUE(sim::ParseRecording("# pelmark-flash 1.0.0.1 image " + std::string(64, 'a') +
                                        " input 3 output 3\n100 out 00aabb\n600 lost 00aabb\n",
                                    recording, error))
        << error;
    sim::ReplayHost host(std::move(recording), [this](const std::string& line) { m_divergences.push_back(line); });
    const auto connection = host.Open(host.Enumerate().at(0));
    EXPECT_TRUE(connection->Write(kWrite));
    EXPECT_FALSE(connection->Write(kWrite));
    EXPECT_EQ(NowMs(), 600);
    EXPECT_TRUE(m_divergences.empty());
    EXPECT_EQ(host.Unplayed(), std::nullopt);
}

struct DivergenceCase {
    const char* name;
    std::function<void(win32::HidConnection&)> run;
    const char* line;
    friend void PrintTo(const DivergenceCase& c, std::ostream* os) { *os << c.name; }
};

class ReplayHostDiverges : public ReplayHostTest, public ::testing::WithParamInterface<DivergenceCase> {};

TEST_P(ReplayHostDiverges, AtTheFirstReportThatPartsFromTheRecording)
{
    GetParam().run(*m_connection);
    ASSERT_EQ(m_divergences, std::vector<std::string>{GetParam().line});
    Bytes report;
    EXPECT_EQ(Read(milliseconds(500), report), ReadOutcome::Failed) << "the Pelmark is gone";
    EXPECT_FALSE(m_connection->Write(kWrite));
    EXPECT_TRUE(m_host->Enumerate().empty());
    EXPECT_EQ(m_host->Unplayed(), std::nullopt) << "already told";
    EXPECT_EQ(m_divergences.size(), 1u);
}

void WriteRefused(win32::HidConnection& c, const Bytes& report) { EXPECT_FALSE(c.Write(report)); }

INSTANTIATE_TEST_SUITE_P(
    Table, ReplayHostDiverges,
    ::testing::Values(
        DivergenceCase{"OtherByte", [](auto& c) { WriteRefused(c, {0x00, 0xAA, 0xBC}); },
                       "report 1 (line 2 of the recording) differs at byte 2: expected 00aabb, got 00aabc"},
        DivergenceCase{"ShorterWrite", [](auto& c) { WriteRefused(c, {0x00, 0xAA}); },
                       "report 1 (line 2 of the recording) differs at byte 2: expected 00aabb, got 00aa"},
        DivergenceCase{"WriteWhereAReplyWasRead",
                       [](auto& c) {
                           EXPECT_TRUE(c.Write(kWrite));
                           WriteRefused(c, kWrite);
                       },
                       "report 2 (line 3 of the recording): expected a read of 00ccdd, got the write 00aabb"},
        DivergenceCase{"ReadWhereAWriteWasRecorded",
                       [](auto& c) {
                           Bytes report(2);
                           std::size_t length = 0;
                           EXPECT_EQ(c.Read(report, length, milliseconds(0)), ReadOutcome::TimedOut);
                           EXPECT_EQ(c.Read(report, length, milliseconds(500)), ReadOutcome::Failed);
                       },
                       "report 1 (line 2 of the recording): expected the write 00aabb, got a read"},
        DivergenceCase{"WritePastTheEnd",
                       [](auto& c) {
                           Bytes report(2);
                           std::size_t length = 0;
                           EXPECT_TRUE(c.Write(kWrite));
                           EXPECT_EQ(c.Read(report, length, milliseconds(500)), ReadOutcome::Report);
                           EXPECT_EQ(c.Read(report, length, milliseconds(500)), ReadOutcome::TimedOut);
                           WriteRefused(c, kWrite);
                       },
                       "the recording ends before report 2: got the write 00aabb"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ReplayHostTest, NamesTheFirstRecordedReportARunNeverReached)
{
    ASSERT_TRUE(m_connection->Write(kWrite));
    EXPECT_EQ(m_host->Unplayed(), "the run ended before report 2 (line 3 of the recording): a read of 00ccdd");
}

TEST_F(ReplayHostTest, OneConnectionAtATimeHoldsThePelmark)
{
    auto other = m_host->Open(m_host->Enumerate().at(0));
    ASSERT_TRUE(m_connection->Claim());
    EXPECT_FALSE(other->Claim());
    m_connection.reset();
    EXPECT_TRUE(other->Claim());
}

}  // namespace
