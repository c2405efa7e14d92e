// The module library itself holds no code of its own: its CMakeLists links the module's code
// first and the entry points (exports.cpp) last, so that dlopen runs every other static
// initializer of the library before the start-up.
