/*
 * Runs a callable on a pthread, since std::thread has no setting for the stack size.
 */
#include "SmallStackThread.hpp"

#include <pthread.h>

#include <stdexcept>

namespace TavroTest {

void RunOnThreadWithStack(std::size_t stackBytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    const int sized = pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    // A refused size skips pthread_create and passes its error code on, so one check covers both
    // failures.
    const int started =
        sized == 0 ? pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work))
                   : sized;
    pthread_attr_destroy(&attributes);
    if (started != 0)
        throw std::runtime_error("cannot start a thread with the given stack size");
    // The thread uses `work` by address, so it must finish before this call returns.
    pthread_join(thread, nullptr);
}

} // namespace TavroTest
