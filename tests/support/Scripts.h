#pragma once
// Answers scripted in advance for the scripted host and dialogs.
#include <gtest/gtest.h>

#include <deque>
#include <utility>

// The next answer of script; without one the test fails and unscripted is the answer.
template <class T>
T Next(std::deque<T>& script, const char* what, T unscripted)
{
    if (script.empty()) {
        ADD_FAILURE() << "scripted: " << what << " asked without a scripted answer";
        return unscripted;
    }
    T value = std::move(script.front());
    script.pop_front();
    return value;
}
