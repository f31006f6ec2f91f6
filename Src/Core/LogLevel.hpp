/*
 * Numbers the severities in ascending order, so that a threshold can compare them as integers.
 */
#pragma once

#include "Definitions.hpp"

enum class LogLevel : Int32 {
    DEBUG = 0,
    INFO = 1,
    WARNING = 2,
    ERROR = 3,
};
