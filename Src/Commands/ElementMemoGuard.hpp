#pragma once

#include "ACAPinc.h"

// An element memo that is released on every way out of its scope.
class ElementMemoGuard {
public:
    ElementMemoGuard() = default;
    ElementMemoGuard(const ElementMemoGuard&) = delete;
    ElementMemoGuard& operator=(const ElementMemoGuard&) = delete;
    ~ElementMemoGuard() { ACAPI_DisposeElemMemoHdls(&memo); }

    API_ElementMemo memo = {};
};

// The number of items of a memo handle (0 for none).
template <typename T> USize HandleItemCount(T** handle) {
    if (handle == nullptr)
        return 0;
    Int32 bytes = BMGetHandleSize(reinterpret_cast<GSHandle>(handle));
    return bytes > 0 ? static_cast<USize>(bytes) / sizeof(T) : 0;
}
