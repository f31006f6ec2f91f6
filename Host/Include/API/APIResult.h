#pragma once

#include "API/APIErrorCodes.h"
#include "Definitions.hpp"
#include "UniString.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Results of the host's object-style calls: a value or an error.
namespace ACAPI {

// An error of a result: a host code and a text.
class Error {
public:
    Error(GSErrCode kind, const std::string& text) : kind(kind), text(text) {}
    Error(GSErrCode kind, std::string_view text) : kind(kind), text(text) {}
    Error(GSErrCode kind, std::string&& text) : kind(kind), text(std::move(text)) {}
    Error(GSErrCode kind, const char* text) : kind(kind), text(text) {}
    bool operator==(const Error& other) const { return kind == other.kind && text == other.text; }

    GSErrCode kind;
    std::string text;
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
            HandleUnwrapFailure(UnwrapErr());
        return *value;
    }
    const T& Unwrap() const {
        if (!value)
            HandleUnwrapFailure(UnwrapErr());
        return *value;
    }
    // An Ok result has no error: it answers a general one.
    const Error& UnwrapErr() const {
        static const Error none(APIERR_GENERAL, "The result holds a value.");
        return error ? *error : none;
    }

    static Result Ok(T value) {
        Result result;
        result.value.emplace(std::move(value));
        return result;
    }
    static Result Err(Error error) {
        Result result;
        result.error.emplace(std::move(error));
        return result;
    }

private:
    Result() = default;

    std::optional<T> value;
    std::optional<Error> error;
};

} // namespace ACAPI
