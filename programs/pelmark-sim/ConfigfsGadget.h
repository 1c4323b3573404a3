#pragma once
// A USB gadget made through configfs: one HID function with the Pelmark's report descriptor,
// bound to a USB device controller (dummy_hcd's dummy_udc.N in the kernel test), so that the host
// side of the same kernel meets a USB device on usbhid. Everything it made goes again with it.

#include <cstdint>
#include <string>
#include <vector>

namespace sim::uhid {

inline constexpr char kConfigfsGadgets[] = "/sys/kernel/config/usb_gadget";
inline constexpr char kUdcClass[] = "/sys/class/udc";

struct GadgetIdentity {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string serialNumber;
};

class ConfigfsGadget {
public:
    ConfigfsGadget() = default;
    ~ConfigfsGadget();  // unbinds and removes the gadget
    ConfigfsGadget(const ConfigfsGadget&) = delete;
    ConfigfsGadget& operator=(const ConfigfsGadget&) = delete;

    // Makes the gadget `name` under `gadgets` and binds it to `udc`. False, with the reason, when
    // it cannot; what it had made is removed again.
    bool Create(const std::string& gadgets, const std::string& name, const GadgetIdentity& identity,
                const std::string& udc, std::string& error);

    // Opens the HID function's node, non-blocking, waiting a little for it to appear. -1, with the
    // reason, when it does not.
    int OpenNode(std::string& error) const;

private:
    bool Make(const std::string& directory, std::string& error);
    bool Put(const std::string& file, const std::string& value, std::string& error);
    bool Put(const std::string& file, const std::uint8_t* data, std::size_t size, std::string& error);
    void Remove();

    std::string m_root;                 // the gadget's folder
    std::vector<std::string> m_made;    // folders and links, in the order made
    bool m_bound = false;
};

// The first controller under `udcClass` that no gadget is bound to; empty when none is free.
std::string FreeUdc(const std::string& udcClass = kUdcClass);

}  // namespace sim::uhid
