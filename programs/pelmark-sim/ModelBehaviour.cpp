/*
 * Passes each report to the model and queues its answer, if it gives one, without delay.
 */
#include "ModelBehaviour.h"

namespace sim::uhid {

void ModelBehaviour::TakeOutputReport(Duration time, std::span<const std::uint8_t> data,
                                      std::vector<InputReport>& replies)
{
    if (auto reply = m_model.Take(time, data))
        replies.push_back({Duration{0}, std::move(*reply)});
}

}  // namespace sim::uhid
