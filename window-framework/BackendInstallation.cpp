/*
 * Installs the message box before the backend, following the order of the members, and puts them
 * back in reverse.
 */
#include "BackendInstallation.h"

#include <utility>

namespace framework {

BackendInstallation::BackendInstallation(Backend& backend, MessageBoxHandler messageBox)
    : m_previousMessageBox(SetMessageBoxHandler(std::move(messageBox))), m_previousBackend(SetBackend(&backend))
{
}

BackendInstallation::~BackendInstallation()
{
    SetBackend(m_previousBackend);
    SetMessageBoxHandler(std::move(m_previousMessageBox));
}

}  // namespace framework
