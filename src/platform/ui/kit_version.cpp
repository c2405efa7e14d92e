// placeholder so the library has a source until the kit lands
namespace ui { int kitVersion() { return 1; } }
