#pragma once
// The Pelmark model behind the uhid device: it checks and answers every report as the in-process
// simulated device does, and tells at the end whether the upload it took was whole and clean.

#include "DeviceBehaviour.h"
#include "PelmarkModel.h"


namespace sim::uhid {

class ModelBehaviour : public DeviceBehaviour {
public:
    explicit ModelBehaviour(const DeviceScript& script) : m_model(script) {}

    void TakeOutputReport(Duration time, std::span<const std::uint8_t> data,
                          std::vector<InputReport>& replies) override;

    const PelmarkModel& Model() const { return m_model; }

private:
    PelmarkModel m_model;
};

}  // namespace sim::uhid
