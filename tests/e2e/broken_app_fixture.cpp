// A library in App's place that lacks the entry point.
extern "C" __attribute__((visibility("default"))) int velmora_not_the_entry() { return 42; }
