#pragma once

#include "JavascriptEngine.hpp"
#include "Ref.hpp"

// The shape of every page-command handler.
using JSCommandHandler = GS::Ref<JS::Base> (*)(GS::Ref<JS::Base> argument);
