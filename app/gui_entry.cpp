// The entry table of the window library; the only symbol libkesto5_gui.so exports.

#include "app/gui_library.h"
#include "app/run_application.h"

extern "C" __attribute__((visibility("default"))) const kesto5::GuiEntry* kesto5GuiEntry() {
    static constexpr kesto5::GuiEntry entry{
        .runApplication = kesto5::runApplication,
        // The framed render fills this slot.
        .renderFramed = nullptr,
    };
    return &entry;
}
