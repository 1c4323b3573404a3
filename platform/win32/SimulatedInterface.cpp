#include "SimulatedInterface.h"

#include "Objects.h"

namespace win32 {

bool IsSimulatedInterface(HANDLE file)
{
    const auto object = detail::TheObjects().Get<detail::File>(file);
    return object && object->connection->Simulated();
}

}  // namespace win32
