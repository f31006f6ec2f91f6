#pragma once

#include "Definitions.hpp"
#include "UniString.hpp"

#include <optional>
#include <utility>

// Results of the host's object-style calls: a value or an error.
namespace ACAPI {

struct Error {
    GSErrCode kind = NoError;
    GS::UniString text;
};

class ResultBase {
public:
    // What the host does when an add-on unwraps an error result: it records a violation and
    // throws.
    static void HandleUnwrapFailure(const Error& error);
};

template <class T> class Result : public ResultBase {
public:
    bool IsOk() const { return value.has_value(); }
    bool IsErr() const { return !value.has_value(); }

    T& Unwrap() {
        if (!value)
            HandleUnwrapFailure(error);
        return *value;
    }
    const T& Unwrap() const {
        if (!value)
            HandleUnwrapFailure(error);
        return *value;
    }
    const Error& UnwrapErr() const { return error; }

    static Result Ok(T value) {
        Result result;
        result.value.emplace(std::move(value));
        return result;
    }
    static Result Err(Error error) {
        Result result;
        result.error = std::move(error);
        return result;
    }

private:
    Result() = default;

    std::optional<T> value;
    Error error;
};

} // namespace ACAPI
