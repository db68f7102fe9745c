#include "support/app_fixture.h"
