#include "API/APIResult.h"

#include "GSException.hpp"
#include "Model/Journal.hpp"

namespace ACAPI {

void ResultBase::HandleUnwrapFailure(const Error& error) {
    Model::Journal::RecordViolation("ACAPI::Result::Unwrap", "Attempting to Unwrap an error Result");
    throw GS::LogicErrorException(GS::UniString("Attempting to Unwrap an error Result: ") + GS::UniString(error.text.c_str(), CC_UTF8));
}

} // namespace ACAPI
