#pragma once
// A slot whose read time-outs are told as the window tells them, in the box the world records
// with its time.

#include "HidDevice.h"

#include "MessageBox.h"

class TimeoutBoxSlot : public CHidDevice {
public:
    TimeoutBoxSlot()
    {
        SetReadTimeoutNotice([] { AfxMessageBox(HID_READ_TIMEOUT_TEXT, MB_OK, 0); });
    }
};
