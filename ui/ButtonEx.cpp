#include "ui/ButtonEx.h"
