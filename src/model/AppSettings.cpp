#include "model/AppSettings.h"

Settings& AppSettings()
{
    // Built on the first call; later calls return the same object.
    static Settings settings;
    return settings;
}
