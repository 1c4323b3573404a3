#pragma once
// A backend's time as the program's backend, with the message box it shows; when it ends, both
// are put back as they were. A backend makes it its last member: no other thread reaches the
// backend before the backend is whole, nor once it has begun to go.

#include "Backend.h"
#include "MessageBox.h"

namespace framework {

class BackendInstallation {
public:
    BackendInstallation(Backend& backend, MessageBoxHandler messageBox);
    ~BackendInstallation();
    BackendInstallation(const BackendInstallation&) = delete;
    BackendInstallation& operator=(const BackendInstallation&) = delete;

private:
    MessageBoxHandler m_previousMessageBox;
    Backend* m_previousBackend;
};

// The installed backend when it is a `B`, else nullptr.
template <class B>
B* InstalledBackend()
{
    return dynamic_cast<B*>(&CurrentBackend());
}

}  // namespace framework
