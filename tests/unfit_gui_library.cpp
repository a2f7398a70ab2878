// A window library built for another system: its entry calls a function that no library
// here has. Loaded, it must fail at once, never at the call.

extern "C" void kesto5FunctionOfAnotherSystem();

extern "C" __attribute__((visibility("default"))) const void* kesto5GuiEntry() {
    kesto5FunctionOfAnotherSystem();
    return nullptr;
}
