#pragma once

// Every property kind, for code that walks reflection.

#include "UObject/Class.h"
#include "UObject/Property.h"
#include "UObject/NumericProperty.h"
#include "UObject/BoolProperty.h"
#include "UObject/NameProperty.h"
#include "UObject/StrProperty.h"
#include "UObject/EnumProperty.h"
#include "UObject/ObjectProperty.h"
#include "UObject/StructProperty.h"
#include "UObject/ArrayProperty.h"
#include "UObject/MapProperty.h"
#include "UObject/SetProperty.h"
#include "UObject/DelegateProperty.h"
