#include "app/fx/FxTypes.h"

void RegisterFxTypes() {}
