#include "app/play/PlayTypes.h"

void RegisterPlayTypes() {}
