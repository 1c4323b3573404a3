#pragma once
// What an upload tells whoever shows it: the panel state, the bar's position, what the user must
// know on the way, and the outcome. Each call comes on the thread that runs the upload, at the
// moment it happens, and the upload goes on only once the call has returned.

#include <cstdint>

// The panel states an upload moves through.
inline constexpr std::int32_t PANEL_UNSET = -1;
inline constexpr std::int32_t PANEL_IDLE = 0;
inline constexpr std::int32_t PANEL_SENDING = 1;  // repeated: a tick of the running light
inline constexpr std::int32_t PANEL_BURNING = 2;
inline constexpr std::int32_t PANEL_DONE = 3;

enum class UploadNotice {
    // A status query's reply did not come within the slot's wait.
    READ_TIMED_OUT,
};

class IUploadObserver {
public:
    // A panel state (PANEL_SENDING again: a tick of the running light).
    virtual void PhaseChanged(std::int32_t state) = 0;
    // The bar's position, 0 to 100; repeated positions are told too.
    virtual void ProgressChanged(int position) = 0;
    // Returns once the user has been told.
    virtual void Notice(UploadNotice notice) = 0;
    // The run's UploadResult, just before Run returns it.
    virtual void Finished(std::int32_t result) = 0;

protected:
    ~IUploadObserver() = default;
};
