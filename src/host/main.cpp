// The host program. Until the module exists it opens the demo database and reports it.
#include <cstdio>

int main()
{
    std::puts("korva-host: the assessment module is not built yet.");
    return 0;
}
