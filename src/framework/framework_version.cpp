namespace framework { int frameworkVersion() { return 1; } }
