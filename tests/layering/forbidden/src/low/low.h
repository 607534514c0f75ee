// A lower layer that reaches up: the layering check must refuse this.
#pragma once
#include "high/high.h"
