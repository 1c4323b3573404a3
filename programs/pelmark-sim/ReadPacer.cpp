/*
 * Sets the next read time; the single pause replaces the report time.
 */
#include "ReadPacer.h"

namespace sim::uhid {

void ReadPacer::Took(Clock::time_point now)
{
    ++m_taken;
    m_nextRead = now + (m_taken == m_pacing.pauseAfter ? m_pacing.pauseTime : m_pacing.reportTime);
}

}  // namespace sim::uhid
