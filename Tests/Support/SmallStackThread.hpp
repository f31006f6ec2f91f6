#pragma once

#include <cstddef>
#include <functional>

namespace TavroTest {

// The stack of a Windows UI thread, on which the host calls the add-on.
constexpr std::size_t HostThreadStackBytes = 1024 * 1024;

// Runs work on a new thread with a stack of stackBytes and waits for it; a stack overflow in work
// crashes the test program.
void RunOnThreadWithStack(std::size_t stackBytes, const std::function<void()>& work);

} // namespace TavroTest
